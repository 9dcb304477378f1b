/*
 * Builds three modal dialogs over data the caller owns, held by reference, so that data must
 * outlive them. The choice of stimulating components is written back in one go on OK. Yields
 * instead change one at a time: a mouse action in the list reaches OnChange through callbacks, a
 * nested value dialog stores the number, and the line is rebuilt from it. Cancel in the yield list
 * therefore does not take back yields already stored; dropping them is up to whoever owns the
 * vector.
 */
#include "editor/ui/SpectralDialogs.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/EditorStrings.h"
#include "editor/SpectralComponents.h"
#include "editor/ui/PageControls.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

namespace {

// The dialogs' own texts, by the dialog's and the control's identifiers.
constexpr uint32_t kActiveDialog = 138, kYieldsDialog = 136, kValueDialog = 137;

// Added again on every call, as the other page texts.
void RegisterTexts()
{
    using platform::DialogTextId;
    // A dialog's identifier alone keys its title; together with a control's identifier it keys
    // that control's text.
    static const platform::StringEntry texts[] = {
        {DialogTextId(kActiveDialog), "Spectral components"},
        {DialogTextId(kYieldsDialog), "Quantum yields of spectral components"},
        {DialogTextId(kYieldsDialog, CSpectPGDialog::kChange), "Change the selected quantum yield"},
        {DialogTextId(kValueDialog), "Quantum yield value"},
    };
    platform::addBuiltInStrings(texts);
}

// OK and Cancel under a dialog's controls.
QHBoxLayout* OkCancel(QDialog* dialog, const std::function<void()>& ok, QPushButton** okButton = nullptr)
{
    // Neither button has a parent yet; the dialog takes ownership when the returned layout is
    // added to its own.
    auto* okay = new QPushButton(frame::TextById(editor::ids::ButtonOk));
    auto* cancel = new QPushButton(frame::TextById(editor::ids::ButtonCancel));
    okay->setObjectName("1");
    cancel->setObjectName("2");
    QObject::connect(okay, &QPushButton::clicked, dialog, ok);
    // Goes through the virtual reject(), so CNewValDialog ends with its own result code here.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    if (okButton)
        *okButton = okay;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okay);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace

CActiveSpectDialog::CActiveSpectDialog(std::vector<uint8_t>& stimulates, const std::vector<std::string>& names,
                                       QWidget* parent)
    : QDialog(parent)
    , m_stimulates(stimulates)
{
    editor::RegisterEditorStrings();
    RegisterTexts();
    setObjectName("CActiveSpectDialog");
    setWindowTitle(frame::TextById(platform::DialogTextId(kActiveDialog)));
    m_list = new QListWidget;
    m_list->setObjectName(QString::number(kList));
    // A click toggles a line.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Stops at the shorter of the two vectors: 3 names with 2 bytes give 2 lines. List row i stays
    // component i, which OnOK relies on.
    for (size_t i = 0; i < names.size() && i < m_stimulates.size(); ++i) {
        m_list->addItem(QString::fromStdString(editor::ActiveComponentLine(static_cast<int>(i), names[i])));
        m_list->item(static_cast<int>(i))->setSelected(m_stimulates[i] != 0);
    }
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(OkCancel(
        this, [this] { OnOK(); }, &ok));
    ok->setDefault(true);
}

void CActiveSpectDialog::OnOK()
{
    // Bytes beyond the last line keep their values, as with 3 bytes but only 2 names.
    for (int i = 0; i < m_list->count() && static_cast<size_t>(i) < m_stimulates.size(); ++i)
        m_stimulates[i] = m_list->item(i)->isSelected() ? 1 : 0;
    done(QDialog::Accepted);
}

CNewValDialog::CNewValDialog(double& yield, QWidget* parent)
    : QDialog(parent)
    , m_yield(yield)
{
    RegisterTexts();
    setObjectName("CNewValDialog");
    setWindowTitle(frame::TextById(platform::DialogTextId(kValueDialog)));
    m_edit = new CParmEdit(kEdit);
    m_edit->setText(QString::fromStdString(editor::YieldValueText(yield)));
    m_edit->setModified(false);
    QPushButton* ok = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addLayout(OkCancel(
        this, [this] { OnOK(); }, &ok));
    ok->setDefault(true);
    m_edit->setFocus();
    m_edit->selectAll();
}

void CNewValDialog::OnOK()
{
    // A refused entry leaves the dialog open for another try; other results close it and become
    // its result code.
    const int result = editor::ReadNewYield(this, *m_edit, m_yield);
    if (result != editor::yieldentry::Refused)
        done(result);
}

// Cancel and Escape both arrive here. QDialog's own reject() would end with 0, which is not the
// code for an unchanged yield.
void CNewValDialog::reject()
{
    done(editor::yieldentry::Unchanged);
}

// Shared by all lists and replaceable. The menu blocks until it closes and gives null when
// dismissed, which matches no action.
std::function<QAction*(QMenu&, const QPoint&)> CSpectList::runMenu = [](QMenu& menu, const QPoint& at) {
    return menu.exec(at);
};

CSpectList::CSpectList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Reports whether a line lies under the point, in viewport coordinates. Over empty space it
// changes nothing and does not call onSelected.
bool CSpectList::SelectAt(const QPoint& point)
{
    QListWidgetItem* item = itemAt(point);
    if (!item)
        return false;
    setCurrentItem(item);
    item->setSelected(true);
    if (onSelected)
        onSelected();
    return true;
}

void CSpectList::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // Outside the lines a right click does nothing.
        if (!SelectAt(point))
            return;
        // The line is already selected at this point, so onChange acts on the one that was
        // clicked.
        QMenu menu(this);
        QAction* change = menu.addAction(frame::TextById(editor::ids::ChangeQuantumYield));
        if (runMenu(menu, viewport()->mapToGlobal(point)) == change && onChange)
            onChange();
        return;
    }
    // The base class handles the press first; SelectAt then settles the selection and notifies the
    // owner.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        SelectAt(point);
}

