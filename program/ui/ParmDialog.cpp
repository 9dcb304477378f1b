/*
 * Edits a list of parameters in a working copy and hands it on when the user applies or confirms
 * it. Buttons, the context menu and the keys lead to the same handlers, which change `m_list`,
 * then rebuild the visible rows and select one. Apply and OK pass the list to the caller through
 * the ports, functions that may be empty. `m_selection`, -1 for none, is the row that the list
 * widget and the buttons follow. Once `m_closing` is set, closing asks no more questions.
 */
#include "program/ui/ParmDialog.h"

#include "core/ClipboardError.h"
#include "core/ClipboardFormats.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ParameterBlock.h"
#include "program/ProgramStrings.h"
#include "program/ui/ListDialogPlaces.h"
#include "program/ui/OverwritePromptDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Control identifiers of the list dialog's buttons.
enum Button {
    New = 3,
    Edit = 8,
    InsertBefore = 1361,
    Duplicate = 5,
    Delete = 6,
    DeleteAll = 4,
    Copy = 1214,
    CopyAll = 1213,
    Cut = 1363,
    Paste = 1360,
    PasteBefore = 1362,
    Calculate = 1216,
    CalculateAll = 1368,
    Ok = 1,
    Apply = 1212,
    Cancel = 2,
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The dialog's texts: its buttons by their control identifiers, the entries
// of the list's context menu and the captions its callers give it.
namespace parm_dialog_texts {

enum : uint32_t {
    MenuEdit = 1400,
    MenuCalculate,
    MenuValueFormat,
    MenuInsertBefore,
    MenuDuplicate,
    MenuCopy,
    MenuPasteBefore,
    MenuCut,
    MenuDelete,
    TooManyLocals = 1450,
    DeleteAllLocals,
    DeleteAllGlobals,
    PastedNamesCoincide,
    SaveQuestion,
};

const platform::StringEntry kStrings[] = {
    {CParmDialog::GlobalCaption, "Global parameters"},
    {CParmDialog::FormulaLocalCaption, "Local parameters of the formula \"%s\""},
    {CParmDialog::SubroutineLocalCaption, "Local parameters of the subroutine \"%s\""},
    {New, "New"},
    {Edit, "Edit"},
    {InsertBefore, "Insert before"},
    {Duplicate, "Duplicate"},
    {Delete, "Delete"},
    {DeleteAll, "Delete All"},
    {Copy, "Copy"},
    {CopyAll, "Copy All"},
    {Cut, "Cut"},
    {Paste, "Paste"},
    {PasteBefore, "Paste before"},
    {Calculate, "Calculate"},
    {CalculateAll, "Calculate All"},
    {Ok, "OK"},
    {Apply, "Apply"},
    {Cancel, "Cancel"},
    {MenuEdit, "Edit parameter..."},
    {MenuCalculate, "Calculate"},
    {MenuValueFormat, "Change parameter value format..."},
    {MenuInsertBefore, "Insert before"},
    {MenuDuplicate, "Duplicate"},
    {MenuCopy, "Copy\tCtrl+C"},
    {MenuPasteBefore, "Paste before\tCtrl+V"},
    {MenuCut, "Cut\tCtrl+X"},
    {MenuDelete, "Delete"},
    {TooManyLocals, "The number of local parameters can not exceed %d."},
    {DeleteAllLocals, "Do you want to delete all local parameters of this function?"},
    {DeleteAllGlobals, "Do you want to delete all global parameters?"},
    {PastedNamesCoincide,
     "Names of some pasted parameters coincide with the following identifiers of existing objects:"},
    {SaveQuestion, "Do you want to save parameter changes?"},
};

const frame::DialogTexts Text(CParmDialog::kDialogId, kStrings);

} // namespace parm_dialog_texts

int Ask(QWidget* owner, const std::string& text, unsigned type)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), owner, text, nullptr, type);
}

