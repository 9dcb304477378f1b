/*
 * Builds a dialog for the parameters of one function model, checks each entry as it is left and
 * stores the entries on OK. The constructor finds the chosen model's block of parameters and gives
 * each row an edit whose kill-focus handler calls CheckRow without storing. OnOK goes through the
 * rows again with storing on. Both passes share the sheet's m_inputInvalid flag, which tells that
 * an entry was refused and keeps the dialog open.
 */
#include "editor/ui/ModelParmsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/EditorStrings.h"
#include "editor/SheetRecords.h"
#include "editor/ui/PageControls.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

CModelParmsDialog::CModelParmsDialog(editor::FieldPage page, int record, int firstParm, std::span<const int16_t> counts,
                                     const QComboBox* modelCombo, const QString& caption,
                                     std::span<const QString> units, std::vector<editor::NumberBounds> bounds,
                                     QWidget* parent)
    : QDialog(parent)
    , m_page(std::move(page))
    , m_record(record)
    , m_bounds(std::move(bounds))
{
    setObjectName("CModelParmsDialog");
    // A combo without a selection has index -1, which is taken as model 0.
    const int model = modelCombo ? std::max(0, modelCombo->currentIndex()) : 0;
    setWindowTitle(modelCombo ? modelCombo->currentText() : caption);
    // Compares displayed texts, so the title has to be set first.
    m_impactIonization = windowTitle() == frame::TextById(editor::ids::ImpactIonization);
    // The parameters of the models before the chosen one are skipped. With counts {0, 2, 3} and
    // model 2 the offset is 0 + 2 = 2, the first parameter is firstParm + 2, and three rows are
    // shown.
    for (int k = 0; k < model && k < static_cast<int>(counts.size()); ++k)
        m_offset += counts[k];
    m_first = firstParm + m_offset;
    // A model past the end of `counts` gives no rows, and more than kRows parameters are cut to
    // the rows there are.
    m_rows = model < static_cast<int>(counts.size()) ? std::min<int>(counts[model], kRows) : 0;

    auto* grid = new QGridLayout;
    for (int row = 0; row < m_rows; ++row) {
        m_labels[row] = new QLabel;
        m_labels[row]->setObjectName(QString::number(kFirstLabel + 2 * row));
        m_edits[row] = new CParmEdit(kFirstEdit + 2 * row);
        auto* unit = new QLabel;
        unit->setObjectName(QString::number(kUnitIds[row]));
        // Units and bounds are indexed across all models, hence the offset; the row alone would
        // pick those of the first model.
        const size_t slot = static_cast<size_t>(m_offset + row);
        if (slot < units.size())
            unit->setText(units[slot]);
        grid->addWidget(m_labels[row], row, 0);
        grid->addWidget(m_edits[row], row, 1);
        grid->addWidget(unit, row, 2);

        // The row's parameter as a page shows it.
        editor::SheetRecords& sheet = m_page.sheet;
        const int parm = m_first + row;
        m_labels[row]->setText(QString::fromStdString(editor::ParameterLabel(sheet, record, parm)));
        m_edits[row]->setText(QString::fromStdString(editor::ParameterValueText(sheet, record, parm)));
        const auto& flags = sheet.m_marks[record].parmModified;
        // Comes after setText, which clears the edit's modified flag.
        m_edits[row]->setModified(static_cast<size_t>(parm) < flags.size() && flags[parm] != 0);
        // The result is kept because OnOK reads a row again when it is nonzero, even if the edit
        // no longer counts as modified.
        m_edits[row]->onKillFocus = [this, row] { m_rowResult[row] = CheckRow(row, false); };
    }

    auto* ok = new QPushButton(frame::TextById(editor::ids::ButtonOk));
    auto* cancel = new QPushButton(frame::TextById(editor::ids::ButtonCancel));
    for (QPushButton* button : {ok, cancel}) {
        // A click on either button leaves the focus in the edit, so clicking Cancel does not set
        // off a check of the entry being dropped.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

editor::NumberBounds CModelParmsDialog::BoundsOf(int row) const
{
    const size_t slot = static_cast<size_t>(m_offset + row);
    return slot < m_bounds.size() ? m_bounds[slot] : editor::NumberBounds{};
}

int CModelParmsDialog::CheckRow(int row, bool store)
{
    editor::NumberBounds bounds = BoundsOf(row);
    // Declared outside the block because nameOf points to it until ReadParameterField returns.
    std::string name;
    const std::string* nameOf = nullptr;
    if (store && row == 0 && m_impactIonization && m_rows > 1) {
        // The minimum field may not exceed the maximum typed beside it, read
        // by the same rules as any entry; the stored maximum while that one
        // is no number.
        double maximum = m_page.sheet.NumberAt(m_record, m_first + 1);
        // OnOK stores row 0 before row 1, so the record still holds the old maximum here and the
        // typed one must come from the edit. If 5e5 is typed there, 5e5 becomes the upper bound of
        // the minimum.
        editor::ParseFieldNumber(m_edits[1]->Text(), maximum);
        bounds.upper = maximum;
        bounds.upperText = platform::loadString(editor::ids::MaximumField);
        name = platform::loadString(editor::ids::MinimumField);
        nameOf = &name;
    }
    return editor::ReadParameterField(m_page, m_record, m_first + row, *m_edits[row], bounds, store, nameOf);
}

void CModelParmsDialog::OnOK()
{
    int stored = 0;
    for (int row = 0; row < m_rows; ++row) {
        if (!m_rowResult[row] && !m_edits[row]->isModified())
            continue;
        m_rowResult[row] = 0;
        stored += CheckRow(row, true);
        if (m_page.sheet.m_inputInvalid)
            return; // the refused row keeps the focus
    }
    // Zero means OK with nothing stored. It equals QDialog::Rejected, so a caller must recognize
    // Cancel by -1.
    done(stored);
}

void CModelParmsDialog::reject()
{
    // The close box and Escape are Cancel: the focused entry goes unread,
    // and a refusal of one of the dialog's entries goes with it.
    m_page.sheet.m_inputInvalid = 0;
    // QDialog::reject would end with 0, the same result as an OK that stored nothing.
    done(-1);
}

void CModelParmsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter does not move the focus, so the check that leaving the field would have run is
        // made here before anything is stored.
        for (int row = 0; row < m_rows; ++row)
            if (m_edits[row]->CommitNow() && m_page.sheet.m_inputInvalid)
                return;
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}
