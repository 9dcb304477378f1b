/*
 * Shows the subroutines as a list and turns button clicks, menu commands and keys into calls on
 * m_model, which keeps the selection and decides what is enabled. Those calls go through Run,
 * which carries out the command and then lets Refresh copy the model's rows, selection and button
 * states back into the widgets. The context menu has no rules of its own for enabling: ButtonOf
 * maps each of its commands to the button whose state it shares. The dialog ends from inside
 * Refresh once the model has a closing code, or through reject, and resultCode then gives the
 * caller the outcome.
 */
#include "program/ui/SubroutineDialog.h"

#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "program/ui/ListDialogPlaces.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

using namespace program;

namespace {

// The dialog's texts: its buttons by their control identifiers, the list's
// menu entries by their commands.
namespace subroutine_texts {

enum : uint32_t { Header = 1300, DeleteAllQuestion };

// Buttons and menu commands share this one table, so an identifier of one kind must not equal one
// of the other. In the menu texts the part after the tab is for display; the keys themselves are
// handled in eventFilter.
const platform::StringEntry kStrings[] = {
    {0, "Subroutines"},
    {Header, " No.\t Name and formal parameters"},
    {DeleteAllQuestion, "Do you want to delete all subroutines?"},
    {SubNew, "New"},
    {SubInsertBefore, "Insert before"},
    {SubDuplicate, "Duplicate"},
    {SubDelete, "Delete"},
    {SubDeleteAll, "Delete All"},
    {SubEdit, "Edit"},
    {SubCopy, "Copy"},
    {SubCopyAll, "Copy All"},
    {SubCut, "Cut"},
    {SubPaste, "Paste"},
    {SubPasteBefore, "Paste before"},
    {SubInsertReference, "Insert reference"},
    {SubCancel, "Cancel"},
    {CSubroutineList::EditSubroutine, "Edit subroutine..."},
    {CSubroutineList::InsertReference, "Insert reference"},
    {CSubroutineList::InsertBefore, "Insert before"},
    {CSubroutineList::Duplicate, "Duplicate"},
    {CSubroutineList::Copy, "Copy\tCtrl+C"},
    {CSubroutineList::PasteBefore, "Paste before\tCtrl+V"},
    {CSubroutineList::Cut, "Cut\tCtrl+X"},
    {CSubroutineList::Delete, "Delete"},
};

const frame::DialogTexts Text(CSubroutineDialog::kDialogId, kStrings);

} // namespace subroutine_texts

} // namespace

int CSubroutineList::DoubleClickCommand(int /*row*/) const
{
    return EditSubroutine;
}

void CSubroutineList::FillMenu(QMenu& menu, int /*row*/) const
{
    // A command that is not offered is left out of the menu, while one that is offered but not
    // enabled appears greyed. A callback that was not set counts as a yes, so a list without a
    // menu state shows the full menu.
    auto add = [&](Command command) {
        if (m_menuState.offered && !m_menuState.offered(command))
            return;
        AddCommand(menu, command, subroutine_texts::Text(command))
            ->setEnabled(!m_menuState.enabled || m_menuState.enabled(command));
    };
    add(EditSubroutine);
    add(InsertReference);
    menu.addSeparator();
    add(InsertBefore);
    add(Duplicate);
    add(Copy);
    add(PasteBefore);
    add(Cut);
    menu.addSeparator();
    add(Delete);
}

namespace {

// The button of each menu command.
SubroutineButton ButtonOf(CSubroutineList::Command command)
{
    // The mapping lets the menu ask the model about a command in terms of buttons. A new menu
    // command needs a case here as well as one in OnListCommand.
    switch (command) {
    case CSubroutineList::EditSubroutine: return SubEdit;
    case CSubroutineList::InsertReference: return SubInsertReference;
    case CSubroutineList::InsertBefore: return SubInsertBefore;
    case CSubroutineList::Duplicate: return SubDuplicate;
    case CSubroutineList::Copy: return SubCopy;
    case CSubroutineList::PasteBefore: return SubPasteBefore;
    case CSubroutineList::Cut: return SubCut;
    case CSubroutineList::Delete: return SubDelete;
    }
    // Reached by a number outside the enumeration, which is possible because the list hands its
    // command over as a plain int. OnListCommand has no case for such a number either, so nothing
    // runs.
    return SubCancel;
}

// The dialog's first size and its controls' places: the row buttons along
// the top, the list with the arrows at its right, the clipboard row and the
// closing row, which a dialog without a target window leaves out.
constexpr int kWidth = 546;
constexpr int kHeight = 330;
constexpr int kRowStep = kListRowStep;
const QRect kHeaderPlace(10, 42, 480, 18);
const QRect kListPlace(10, 62, 480, 190);

} // namespace