QString MimeType()
{
    return Q(ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(ClipboardFormat::Parameters)]));
}

// The dialog's first size and its list's place: the row buttons along the
// top, the list below them, then the clipboard row and the closing row.
constexpr int kWidth = 546;
constexpr int kHeight = 350;
const QRect kListPlace(10, 44, 526, 228);

} // namespace

// Registers the program's strings before the lookup. Inside the class this member hides the text
// table of the same name, so code that wants the table's QString spells out
// `parm_dialog_texts::Text`.
std::string CParmDialog::Text(uint32_t control)
{
    program::RegisterProgramStrings();
    return parm_dialog_texts::Text(control).toStdString();
}

CParmDialog::CParmDialog(program::ParameterList list, std::string caption, Ports ports, QWidget* parent,
                         SIZINGLAYOUT* layout)
    : CSizingDialog(layout ? *layout : m_ownLayout, parent)
    , m_list(std::move(list))
    , m_ports(std::move(ports))
    , m_listWidget(new CParmList(this))
{
    setWindowTitle(Q(caption));
    resize(kWidth, kHeight);
    m_listWidget->setObjectName("1208");
    m_listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listWidget->setGeometry(kListPlace);

    // The button is named after its control identifier and recorded in `m_buttons`, where
    // UpdateButtons finds it by that number. Auto-default is off so that Enter does not press
    // whichever button has the focus.
    auto add = [&](int id, QRect place, std::function<void()> handler) {
        auto* button = new QPushButton(parm_dialog_texts::Text(static_cast<uint32_t>(id)), this);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        button->setGeometry(place);
        connect(button, &QPushButton::clicked, this, std::move(handler));
        m_buttons.emplace_back(id, button);
        return button;
    };
    // New has to be added first, because UpdateButtons and the end of this constructor give the
    // focus to the front of `m_buttons`.
    add(New, program::ListButtonPlace(0, 10), [this] { OnNew(); });
    add(Edit, program::ListButtonPlace(1, 10), [this] { OnEdit(); });
    add(InsertBefore, program::ListButtonPlace(2, 10), [this] { OnInsertBefore(); });
    add(Duplicate, program::ListButtonPlace(3, 10), [this] { OnDuplicate(); });
    add(Delete, program::ListButtonPlace(4, 10), [this] { OnDelete(); });
    add(DeleteAll, program::ListButtonPlace(5, 10), [this] { OnDeleteAll(); });
    // The list grows with the dialog; the rows below it keep to its bottom.
    int index = 0;
    AddControl(frame::anchor::Start, frame::anchor::End, frame::anchor::Start, frame::anchor::End, index, m_listWidget);
    auto follow = [&](QPushButton* button) {
        AddControl(frame::anchor::Start, frame::anchor::Start, frame::anchor::End, frame::anchor::End, index, button);
    };
    // QRect::bottom() is the last pixel row inside the rectangle: 44 + 228 - 1 = 271, so the
    // clipboard row starts at 280, after a gap of 8 pixels.
    const int clipboardRow = kListPlace.bottom() + 9;
    const int closingRow = clipboardRow + program::kListRowStep;
    follow(add(Copy, program::ListButtonPlace(0, clipboardRow), [this] { OnCopy(false); }));
    follow(add(CopyAll, program::ListButtonPlace(1, clipboardRow), [this] { OnCopy(true); }));
    follow(add(Cut, program::ListButtonPlace(2, clipboardRow), [this] { OnCut(); }));
    follow(add(Paste, program::ListButtonPlace(3, clipboardRow), [this] { OnPaste(false); }));
    follow(add(PasteBefore, program::ListButtonPlace(4, clipboardRow), [this] { OnPaste(true); }));
    if (m_ports.calculation) {
        follow(add(Calculate, program::ListButtonPlace(0, closingRow), [this] { OnCalculate(); }));
        follow(add(CalculateAll, program::ListButtonPlace(1, closingRow), [this] { OnCalculateAll(); }));
    }
    follow(add(Ok, program::ListButtonPlace(3, closingRow), [this] { OnOk(); }));
    follow(add(Apply, program::ListButtonPlace(4, closingRow), [this] { OnApply(); }));
    follow(add(Cancel, program::ListButtonPlace(5, closingRow), [this] { OnCancel(); }));
    // The constructor's parameter `layout` hides the member function, hence `this->`. SetupLayout
    // follows when the controls, their count and the minimum size are in place.
    this->layout().controlCount = static_cast<int16_t>(index);
    SetFirstMinimumSize(kWidth, kHeight / 2);
    SetupLayout();

    // Clicks in the list reach `m_selection` through this signal. RefreshRows blocks it while it
    // rebuilds the rows, and Select sets the member itself, as the signal is silent when the row
    // does not change.
    connect(m_listWidget, &QListWidget::currentRowChanged, this, [this](int row) {
        m_selection = row;
        UpdateButtons();
    });
    m_listWidget->setOnEdit([this] { OnEdit(); });
    connect(m_listWidget, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        using namespace parm_dialog_texts;
        QMenu menu(this);
        const int row = m_listWidget->indexAt(at).isValid() ? m_listWidget->indexAt(at).row() : -1;
        if (row >= 0) {
            // The entries act on `m_selection`, so the clicked row is selected before the menu
            // opens.
            Select(row);
            menu.addAction(parm_dialog_texts::Text(MenuEdit), this, &CParmDialog::OnEdit);
            if (m_ports.calculation)
                menu.addAction(parm_dialog_texts::Text(MenuCalculate), this, &CParmDialog::OnCalculate);
        }
        menu.addAction(parm_dialog_texts::Text(MenuValueFormat), this, &CParmDialog::OnValueFormat);
        if (row >= 0) {
            menu.addAction(parm_dialog_texts::Text(MenuInsertBefore), this, &CParmDialog::OnInsertBefore);
            menu.addAction(parm_dialog_texts::Text(MenuDuplicate), this, &CParmDialog::OnDuplicate);
            menu.addAction(parm_dialog_texts::Text(MenuCopy), this, [this] { OnCopy(false); });
            menu.addAction(parm_dialog_texts::Text(MenuPasteBefore), this, [this] { OnPaste(true); });
            menu.addAction(parm_dialog_texts::Text(MenuCut), this, &CParmDialog::OnCut);
            menu.addAction(parm_dialog_texts::Text(MenuDelete), this, &CParmDialog::OnDelete);
        }
        menu.exec(m_listWidget->viewport()->mapToGlobal(at));
    });
    // The dialog's keys act whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    m_listWidget->setOnSelect([this](int row) { Select(row); });
    RefreshRows();
    UpdateButtons();
    // "New" takes the focus, so that the list does not make its first row
    // current (and selected) by taking it.
    m_buttons.front().second->setFocus();
}

