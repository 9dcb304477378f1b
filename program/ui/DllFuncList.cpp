/*
 * Turns mouse, menu and keyboard input on the list into one of the Command values and passes it
 * through Run to the handler. The mouse and menu paths make the row under the cursor current
 * before they call Run, so the handler can take the current row as its target. The clipboard keys
 * leave the current row as it is. The dialog can call HandleClipboardKey itself, so the keys work
 * outside the list too.
 */
#include "program/ui/DllFuncList.h"

#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The menu's entries, by their commands, among the dialog's texts.
const platform::StringEntry kDllMenuStrings[] = {
    {CDllFuncList::EditDefinition, "Edit function definition..."},
    {CDllFuncList::InsertReference, "Insert reference"},
    {CDllFuncList::InsertBefore, "Insert before"},
    {CDllFuncList::Duplicate, "Duplicate"},
    {CDllFuncList::Copy, "Copy\tCtrl+C"},
    {CDllFuncList::PasteBefore, "Paste before\tCtrl+V"},
    {CDllFuncList::Cut, "Cut\tCtrl+X"},
    {CDllFuncList::Delete, "Delete"},
};

const frame::DialogTexts DllMenuText(CDllFuncList::kDialogId, kDllMenuStrings);

} // namespace

CDllFuncList::CDllFuncList(bool insertsReference, QWidget* parent)
    : QListWidget(parent)
    , m_insertsReference(insertsReference)
    , m_runMenu([](QMenu& menu, const QPoint& at) { return menu.exec(at); })
{
}

void CDllFuncList::Run(Command command)
{
    // Without a handler the command is dropped.
    if (m_handler)
        m_handler(command);
}

void CDllFuncList::mousePressEvent(QMouseEvent* event)
{
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    // The item test comes first, because a click below the last line has no row to compare. The
    // base class does not see this press, since it would make the row current again.
    if (event->button() == Qt::LeftButton && item && row(item) == currentRow()) {
        setCurrentRow(-1);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CDllFuncList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !item)
        return;
    // The first click of the pair may have deselected the line.
    setCurrentRow(row(item));
    Run(EditDefinition);
}

void CDllFuncList::contextMenuEvent(QContextMenuEvent* event)
{
    const QListWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    setCurrentRow(row(item));
    QMenu menu(this);
    // The command travels in the action's data as an int and is cast back after the choice.
    auto add = [&menu](Command command) {
        menu.addAction(DllMenuText(static_cast<uint32_t>(command)))->setData(static_cast<int>(command));
    };
    add(EditDefinition);
    if (m_insertsReference)
        add(InsertReference);
    menu.addSeparator();
    add(InsertBefore);
    add(Duplicate);
    add(Copy);
    add(PasteBefore);
    add(Cut);
    menu.addSeparator();
    add(Delete);
    // A missing runner and a menu closed without a choice both give null, and nothing runs.
    if (const QAction* chosen = m_runMenu ? m_runMenu(menu, event->globalPos()) : nullptr)
        Run(static_cast<Command>(chosen->data().toInt()));
}

bool CDllFuncList::HandleClipboardKey(QKeyEvent* event)
{
    // The keypad flag is masked out, so it does not spoil the match, while Ctrl+Shift+C is not
    // taken as Ctrl+C.
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    struct Chord {
        int key;
        Command command;
    };
    constexpr Chord chords[] = {{Qt::Key_C, Copy}, {Qt::Key_V, PasteBefore}, {Qt::Key_X, Cut}};
    for (const auto& [key, command] : chords) {
        if (!ctrlOnly || event->key() != key)
            continue;
        // A held key repeats its presses; the command acts on the first only.
        if (!event->isAutoRepeat())
            Run(command);
        // A repeated press is also accepted and reported as handled, so it goes no further to the
        // base class.
        event->accept();
        return true;
    }
    return false;
}

void CDllFuncList::keyPressEvent(QKeyEvent* event)
{
    if (!HandleClipboardKey(event))
        QListWidget::keyPressEvent(event);
}
