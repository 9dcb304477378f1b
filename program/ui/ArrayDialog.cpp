/*
 * Shows the arrays as a list beside and above rows of buttons, and turns button clicks, the list's
 * menu commands and key presses into calls of one shared set of On... handlers. A row number is
 * also the array's index in m_operations, and m_selected holds that index, with -1 for no
 * selection. Handlers that alter arrays do it through m_operations or a window from m_windows and
 * set m_changed. They then call Refill when rows may differ, or Refresh when the buttons' states
 * are enough; a Select of a new row has to follow Refill.
 */
#include "program/ui/ArrayDialog.h"

#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"
#include "program/ArrayDialogLogic.h"
#include "program/ArrayStrings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

using namespace frame;

namespace {

// The dialog's texts of its own: its buttons by their control identifiers,
// the list's header and the clipboard entries of the list's menu; the rest
// are the arrays' shared texts.
namespace array_dialog_texts {

// The two menu texts use the list's command numbers (36 and 38), which differ from the Copy and
// Cut buttons' numbers (1214 and 1363), so one table can hold both wordings.
enum : uint32_t { Header = 1300, MenuCopy = CArrayList::Copy, MenuCut = CArrayList::Cut };

const platform::StringEntry kStrings[] = {
    {Header, " No.\t Name and dimensions"},
    {CArrayDialog::New, "New"},
    {CArrayDialog::InsertBefore, "Insert before"},
    {CArrayDialog::Duplicate, "Duplicate"},
    {CArrayDialog::Delete, "Delete"},
    {CArrayDialog::DeleteAll, "Delete All"},
    {CArrayDialog::View, "View"},
    {CArrayDialog::Properties, "Properties"},
    {CArrayDialog::Close, "Close"},
    {CArrayDialog::Copy, "Copy"},
    {CArrayDialog::CopyAll, "Copy All"},
    {CArrayDialog::Cut, "Cut"},
    {CArrayDialog::Paste, "Paste"},
    {CArrayDialog::PasteBefore, "Paste before"},
    {MenuCopy, "Copy\tCtrl+C"},
    {MenuCut, "Cut\tCtrl+X"},
};

const frame::DialogTexts Text(CArrayDialog::kDialogId, kStrings);

} // namespace array_dialog_texts

} // namespace

int CArrayList::DoubleClickCommand(int row) const
{
    // OnView does nothing for an array without storage, so such a row gets the command that can
    // still act on it.
    return Allocated(row) ? View : Properties;
}

void CArrayList::FillMenu(QMenu& menu, int row) const
{
    using array_dialog_texts::Text;
    // The shared texts have to be registered before they are looked up. This runs for each menu as
    // well as in the dialog's constructor, so repeated calls must stay harmless.
    program::RegisterArrayStrings();
    namespace ids = program::array_ids;
    const bool allocated = Allocated(row);
    if (allocated)
        AddCommand(menu, View, Text.shared(ids::OpenArrayViewer));
    AddCommand(menu, Properties, Text.shared(ids::ArrayPropertiesCommand));
    if (allocated)
        AddCommand(menu, Initialize, Text.shared(ids::InitializeCommand));
    // Both captions send the same command; OnAllocation toggles, so the caption has to name the
    // direction that applies to this row now.
    AddCommand(menu, Allocation, Text.shared(allocated ? ids::DeallocateCommand : ids::AllocateAndInitialize));
    AddCommand(menu, Duplicate, Text.shared(ids::DuplicateCommand));
    AddCommand(menu, Copy, Text(array_dialog_texts::MenuCopy));
    AddCommand(menu, PasteBefore, Text.shared(ids::PasteBeforeCommand));
    AddCommand(menu, Cut, Text(array_dialog_texts::MenuCut));
    AddCommand(menu, Delete, Text.shared(ids::DeleteCommand));
}

