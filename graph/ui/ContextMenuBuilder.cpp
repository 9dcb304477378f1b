#include "graph/ui/ContextMenuBuilder.h"

#include "platform/StringTable.h"

#include <QAction>
#include <QMenu>

void AppendContextMenuEntries(QMenu& menu, const std::vector<ContextMenuEntry>& entries,
                              const frame::CCommandRoute& route)
{
    for (const ContextMenuEntry& entry : entries) {
        if (entry.separator()) {
            menu.addSeparator();
            continue;
        }
        // The text's tab separates the shortcut shown at the right.
        QAction* action = menu.addAction(QString::fromStdString(platform::loadString(entry.text)));
        action->setData(entry.command);
        frame::CCmdUI ui(entry.command);
        route.Update(ui);
        action->setEnabled(ui.enabled());
    }
}

int RunContextMenu(QMenu& menu, QPoint at)
{
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}
