#include "program/ui/DllFuncList.h"

#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <mutex>

namespace {

// The menu's entries, by their commands, among the dialog's texts.
const platform::StringEntry kDllMenuStrings[] = {
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::EditDefinition), "Edit function definition..."},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::InsertReference), "Insert reference"},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::InsertBefore), "Insert before"},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::Duplicate), "Duplicate"},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::Copy), "Copy\tCtrl+C"},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::PasteBefore), "Paste before\tCtrl+V"},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::Cut), "Cut\tCtrl+X"},
    {platform::DialogTextId(CDllFuncList::kDialogId, CDllFuncList::Delete), "Delete"},
};

QString DllMenuText(CDllFuncList::Command command)
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kDllMenuStrings); });
    return QString::fromStdString(
        platform::loadString(platform::DialogTextId(CDllFuncList::kDialogId, static_cast<uint32_t>(command))));
}

} // namespace

CDllFuncList::CDllFuncList(bool insertsReference, QWidget* parent)
    : QListWidget(parent)
    , m_insertsReference(insertsReference)
    , m_runMenu([](QMenu& menu, const QPoint& at) { return menu.exec(at); })
{
}

void CDllFuncList::Run(Command command)
{
    if (m_handler)
        m_handler(command);
}

void CDllFuncList::mousePressEvent(QMouseEvent* event)
{
    const QListWidgetItem* item = itemAt(event->position().toPoint());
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
    auto add = [&menu](Command command) { menu.addAction(DllMenuText(command))->setData(static_cast<int>(command)); };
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
    if (const QAction* chosen = m_runMenu ? m_runMenu(menu, event->globalPos()) : nullptr)
        Run(static_cast<Command>(chosen->data().toInt()));
}

bool CDllFuncList::HandleClipboardKey(QKeyEvent* event)
{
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