namespace {

// Every CArrayDialog::Button needs a row in kPlaces: the constructor makes buttons from that table
// alone, and button() looks them up with at(), which throws for a missing id.
struct Place {
    CArrayDialog::Button id;
    QRect rect;
};

// The buttons at their first places: the column beside the list, the
// clipboard row below it.
const Place kPlaces[] = {
    {CArrayDialog::New, {350, 26, 110, 24}},
    {CArrayDialog::InsertBefore, {350, 54, 110, 24}},
    {CArrayDialog::Duplicate, {350, 82, 110, 24}},
    {CArrayDialog::Delete, {350, 110, 110, 24}},
    {CArrayDialog::DeleteAll, {350, 138, 110, 24}},
    {CArrayDialog::View, {350, 178, 110, 24}},
    {CArrayDialog::Properties, {350, 206, 110, 24}},
    {CArrayDialog::MoveUp, {350, 246, 52, 24}},
    {CArrayDialog::MoveDown, {408, 246, 52, 24}},
    {CArrayDialog::Close, {350, 336, 110, 24}},
    {CArrayDialog::Copy, {10, 306, 56, 24}},
    {CArrayDialog::CopyAll, {70, 306, 66, 24}},
    {CArrayDialog::Cut, {140, 306, 50, 24}},
    {CArrayDialog::Paste, {194, 306, 56, 24}},
    {CArrayDialog::PasteBefore, {254, 306, 86, 24}},
    {CArrayDialog::Allocation, {10, 336, 160, 24}},
    {CArrayDialog::AllocationAll, {176, 336, 164, 24}},
};

} // namespace