// Brings the member, the widget and the buttons to one row; a row outside the list becomes -1.
// Handlers that change the list call RefreshRows first, so that the widget already has the row to
// select: when 3 rows grow to 4, row 3 exists in it only after the rebuild.
void CParmDialog::Select(int row)
{
    m_selection = row >= 0 && row < m_list.count() ? row : -1;
    m_listWidget->setCurrentRow(m_selection);
    if (m_selection < 0)
        m_listWidget->clearSelection();
    UpdateButtons();
}

void CParmDialog::RefreshRows()
{
    const std::string format = m_ports.valueFormat ? m_ports.valueFormat() : std::string();
    const int keep = m_selection;
    // The rows in view stay in view.
    const int firstShown = m_listWidget->verticalScrollBar()->value();
    // Clearing and filling would emit currentRowChanged and overwrite `m_selection`, so the
    // signals are blocked; `keep` holds the row meanwhile.
    const QSignalBlocker blocker(m_listWidget);
    m_listWidget->clear();
    for (int i = 0; i < m_list.count(); ++i)
        m_listWidget->addItem(Q(program::ParameterRowText(i, m_list.row(i), format)));
    // If 3 rows became 2, a kept row 2 is past the end and becomes -1.
    m_selection = keep < m_list.count() ? keep : -1;
    m_listWidget->setCurrentRow(m_selection);
    m_listWidget->verticalScrollBar()->setValue(firstShown);
}

