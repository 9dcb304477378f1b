/*
 * Shows the properties of one X dataset row and applies them when OK is pressed. The row's values
 * are read once when the dialog is built, and what is typed stays in the widgets until accept(),
 * so Cancel has nothing to undo. accept() collects the widgets into one record, has
 * ConfirmProperties judge it, and then carries out the outcome: changes to the common point limit
 * go to the graph view's curve set, names and limits go through the XSetRows interface. The
 * modified flags of the edits tell typed text from text the dialog put there itself.
 */
#include "tables/ui/XSetProperties.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/EditDisable.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The labels of the fields, beside the dialog's control identifiers.
constexpr uint32_t kIdLabel = 1400, kNameLabel = 1401, kMinLabel = 1402, kMaxLabel = 1403, kCountLabel = 1404,
                   kPointsLabel = 1405;

// Entry 0 is the window title, the check boxes are looked up by their own control ids and the
// labels by the constants above. They share one table, so a new label number must not equal a
// control id used here.
const platform::StringEntry kXSetPropertiesStrings[] = {
    {0, "X dataset properties"},
    {CXSetProperties::kSameId, "Abscissas of skipped points must be the same for all linked curves"},
    {CXSetProperties::kRecalculateId, "Recalculate all X values of this dataset"},
    {kIdLabel, "ID:"},
    {kNameLabel, "Name:"},
    {kMinLabel, "Minimum value:"},
    {kMaxLabel, "Maximum value:"},
    {kCountLabel, "Number of values:"},
    {kPointsLabel, "Largest number of points shown:"},
};

// Must stay below the entries it is built from, since objects in one source file are initialised
// in the order of their definitions.
const frame::DialogTexts XSetPropertiesText(CXSetProperties::kDialogId, kXSetPropertiesStrings);

// An edit with the "*" that marks a staged value beside it.
QWidget* WithMark(QLineEdit* edit, bool staged, int markId)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Without the margins the edit lines up with the fields that go into the form directly.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    auto* mark = new QLabel(QStringLiteral("*"));
    mark->setObjectName(QString::number(markId));
    mark->setVisible(staged);
    layout->addWidget(mark);
    return row;
}

} // namespace

// m_opened has to stay declared ahead of the edits in the class, because members are initialised
// in declaration order and the edits take their text from it. The rows and the view are held by
// reference and must outlive the dialog.
CXSetProperties::CXSetProperties(QWidget* parent, XSetRows& rows, CGraphView& view, int32_t row)
    : QDialog(parent)
    , m_rows(rows)
    , m_view(view)
    , m_row(row)
    , m_opened(xdatasets::OpenProperties(view.state(), rows.table(), row))
    , m_name(new frame::CEditDisable(this))
    , m_min(new QLineEdit(Q(m_opened.min), this))
    , m_max(new QLineEdit(Q(m_opened.max), this))
    , m_count(new QLineEdit(Q(m_opened.count), this))
    , m_same(new QCheckBox(XSetPropertiesText(kSameId), this))
    , m_points(new QLineEdit(Q(m_opened.points), this))
    , m_recalculate(new QCheckBox(XSetPropertiesText(kRecalculateId), this))
{
    setWindowTitle(XSetPropertiesText(0));
    const std::pair<QWidget*, int> named[] = {{m_name, kNameId},
                                              {m_min, kMinId},
                                              {m_max, kMaxId},
                                              {m_count, kCountId},
                                              {m_same, kSameId},
                                              {m_points, kPointsId},
                                              {m_recalculate, kRecalculateId}};
    // The control id in decimal becomes the object name, so a widget can be found by its number.
    for (const auto& [widget, id] : named)
        widget->setObjectName(QString::number(id));
    m_name->setText(Q(m_opened.name));
    // A system set keeps its name and limits: the name becomes read-only and the three limit edits
    // are disabled. The point limit below does not depend on this.
    m_name->SetReadOnlyFlag(m_opened.system);
    // The flags start out false, so that Fields() later reports as modified only what the user
    // typed.
    for (QLineEdit* limit : {m_min, m_max, m_count}) {
        limit->setEnabled(!m_opened.system);
        limit->setModified(false);
    }
    m_name->setModified(false);
    m_same->setChecked(m_opened.sameAbscissas);
    m_points->setEnabled(m_opened.sameAbscissas);
    m_points->setModified(false);

    auto* id = new QLabel(Q(m_opened.id), this);
    id->setObjectName(QStringLiteral("1351"));
    auto* form = new QFormLayout;
    form->addRow(XSetPropertiesText(kIdLabel), id);
    form->addRow(XSetPropertiesText(kNameLabel), m_name);
    form->addRow(XSetPropertiesText(kMinLabel), WithMark(m_min, m_opened.minStaged, 1352));
    form->addRow(XSetPropertiesText(kMaxLabel), WithMark(m_max, m_opened.maxStaged, 1339));
    form->addRow(XSetPropertiesText(kCountLabel), WithMark(m_count, m_opened.countStaged, 1340));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(XSetPropertiesText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(XSetPropertiesText.shared(frame::ids::ButtonCancel));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_same);
    auto* points = new QFormLayout;
    points->addRow(XSetPropertiesText(kPointsLabel), m_points);
    layout->addLayout(points);
    layout->addWidget(m_recalculate);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CXSetProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CXSetProperties::reject);
    // Connected after setChecked() above, which would otherwise emit toggled and replace the
    // opened number of points with a proposed one.
    connect(m_same, &QCheckBox::toggled, this, &CXSetProperties::OnSameAbscissas);
}