// Creates the children, registers them with the sizing layout, connects the handlers and fills the
// list last, because Refresh reaches for nearly all the buttons. The label, list and buttons are
// owned by the dialog through their Qt parent.
CArrayDialog::CArrayDialog(program::ArrayOperations operations, Windows windows, SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_windows(std::move(windows))
    , m_operations(std::move(operations))
    , m_list(new CArrayList(this))
{
    using array_dialog_texts::Text;
    program::RegisterArrayStrings();
    setWindowTitle(Text.shared(program::array_ids::ArraysCaption));
    // The places in kPlaces are measured for this size: the column ends at 350 + 110 = 460 and
    // Close at 336 + 24 = 360, both 10 short of the edge. Change them together.
    resize(470, 370);
    auto* header = new QLabel(Text(array_dialog_texts::Header), this);
    header->setGeometry(10, 6, 330, 18);
    m_list->setGeometry(10, 26, 330, 272);
    m_list->setObjectName(QStringLiteral("arrayList"));
    for (const Place& place : kPlaces) {
        auto* button = new QPushButton(this);
        // These two captions are provisional; Refresh replaces them with the ones for the current
        // state. The arrow buttons get icons below instead of text.
        if (place.id == Allocation)
            button->setText(Text.shared(program::array_ids::Allocate));
        else if (place.id == AllocationAll)
            button->setText(Text.shared(program::array_ids::AllocateAll));
        else if (place.id != MoveUp && place.id != MoveDown)
            button->setText(Text(place.id));
        button->setGeometry(place.rect);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter could then
        // click one, such as New, which starts with the focus.
        button->setAutoDefault(false);
        m_buttons[place.id] = button;
    }
    button(MoveUp)->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    button(MoveDown)->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    // The list grows with the dialog; the clipboard and allocation rows keep
    // their distance from the bottom edge, the button column from the right.
    int index = 0;
    AddControl(anchor::Start, anchor::End, anchor::Start, anchor::End, index, m_list);
    for (const Place& place : kPlaces) {
        // The anchors are derived from the first places, so moving a button in kPlaces across 300
        // or 350 also changes how it follows the dialog. Close at (350, 336) meets both tests and
        // keeps to the bottom right corner; Copy at (10, 306) meets only the first and keeps its
        // distance from the left.
        const bool bottomRow = place.rect.top() >= 300;
        const bool rightColumn = place.rect.left() >= 350;
        AddControl(rightColumn ? anchor::End : anchor::Start, rightColumn ? anchor::End : anchor::Start,
                   bottomRow ? anchor::End : anchor::Start, bottomRow ? anchor::End : anchor::Start, index,
                   m_buttons[place.id]);
    }
    // Plain `layout` would name the constructor's parameter here. The count must be in place
    // before SetupLayout uses the controls.
    this->layout().controlCount = static_cast<int16_t>(index);
    SetupLayout();

    auto on = [this](Button id, std::function<void()> command) {
        connect(button(id), &QPushButton::clicked, this, std::move(command));
    };
    on(New, [this] { OnNew(); });
    on(InsertBefore, [this] { OnInsertBefore(); });
    on(Duplicate, [this] { OnDuplicate(); });
    on(Delete, [this] { OnDelete(); });
    on(DeleteAll, [this] { OnDeleteAll(); });
    on(View, [this] { OnView(); });
    on(Properties, [this] { OnProperties(); });
    on(Copy, [this] { OnCopy(false); });
    on(CopyAll, [this] { OnCopy(true); });
    on(Cut, [this] { OnCut(); });
    on(Paste, [this] { OnPaste(false); });
    on(PasteBefore, [this] { OnPaste(true); });
    on(Allocation, [this] { OnAllocation(); });
    on(AllocationAll, [this] { OnAllocationAll(); });
    on(MoveUp, [this] { OnMove(-1); });
    on(MoveDown, [this] { OnMove(+1); });
    on(Close, [this] { reject(); });

    CCommandList::Handlers handlers;
    // A click on the row already selected clears the selection, while the select handler below
    // takes the row as it is.
    handlers.click = [this](int row) { Select(row == m_selected ? -1 : row); };
    handlers.select = [this](int row) { Select(row); };
    handlers.command = [this](int command) { OnListCommand(static_cast<CArrayList::Command>(command)); };
    m_list->setHandlers(std::move(handlers));
    // The state is asked for at each call and not stored, so the list's menu follows an allocation
    // change without a Refill.
    m_list->setAllocated([this](int row) { return m_operations.allocated(row); });
    // Key presses go to the child with the focus, so each child is filtered to make the keys work
    // from anywhere in the dialog. Children created after this loop would be missed.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    Refill();
    button(New)->setFocus();
}

// Rebuilds the rows but keeps the selected index, not the selected array. With four arrays and row
// 1 deleted, row 1 stays selected and now shows the former row 2; with row 3 deleted, 3 is past
// the end and the selection is dropped.
void CArrayDialog::Refill()
{
    m_list->clear();
    for (int p = 0; p < m_operations.count(); ++p)
        m_list->addItem(QString::fromStdString(m_operations.ListLine(p)));
    if (m_selected >= m_operations.count())
        m_selected = -1;
    Refresh();
}

void CArrayDialog::Select(int row)
{
    // Any row outside the current count becomes -1, so callers may pass a row without checking it.
    m_selected = row >= 0 && row < m_operations.count() ? row : -1;
    Refresh();
}

void CArrayDialog::Refresh()
{
    m_list->setCurrentRow(m_selected);
    // Without a selection the keyboard rests on New, which stays enabled;
    // it goes there before the other buttons are disabled, which would pass
    // the focus on to the next of them.
    if (m_selected < 0) {
        m_list->clearSelection();
        button(New)->setFocus();
    }
    // The allocation state is asked for even when m_selected is -1, so allocated() has to accept
    // that value.
    const program::ArrayDialogButtons state = program::ArrayButtonsFor(
        m_operations.count(), m_selected, m_operations.allocated(m_selected), m_operations.allocatedCount());
    // These buttons act on the selected array. New, Paste and Close are not touched here, since
    // they work without a selection.
    for (Button id :
         {InsertBefore, Duplicate, Delete, Properties, Copy, Cut, PasteBefore, Allocation, MoveUp, MoveDown})
        button(id)->setEnabled(state.selection);
    button(View)->setEnabled(state.view);
    for (Button id : {DeleteAll, CopyAll, AllocationAll})
        button(id)->setEnabled(state.any);
    button(Allocation)->setText(QString::fromStdString(state.allocation));
    button(AllocationAll)->setText(QString::fromStdString(state.allocationAll));
}

void CArrayDialog::OnNew()
{
    if (!m_operations.RoomForOne())
        return;
    const int count = m_operations.count();
    // The count is compared straight after this call, so newArray must not return before its
    // window is done. An unchanged count means nothing was inserted; if three arrays became four,
    // the new one is at index 3 and gets selected.
    m_windows.newArray(m_operations.NewArrayRecord("Array"), count, this);
    m_changed = m_changed || m_operations.count() != count;
    Refill();
    if (m_operations.count() != count)
        Select(count);
}

void CArrayDialog::OnInsertBefore()
{
    if (m_selected < 0 || !m_operations.RoomForOne())
        return;
    const int count = m_operations.count();
    // The new array takes the selected index and pushes the old one down, so the unchanged
    // m_selected ends up on the new array.
    m_windows.newArray(m_operations.NewArrayRecord("Array"), m_selected, this);
    m_changed = m_changed || m_operations.count() != count;
    Refill();
}

void CArrayDialog::OnDuplicate()
{
    const int made = m_operations.Duplicate(m_selected);
    // A negative index means no copy was made, so neither the list nor m_changed is touched.
    if (made < 0)
        return;
    m_changed = true;
    Refill();
    Select(made);
}

void CArrayDialog::OnDelete()
{
    if (m_selected < 0)
        return;
    m_operations.Delete(m_selected);
    m_changed = true;
    Refill();
}

void CArrayDialog::OnDeleteAll()
{
    if (!m_operations.DeleteAll())
        return;
    m_changed = true;
    // Cleared explicitly, so that Refill starts without a selection whatever remains in the list.
    m_selected = -1;
    Refill();
}

void CArrayDialog::OnView()
{
    if (!m_operations.allocated(m_selected))
        return;
    // accept() can run code connected to the dialog's finish, so the index is taken first.
    // m_windows is still read afterwards, so the dialog must outlive that call.
    const int shown = m_selected;
    accept();
    m_windows.open(shown);
}

void CArrayDialog::OnProperties()
{
    if (m_selected < 0)
        return;
    m_windows.properties(m_selected, this);
    // The properties window reports no result, so the dialog counts as changed once it has been
    // shown, even if nothing was edited.
    m_changed = true;
    Refill();
}

void CArrayDialog::OnCopy(bool all)
{
    // -1 asks for all arrays. m_selected is -1 too when nothing is selected, so Ctrl+C then makes
    // the same call as Copy All.
    m_operations.Copy(all ? -1 : m_selected);
}

void CArrayDialog::OnCut()
{
    if (m_selected < 0 || !m_operations.Cut(m_selected))
        return;
    m_changed = true;
    Refill();
}

void CArrayDialog::OnPaste(bool before)
{
    // With five arrays and row 2 selected, Paste inserts at 5, the end, and Paste before at 2.
    // Without a selection both append.
    const int at = before && m_selected >= 0 ? m_selected : m_operations.count();
    const int touched = m_operations.Paste(at);
    if (touched < 0)
        return;
    m_changed = true;
    Refill();
    Select(touched);
}

void CArrayDialog::OnAllocation()
{
    if (m_selected < 0)
        return;
    m_operations.ToggleAllocation(m_selected);
    m_changed = true;
    // The rows are not rebuilt; Refresh updates the captions and the View button, which depend on
    // the allocation.
    Refresh();
}

void CArrayDialog::OnAllocationAll()
{
    m_operations.ToggleAllAllocation();
    m_changed = true;
    Refresh();
}

void CArrayDialog::OnInitialize()
{
    if (m_selected < 0)
        return;
    m_operations.Initialize(m_selected);
    m_changed = true;
}

void CArrayDialog::OnMove(int d)
{
    if (m_selected < 0 || !m_operations.Move(m_selected, d))
        return;
    m_changed = true;
    // Refill keeps the old index, which now belongs to the neighbour that swapped places. Moving
    // row 3 up gives 2, and selecting it keeps the selection on the moved array.
    const int moved = m_selected + d;
    Refill();
    Select(moved);
}

// The list's command numbers differ from the button numbers, so they are mapped here to the
// handlers the buttons use. An unlisted number is ignored.
void CArrayDialog::OnListCommand(CArrayList::Command command)
{
    switch (command) {
    case CArrayList::View: OnView(); break;
    case CArrayList::Properties: OnProperties(); break;
    case CArrayList::InsertBefore: OnInsertBefore(); break;
    case CArrayList::Duplicate: OnDuplicate(); break;
    case CArrayList::Copy: OnCopy(false); break;
    case CArrayList::PasteBefore: OnPaste(true); break;
    case CArrayList::Cut: OnCut(); break;
    case CArrayList::Delete: OnDelete(); break;
    case CArrayList::Allocation: OnAllocation(); break;
    case CArrayList::Initialize: OnInitialize(); break;
    }
}

// Returning true consumes the key, so the focused child never sees it; other events and keys go on
// to the base class.
bool CArrayDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return CSizingDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    // Each Ctrl combination acts once per key press.
    if (control && key->isAutoRepeat())
        return true;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int d = key->key() == Qt::Key_Up ? -1 : +1;
        // A plain arrow moves the selection by one and may auto-repeat. At either end, or without
        // a selection, nothing moves, yet the key is still consumed so that the child does not act
        // on it: with four arrays and row 3 selected, Down fails 4 < 4.
        if (control)
            OnMove(d);
        else if (m_selected >= 0 && m_selected + d >= 0 && m_selected + d < m_operations.count())
            Select(m_selected + d);
        return true;
    }
    case Qt::Key_C:
        if (!control)
            break;
        OnCopy(false);
        return true;
    case Qt::Key_X:
        if (!control)
            break;
        OnCut();
        return true;
    case Qt::Key_V:
        if (!control)
            break;
        // Pastes before the selected array, or at the end when there is none.
        OnPaste(m_selected >= 0);
        return true;
    default: break;
    }
    return CSizingDialog::eventFilter(watched, event);
}