void CParmDialog::UpdateButtons()
{
    const bool selected = m_selection >= 0;
    // The focus moves to New before the row buttons are disabled, since one of them may hold it.
    if (!selected)
        m_buttons.front().second->setFocus();
    const bool any = m_list.count() > 0;
    for (const auto& [id, button] : m_buttons) {
        if (id == DeleteAll || id == CopyAll || id == CalculateAll)
            button->setEnabled(any);
        else if (id == Edit || id == InsertBefore || id == Duplicate || id == Delete || id == Copy || id == Cut ||
                 id == PasteBefore || id == Calculate)
            button->setEnabled(selected);
    }
}

// Puts the names of the current rows in place of the working list in the port's names. It is
// called anew for each check, because an insertion or a replacement changes them.
program::NameSpaces CParmDialog::NamesFor() const
{
    program::NameSpaces names = m_ports.names;
    names.workingList = m_list.names();
    return names;
}

// Runs the dialog for one row and reports what changed. `record` is written only when the dialog
// is accepted. A set `m_editRow` takes the dialog's place and must follow the same convention,
// with NothingChanged for a cancelled edit.
int CParmDialog::RunEditDialog(int row, formula::PARMDATA& record)
{
    if (m_editRow)
        return m_editRow(row, record);
    // The dialog also gets `m_list` itself, so a calculation in it can change other rows at once.
    // Cancelling the edit does not undo them, which is why OnRowsCalculated marks the list as
    // modified.
    CNewParmDialog dialog(row, record, m_list.isLocal(), NamesFor(),
                          m_ports.valueFormat ? m_ports.valueFormat() : std::string(), this, m_ports.calculation,
                          &m_list, m_selection);
    dialog.setOnOtherRowsChanged([this] { OnRowsCalculated(); });
    const int answer = dialog.exec();
    if (answer != QDialog::Accepted)
        return CNewParmDialog::NothingChanged;
    record = dialog.record();
    return dialog.result();
}

bool CParmDialog::RefuseWhenFull()
{
    if (m_list.CanGrow())
        return false;
    Ask(this, platform::formatText(Text(parm_dialog_texts::TooManyLocals), {formula::kMaxLocalParameters}),
        platform::mb::Ok | platform::mb::IconStop);
    return true;
}

void CParmDialog::OnNew()
{
    if (RefuseWhenFull())
        return;
    formula::PARMDATA record;
    // The new row is not in the list yet: its place is the count.
    if (RunEditDialog(m_list.count(), record) == CNewParmDialog::NothingChanged)
        return;
    m_list.Insert(m_list.count(), record);
    m_modified = true;
    RefreshRows();
    Select(m_list.count() - 1);
}

void CParmDialog::OnEdit()
{
    const int row = m_selection;
    if (row < 0)
        return;
    formula::PARMDATA record = m_list.row(row);
    const int result = RunEditDialog(row, record);
    if (result == CNewParmDialog::NothingChanged)
        return;
    // The result combines flags: 1 is the expression alone, 3 is the expression together with the
    // name or value, so 3 counts as more than an expression change.
    const bool expressionOnly = result == CNewParmDialog::ExpressionChanged;
    // A change of letter case alone in the expression is kept without
    // counting as a change.
    if (!expressionOnly ||
        QString::compare(Q(record.expression), Q(m_list.row(row).expression), Qt::CaseInsensitive) != 0)
        m_modified = true;
    // Must follow the comparison above, which reads the old expression from the row. An edit from
    // sin(x) to SIN(x) is stored here but leaves `m_modified` alone, and OnOk still passes it to
    // `storeExpressions`.
    m_list.Replace(row, record, !expressionOnly);
    RefreshRows();
    Select(row);
}