void CSpectList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (SelectAt(event->position().toPoint()) && onChange)
        onChange();
}

QFont CSpectPGDialog::ListFont()
{
    // QFontInfo describes the font actually matched, not the one asked for, and is queried at the
    // same 9 points the list uses.
    const QString family =
        FixedPitchFamily(QFontDatabase::families(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                         [](const QString& name) { return QFontInfo(QFont(name, 9)).fixedPitch(); });
    return QFont(family, 9);
}

QString CSpectPGDialog::FixedPitchFamily(const QStringList& installed, const QString& systemFixed,
                                         const std::function<bool(const QString&)>& fixedPitch)
{
    // A family that a name stands for may be drawn with another font that is
    // not of fixed pitch; only what the font machinery reports counts.
    QStringList candidates;
    // Adds the installed spelling of a preferred name, and nothing if it is absent. With "Arial"
    // and "courier new" installed and "Monospace" as the system's family, the order tried is
    // courier new, Monospace, Arial, courier new; the repeat is harmless, since the first match
    // wins.
    for (const char* preferred : {"Courier New", "Lucida Console"})
        for (const QString& family : installed)
            if (family.compare(QLatin1String(preferred), Qt::CaseInsensitive) == 0)
                candidates << family;
    candidates << systemFixed << installed;
    for (const QString& family : candidates)
        if (fixedPitch(family))
            return family;
    return systemFixed;
}

CSpectPGDialog::CSpectPGDialog(std::vector<double>& yields, const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent)
    , m_yields(yields)
    , m_names(names)
{
    editor::RegisterEditorStrings();
    editor::RegisterSpectralStrings();
    RegisterTexts();
    setObjectName("CSpectPGDialog");
    setWindowTitle(frame::TextById(platform::DialogTextId(kYieldsDialog)));
    m_change = new QPushButton(frame::TextById(platform::DialogTextId(kYieldsDialog, kChange)));
    m_change->setObjectName(QString::number(kChange));
    // Change is made the default button instead of OK, but stays disabled until a line is
    // selected.
    m_change->setDefault(true);
    m_change->setEnabled(false);
    m_list = new CSpectList;
    m_list->setObjectName(QString::number(kList));
    m_list->setFont(ListFont());
    const editor::YieldLines lines = editor::MakeYieldLines(m_names, m_yields);
    // The blanks of each line are kept so that OnChange can rebuild a single line with the same
    // padding and leave the column aligned.
    m_blanks = lines.blanks;
    for (const std::string& line : lines.lines)
        m_list->addItem(QString::fromStdString(line));
    m_list->onSelected = [this] { m_change->setEnabled(true); };
    m_list->onChange = [this] { OnChange(); };
    connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_change);
    layout->addWidget(m_list);
    layout->addLayout(OkCancel(this, [this] { accept(); }));
    resize(560, 320);
}

// Serves the button, the context menu and the double click alike, acting on the list's current
// line.
void CSpectPGDialog::OnChange()
{
    const int row = m_list->currentRow();
    // Qt keeps the current row apart from the selection, so a row can be current without being
    // selected; both are required.
    if (row < 0 || !m_list->item(row)->isSelected() || static_cast<size_t>(row) >= m_yields.size())
        return;
    CNewValDialog value(m_yields[row], this);
    // By now the value dialog has written through its reference, so m_yields[row] holds the new
    // number. With another result the text stays as it was.
    if (RunModal(value) == editor::yieldentry::Stored)
        m_list->item(row)->setText(
            QString::fromStdString(editor::YieldLine(row, m_names[row], m_blanks[row], m_yields[row])));
    // Whatever the result, the list returns to its initial state, and the next change needs a line
    // to be picked again.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    m_change->setEnabled(false);
}
