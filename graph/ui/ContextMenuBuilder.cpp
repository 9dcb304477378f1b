/*
 * Fills a context menu, runs it and copes with an owner that goes meanwhile. Each command id
 * travels as its action's data from AppendContextMenuEntries to RunContextMenu, which returns it.
 */
#include "graph/ui/ContextMenuBuilder.h"

#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <utility>

void AppendContextMenuEntries(QMenu& menu, const std::vector<ContextMenuEntry>& entries,
                              const frame::CCommandRoute& route)
{
    for (const ContextMenuEntry& entry : entries) {
        if (entry.separator()) {
            menu.addSeparator();
            continue;
        }
        // The text's tab separates the shortcut shown at the right.
        QAction* action = menu.addAction(frame::TextById(entry.text));
        action->setData(entry.command);
        frame::CCmdUI ui(entry.command);
        route.Update(ui);
        action->setEnabled(ui.enabled());
    }
}

std::optional<int> RunContextMenu(QWidget& owner, QMenu& menu, QPoint at)
{
    // exec runs an event loop in which the owner may be deleted; the QPointer then reads null.
    const QPointer<QWidget> stays(&owner);
    const QAction* chosen = menu.exec(at);
    if (!stays)
        return std::nullopt;
    return chosen ? chosen->data().toInt() : 0;
}

void OpenContextMenuAfterInput(QWidget& owner, std::function<void()> open)
{
    // Queued on the owner, the call is dropped by Qt if the owner is destroyed first.
    QMetaObject::invokeMethod(&owner, std::move(open), Qt::QueuedConnection);
}