void CParmDialog::OnInsertBefore()
{
    const int row = m_selection;
    if (row < 0 || RefuseWhenFull())
        return;
    // An empty row holds the place while the dialog runs, so that `row` indexes it in the names
    // and in the list: inserting before row 2 moves the old row 2 to 3. A cancelled edit takes it
    // out again.
    m_list.Insert(row, {});
    formula::PARMDATA record;
    m_modified = true;
    if (RunEditDialog(row, record) == CNewParmDialog::NothingChanged) {
        m_list.Remove(row);
        return;
    }
    m_list.Replace(row, record, false);
    RefreshRows();
    Select(row);
}

void CParmDialog::OnDuplicate()
{
    const int row = m_selection;
    if (row < 0 || RefuseWhenFull())
        return;
    const int made = m_list.Duplicate(row, program::UniqueNameIn(m_list.row(row).name, NamesFor()));
    m_modified = true;
    RefreshRows();
    Select(made);
}

void CParmDialog::OnDelete()
{
    const int row = m_selection;
    if (row < 0)
        return;
    if (m_list.Remove(row) && m_ports.resetFitting)
        m_ports.resetFitting();
    m_modified = true;
    RefreshRows();
    // The row that moved up is selected next: deleting row 1 of rows 0 to 2 selects row 1 again,
    // the former row 2. Deleting the last one leaves no selection.
    Select(row < m_list.count() ? row : -1);
}