// The order of the steps matters: the buttons are made first because button() finds just those
// already in m_buttons, and the layout, the connections and Refresh all use what it returns.
CSubroutineDialog::CSubroutineDialog(SubroutineActions& actions, bool hasTarget, SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_model(actions, hasTarget)
    , m_list(new CSubroutineList(this))
    , m_targetShown(hasTarget)
{
    using subroutine_texts::Text;
    setWindowTitle(Text(0));
    // Without a target the closing row is not shown, so the dialog starts one row step lower than
    // 330.
    resize(kWidth, hasTarget ? kHeight : kHeight - kRowStep);
    auto make = [this](SubroutineButton id, const QString& text, QRect place) {
        auto* button = new QPushButton(text, this);
        // In a QDialog push buttons are auto-default unless told otherwise, and Enter would then
        // press one of them.
        button->setAutoDefault(false);
        button->setGeometry(place);
        m_buttons.emplace_back(id, button);
        return button;
    };
    int column = 0;
    for (SubroutineButton id : {SubNew, SubInsertBefore, SubDuplicate, SubDelete, SubDeleteAll, SubEdit})
        make(id, Text(id), ListButtonPlace(column++, 10));
    (new QLabel(Text(subroutine_texts::Header), this))->setGeometry(kHeaderPlace);
    m_list->setGeometry(kListPlace);
    // QRect::right() is the last column inside the rectangle, 10 + 480 - 1 = 489, so the arrows
    // start at 498 and end within the width of 546.
    const int arrowsX = kListPlace.right() + 9;
    make(SubMoveUp, {}, QRect(arrowsX, kListPlace.top(), 30, 30))->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    make(SubMoveDown, {}, QRect(arrowsX, kListPlace.top() + 36, 30, 30))
        ->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // In the same way bottom() is 62 + 190 - 1 = 251, which puts the clipboard row at 260 and the
    // closing row one row step below it.
    const int clipboardRow = kListPlace.bottom() + 9;
    column = 0;
    for (SubroutineButton id : {SubCopy, SubCopyAll, SubCut, SubPaste, SubPasteBefore})
        make(id, Text(id), ListButtonPlace(column++, clipboardRow));
    make(SubInsertReference, Text(SubInsertReference), ListButtonPlace(0, clipboardRow + kRowStep, 120));
    make(SubCancel, Text(SubCancel), ListButtonPlace(5, clipboardRow + kRowStep));

    // The list grows with the dialog, the arrows keep to its right edge and
    // the rows below it to its bottom; the other buttons stay.
    using namespace frame::anchor;
    // The same running number passes through all the AddControl calls and becomes the layout's
    // control count, so a new control has to be added before that count is stored.
    int control = 0;
    AddControl(Start, End, Start, End, control, m_list);
    for (SubroutineButton id : {SubMoveUp, SubMoveDown})
        AddControl(End, End, Start, Start, control, button(id));
    for (SubroutineButton id : {SubCopy, SubCopyAll, SubCut, SubPaste, SubPasteBefore, SubInsertReference, SubCancel})
        AddControl(Start, Start, End, End, control, button(id));
    this->layout().controlCount = static_cast<int16_t>(control);
    // Both buttons are made and added to the layout even without a target, and merely hidden.
    // Refresh can therefore treat them like the others, and the number of controls is the same in
    // both forms.
    if (!hasTarget) {
        button(SubInsertReference)->hide();
        button(SubCancel)->hide();
    }
    // height() already reflects the choice made above: with a target the smallest height is 330 /
    // 2 = 165.
    SetFirstMinimumSize(kWidth, height() / 2);
    SetupLayout();

    auto on = [this](SubroutineButton id, std::function<void()> command) {
        connect(button(id), &QPushButton::clicked, this, [this, command = std::move(command)] { Run(command); });
    };
    on(SubNew, [this] { m_model.New(); });
    on(SubInsertBefore, [this] { m_model.InsertBefore(); });
    on(SubDuplicate, [this] { m_model.Duplicate(); });
    on(SubDelete, [this] { m_model.Delete(); });
    on(SubDeleteAll, [this] { OnDeleteAll(); });
    on(SubEdit, [this] { m_model.Edit(); });
    on(SubMoveUp, [this] { m_model.Move(-1); });
    on(SubMoveDown, [this] { m_model.Move(+1); });
    on(SubInsertReference, [this] { m_model.InsertReference(); });
    on(SubCopy, [this] { m_model.Copy(false); });
    on(SubCopyAll, [this] { m_model.Copy(true); });
    on(SubCut, [this] { m_model.Cut(); });
    on(SubPaste, [this] { m_model.Paste(false); });
    on(SubPasteBefore, [this] { m_model.Paste(true); });
    on(SubCancel, [this] { m_model.Cancel(); });

    CCommandList::Handlers handlers;
    handlers.click = [this](int row) { Run([this, row] { m_model.Click(row); }); };
    handlers.select = [this](int row) { Run([this, row] { m_model.Select(row); }); };
    // Not wrapped in Run like the two above, because OnListCommand does that itself after checking
    // that the command is enabled.
    handlers.command = [this](int command) { OnListCommand(static_cast<CSubroutineList::Command>(command)); };
    m_list->setHandlers(std::move(handlers));
    CSubroutineList::MenuState menuState;
    // Asked while the menu is being filled, so "Insert reference" disappears from it once the
    // target window has gone.
    menuState.offered = [this](CSubroutineList::Command command) {
        return command != CSubroutineList::InsertReference || m_model.targetShown();
    };
    menuState.enabled = [this](CSubroutineList::Command command) { return m_model.enabled(ButtonOf(command)); };
    m_list->setMenuState(std::move(menuState));

    // A key press goes to the child with the focus, so the filter has to sit on each of them,
    // including the inner widgets of the list. A child created after this loop would not be
    // covered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    Refresh();
    button(SubNew)->setFocus();
}

// Gives null for an identifier that has no button here; the callers use the result unchecked.
QPushButton* CSubroutineDialog::button(SubroutineButton id) const
{
    for (const auto& [buttonId, button] : m_buttons)
        if (buttonId == id)
            return button;
    return nullptr;
}

int CSubroutineDialog::resultCode() const
{
    // A closing code set by the model takes precedence. Otherwise the code is built from the
    // selection: row 3 with changes gives 4 * 3 + 2 = 14, without changes 12.
    if (const std::optional<int> code = m_model.closingCode())
        return *code;
    return 4 * m_model.selected() + (m_model.changed() ? 2 : 0);
}

// Refresh may end the dialog, so whatever a command still has to do belongs before this returns.
void CSubroutineDialog::Run(const std::function<void()>& command)
{
    command();
    Refresh();
}

void CSubroutineDialog::OnDeleteAll()
{
    const int answer = frame::ShowMessageBox(platform::languageStrings().get(), this,
                                             subroutine_texts::Text(subroutine_texts::DeleteAllQuestion).toStdString(),
                                             nullptr, platform::mb::YesNo | platform::mb::IconExclamation);
    // The model is called for either answer and is left to deal with a refusal itself.
    m_model.DeleteAll(answer == platform::answer::Yes);
}

void CSubroutineDialog::OnListCommand(CSubroutineList::Command command)
{
    // The menu greys disabled commands, but a command need not come from there: DoubleClickCommand
    // names EditSubroutine for any row, whatever the model allows.
    if (!m_model.enabled(ButtonOf(command)))
        return;
    switch (command) {
    case CSubroutineList::EditSubroutine: Run([this] { m_model.Edit(); }); break;
    case CSubroutineList::InsertReference: Run([this] { m_model.InsertReference(); }); break;
    case CSubroutineList::InsertBefore: Run([this] { m_model.InsertBefore(); }); break;
    case CSubroutineList::Duplicate: Run([this] { m_model.Duplicate(); }); break;
    case CSubroutineList::Delete: Run([this] { m_model.Delete(); }); break;
    case CSubroutineList::Copy: Run([this] { m_model.Copy(false); }); break;
    case CSubroutineList::PasteBefore: Run([this] { m_model.Paste(true); }); break;
    case CSubroutineList::Cut: Run([this] { m_model.Cut(); }); break;
    }
}

void CSubroutineDialog::Refresh()
{
    const std::vector<std::string> rows = m_model.rows();
    QStringList texts;
    for (const std::string& row : rows)
        texts.push_back(QString::fromStdString(row));
    // The list is refilled only when a text or the number of rows differs, since clearing it would
    // also lose the scroll position. Comparing the counts first ensures that item(r) exists for
    // each row compared.
    bool same = m_list->count() == texts.size();
    for (int r = 0; same && r < texts.size(); ++r)
        same = m_list->item(r)->text() == texts[r];
    if (!same) {
        m_list->clear();
        m_list->addItems(texts);
    }
    // Set even if the rows stayed the same, because the command may have moved just the selection;
    // after a refill the list has lost its current row anyway.
    m_list->setCurrentRow(m_model.selected());
    // Without a selection the keyboard rests on New, which stays enabled;
    // it goes there before the other buttons are disabled, which would pass
    // the focus on to the next of them.
    if (m_model.selected() < 0) {
        m_list->clearSelection();
        button(SubNew)->setFocus();
    }
    for (const auto& [id, button] : m_buttons)
        button->setEnabled(m_model.enabled(id));
    // m_targetShown records what the widgets show, the model what is true now. Clearing it below
    // makes this happen once; otherwise each later refresh would take another row off the height.
    if (m_targetShown && !m_model.targetShown()) {
        // The target window went: the dialog loses its closing row.
        button(SubInsertReference)->hide();
        button(SubCancel)->hide();
        resize(width(), std::max(height() - kRowStep, minimumHeight()));
        m_targetShown = false;
    }
    // Comes last, when the widgets already match the model. The dialog ends as accepted whatever
    // command closed it, so the outcome has to be read from resultCode.
    if (m_model.closingCode())
        done(QDialog::Accepted);
}

bool CSubroutineDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const SubroutineKey which = key->key() == Qt::Key_Up ? SubroutineKey::Up
        : key->key() == Qt::Key_Down                     ? SubroutineKey::Down
                                                         : SubroutineKey::Other;
    // Handled ahead of the repeat check further down, so holding an arrow key keeps moving.
    // Returning true stops the list from also moving its current row by itself.
    if (which != SubroutineKey::Other) {
        Run([&] { m_model.Key(which, ctrl); });
        return true;
    }
    // Keys without Ctrl go on to the focused control, so Escape can still reach the dialog and end
    // in reject.
    if (!ctrl)
        return false;
    // Every key with Ctrl held is the dialog's; a held key acts once.
    if (!key->isAutoRepeat()) {
        switch (key->key()) {
        case Qt::Key_C: Run([this] { m_model.Copy(false); }); break;
        // Ctrl+V does what "Paste before" does, as the menu text says, and not what the Paste
        // button does.
        case Qt::Key_V: Run([this] { m_model.Paste(true); }); break;
        case Qt::Key_X: Run([this] { m_model.Cut(); }); break;
        default: break;
        }
    }
    // Other combinations, such as Ctrl+A, are swallowed although they do nothing; just the press
    // of Ctrl itself is passed on.
    return key->key() != Qt::Key_Control;
}

void CSubroutineDialog::reject()
{
    // Tells the model of the cancelling first, as the Cancel button would, so that resultCode and
    // the model agree with it afterwards. A closing code that is already set is not overwritten.
    if (!m_model.closingCode())
        m_model.Cancel();
    QDialog::reject();
}