// An id that is none of the first four gives the points edit, not an error.
QLineEdit& CXSetProperties::field(int id) const
{
    switch (id) {
    case kNameId: return *m_name;
    case kMinId: return *m_min;
    case kMaxId: return *m_max;
    case kCountId: return *m_count;
    default: return *m_points;
    }
}

// Ticking the box fills in a proposed number of points, and unticking it empties the edit and
// disables it. A number typed earlier is therefore lost once the box is switched off and on again.
void CXSetProperties::OnSameAbscissas()
{
    const bool on = m_same->isChecked();
    m_points->setEnabled(on);
    m_points->setText(
        on ? QString::number(xdatasets::ProposedMaxPoints(m_view.state(), m_view.modelData(), m_rows.table(), m_row))
           : QString());
    // The proposal counts as untouched: ticking the box and pressing OK hands over sameAbscissas
    // true with pointsModified false.
    m_points->setModified(false);
}

// Gives null for None, in which case accept() leaves the focus where it is. There is no case for
// the name.
QLineEdit* CXSetProperties::RefusedField(xdatasets::PropertyField refused) const
{
    switch (refused) {
    case xdatasets::PropertyField::Count: return m_count;
    case xdatasets::PropertyField::Max: return m_max;
    case xdatasets::PropertyField::Min: return m_min;
    case xdatasets::PropertyField::Points: return m_points;
    case xdatasets::PropertyField::None: break;
    }
    return nullptr;
}

// Starts from a copy of the opened values, so that what has no widget to read back, such as the
// system flag and the staged marks, reaches ConfirmProperties as it was at opening.
xdatasets::PropertyFields CXSetProperties::Fields() const
{
    xdatasets::PropertyFields fields = m_opened;
    fields.name = m_name->text().toStdString();
    fields.min = m_min->text().toStdString();
    fields.max = m_max->text().toStdString();
    fields.count = m_count->text().toStdString();
    fields.sameAbscissas = m_same->isChecked();
    fields.points = m_points->text().toStdString();
    fields.recalculate = m_recalculate->isChecked();
    fields.nameModified = m_name->isModified();
    fields.minModified = m_min->isModified();
    fields.maxModified = m_max->isModified();
    fields.countModified = m_count->isModified();
    fields.pointsModified = m_points->isModified();
    return fields;
}

// Judges all fields before changing anything. On an error the dialog stays open with the graph and
// the rows untouched; otherwise the point limit and the name come first and the limits last.
void CXSetProperties::accept()
{
    const xdatasets::PropertiesOutcome out =
        xdatasets::ConfirmProperties(m_view.curves(), m_rows.table(), m_row, Fields(), m_rows.numberFormat());
    auto warn = [this](const std::string& text) {
        frame::ShowMessageBox(platform::languageStrings().get(), this, text, nullptr,
                              platform::mb::Ok | platform::mb::IconStop);
    };
    if (!out.error.empty()) {
        warn(out.error);
        // The refused field takes the focus with its text selected, so that
        // what is typed next replaces it.
        if (QLineEdit* refused = RefusedField(out.refused)) {
            refused->selectAll();
            refused->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    const int32_t set = xdatasets::SetCode(m_rows.table(), m_row);
    // An empty optional means no change, so the curves' limit and the name are touched only when
    // the outcome holds a new value.
    if (out.maxPoints)
        m_view.curveSet().SetCommonMaxPoints(set, *out.maxPoints);
    if (out.newName)
        m_rows.RenameSet(m_row, *out.newName);
    // This refusal concerns the limits only. The point limit and the name have been applied by
    // now, so the dialog closes after the message instead of staying open for a correction.
    if (!out.freeCurveRefusal.empty()) {
        warn(out.freeCurveRefusal);
        QDialog::accept();
        return;
    }
    // Without the recalculate box the limits are only staged, and only if one of them changed.
    // With it, a system row is refreshed and a user row is regenerated at once, from a plan that
    // holds this one set.
    if (!m_recalculate->isChecked()) {
        if (out.limitsChanged())
            m_rows.StageLimits(m_row, out.min, out.max, out.count);
    } else if (m_rows.table().isSystemRow(m_row)) {
        m_rows.RefreshSystemSetRow(m_row);
    } else {
        m_rows.RegenerateSets({out.regeneration});
    }
    QDialog::accept();
}