void CParmDialog::OnDeleteAll()
{
    if (m_list.count() == 0)
        return;
    const std::string question =
        Text(m_list.isLocal() ? parm_dialog_texts::DeleteAllLocals : parm_dialog_texts::DeleteAllGlobals);
    if (Ask(this, question, platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
        return;
    bool varied = false;
    // Remove stands on the left of || so that it runs in every round; behind a true `varied` it
    // would be skipped and the loop would not end.
    while (m_list.count() > 0)
        varied = m_list.Remove(m_list.count() - 1) || varied;
    if (varied && m_ports.resetFitting)
        m_ports.resetFitting();
    m_modified = true;
    RefreshRows();
    Select(-1);
}

// Returns true only when the clipboard reports the parameter format afterwards; OnCut relies on
// this before it deletes the row.
bool CParmDialog::OnCopy(bool all)
{
    std::vector<formula::PARMDATA> copied;
    if (all)
        copied = m_list.rows();
    else if (m_selection >= 0)
        copied.push_back(m_list.row(m_selection));
    if (copied.empty())
        return false;
    const std::vector<uint8_t> block = program::WriteParameterBlock(copied);
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        ShowClipboardError(this, 1);
        return false;
    }
    auto* data = new QMimeData;
    data->setData(MimeType(),
                  QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
    // setMimeData takes ownership of the object, so it is not deleted here. It returns no result,
    // hence the look at the clipboard below.
    clipboard->setMimeData(data);
    if (!clipboard->mimeData() || !clipboard->mimeData()->hasFormat(MimeType())) {
        ShowClipboardError(this, 1);
        return false;
    }
    return true;
}

void CParmDialog::OnCut()
{
    if (m_selection < 0)
        return;
    // Only what reached the clipboard is taken out of the list.
    if (OnCopy(false))
        OnDelete();
}

void CParmDialog::OnPaste(bool before)
{
    PasteParameters(before && m_selection >= 0 ? m_selection : m_list.count());
}

// Pastes the records one by one from `position` on. Each is checked for room and for its name,
// then the protocol chooses to insert, replace, warn or stop. Stopping keeps what was pasted so
// far, and the refresh below still shows it.
void CParmDialog::PasteParameters(int position)
{
    const QMimeData* data = QApplication::clipboard() ? QApplication::clipboard()->mimeData() : nullptr;
    if (!data || !data->hasFormat(MimeType()))
        return;
    const QByteArray bytes = data->data(MimeType());
    const std::vector<formula::PARMDATA> pasted = program::ReadParameterBlock(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    const program::IdentifierKind kind = m_list.isLocal() ? program::LocalParameterName : program::GlobalParameterName;
    int at = position;
    int first = -1;
    program::PasteProtocol protocol;
    // Keeps the topmost changed row, since a replaced row may lie above the insertion place:
    // inserting at 4 and replacing row 1 selects row 1.
    auto touched = [&first](int row) { first = first < 0 ? row : std::min(first, row); };
    for (const formula::PARMDATA& record : pasted) {
        if (RefuseWhenFull())
            break;
        // NamesFor is asked again for each record, so names inserted earlier in this paste are in
        // the list it is checked against.
        const program::IdentifierCheck check = program::ValidateIdentifier(
            record.name, kind, -1, NamesFor(), platform::loadString(program::ids::ParameterNameSubject));
        const program::PasteProtocol::Step step =
            protocol.Next(check, m_list.count(), [&] { return RunOverwritePrompt(kind, record.name, this); });
        if (step == program::PasteProtocol::Step::Stop)
            break;
        formula::PARMDATA row = record;
        switch (step) {
        case program::PasteProtocol::Step::Insert:
            row.name = check.name;
            m_list.Insert(at, row);
            // `at` advances with each insertion and keeps the block's order: three records
            // inserted at row 2 become rows 2, 3 and 4. Replacing leaves it where it is.
            touched(at++);
            break;
        case program::PasteProtocol::Step::Replace:
            // The pasted record takes the row's place.
            m_list.Replace(check.position, row, true);
            touched(check.position);
            break;
        case program::PasteProtocol::Step::Warn:
            Ask(this, program::PasteProtocol::RefusalMessage(check, row.name),
                platform::mb::Ok | platform::mb::IconExclamation);
            break;
        default: break;
        }
    }
    ShowPastedConflicts(protocol.conflicts(), Text(parm_dialog_texts::PastedNamesCoincide), this);
    if (first < 0)
        return;
    m_modified = true;
    RefreshRows();
    Select(first);
}

// Returns true when the key is used up, which also holds for arrows at the ends and for Ctrl+C
// without a selection; the focused control then does not get it.
bool CParmDialog::HandleKey(QKeyEvent* event)
{
    const int key = event->key();
    // Up and Down move the selection wherever the focus is; nothing at the
    // ends or without a selection.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(event->modifiers() & Qt::ControlModifier)) {
        // Without a selection Down would lead from -1 to row 0, so `m_selection` is tested as
        // well.
        const int row = m_selection + (key == Qt::Key_Up ? -1 : 1);
        if (m_selection >= 0 && row >= 0 && row < m_list.count())
            Select(row);
        return true;
    }
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    if (key != Qt::Key_C && key != Qt::Key_X && key != Qt::Key_V)
        return false;
    // Once per press: a held key repeats nothing.
    if (!event->isAutoRepeat()) {
        if (key == Qt::Key_C && m_selection >= 0)
            OnCopy(false);
        else if (key == Qt::Key_X && m_selection >= 0)
            OnCut();
        else if (key == Qt::Key_V)
            OnPaste(true);
    }
    return true;
}

void CParmDialog::keyPressEvent(QKeyEvent* event)
{
    // A key that HandleKey declined in the event filter may arrive here from the child; trying it
    // again has no effect, as declining changes nothing.
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool CParmDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CParmDialog::OnRowsCalculated()
{
    m_modified = true;
    RefreshRows();
    Select(m_selection);
}

void CParmDialog::OnCalculate()
{
    if (m_ports.calculation && program::CalculateRow(m_list, m_selection, *m_ports.calculation))
        OnRowsCalculated();
}

void CParmDialog::OnCalculateAll()
{
    if (m_ports.calculation && program::CalculateAllRows(m_list, *m_ports.calculation))
        OnRowsCalculated();
}

void CParmDialog::ApplyChanges()
{
    if (!m_modified)
        return;
    if (m_ports.apply)
        m_ports.apply(m_list);
    m_modified = false;
}

void CParmDialog::OnApply()
{
    if (!m_modified)
        return;
    if (m_list.usesFitRecords() && m_ports.resetFitting)
        m_ports.resetFitting();
    ApplyChanges();
    // Values that the recompiled programs changed come back into the rows.
    if (m_ports.liveValues) {
        const std::vector<double> live = m_ports.liveValues();
        // The shorter of the two lengths limits the loop. `m_modified` stays false, since these
        // values come from the caller. NaN differs from itself, so a NaN is written back every
        // time.
        for (int i = 0; i < m_list.count() && i < static_cast<int>(live.size()); ++i)
            if (live[static_cast<size_t>(i)] != m_list.row(i).value)
                m_list.SetValue(i, live[static_cast<size_t>(i)]);
    }
    RefreshRows();
}

void CParmDialog::OnOk()
{
    if (!m_modified) {
        // Expressions edited only in letter case still reach the store.
        if (m_ports.storeExpressions)
            m_ports.storeExpressions(m_list);
        // The flag is set before the dialog ends, so that closing asks nothing more. The result
        // here is Rejected, and the `cancelled` port is not called.
        m_closing = true;
        QDialog::reject();
        return;
    }
    // What is applied must not stay in a fit that ran on the old values.
    if (m_list.usesFitRecords() && m_ports.resetFitting)
        m_ports.resetFitting();
    ApplyChanges();
    m_closing = true;
    QDialog::accept();
}

// Closes without a question and without calling `apply`; nothing here takes back an earlier Apply.
void CParmDialog::OnCancel()
{
    if (m_ports.cancelled)
        m_ports.cancelled();
    m_closing = true;
    QDialog::reject();
}

void CParmDialog::OnValueFormat()
{
    if (!m_ports.valueFormat)
        return;
    CParmValueFormatDlg dialog(m_ports.valueFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string chosen = dialog.format();
    // A change in letter case alone counts as no change. A new format takes effect at once and
    // does not touch `m_modified`, and OnCancel does not restore the old one.
    if (QString::compare(Q(chosen), Q(m_ports.valueFormat()), Qt::CaseInsensitive) == 0)
        return;
    if (m_ports.setValueFormat)
        m_ports.setValueFormat(chosen);
    RefreshRows();
}

// Yes applies the changes, No leaves them in the list to be dropped, and Cancel keeps the dialog
// open by returning false.
bool CParmDialog::MayClose()
{
    if (!m_modified)
        return true;
    const int answer =
        Ask(this, Text(parm_dialog_texts::SaveQuestion), platform::mb::YesNoCancel | platform::mb::IconExclamation);
    if (answer == platform::answer::Cancel)
        return false;
    if (answer == platform::answer::Yes)
        OnApply();
    return true;
}

void CParmDialog::reject()
{
    // Escape and the close box ask about pending changes, then close as
    // Cancel does; Cancel drops them.
    if (!m_closing) {
        if (!MayClose())
            return;
        // After Yes the dialog still ends as Rejected, since the changes have gone out through the
        // `apply` port.
        OnCancel();
        return;
    }
    QDialog::reject();
}

void CParmDialog::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        if (!MayClose()) {
            event->ignore();
            return;
        }
        if (m_ports.cancelled)
            m_ports.cancelled();
    }
    // QDialog::closeEvent calls reject() on a visible dialog; with the flag set, the override
    // above goes straight to the base class and neither asks nor calls `cancelled` again.
    m_closing = true;
    QDialog::closeEvent(event);
}
