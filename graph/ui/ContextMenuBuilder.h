#pragma once
// Builds a context menu from its entries in the active language; an entry is
// enabled when a command target along `route` handles its command.
#include "frame/CmdTarget.h"
#include "graph/GraphContextMenu.h"

#include <QPoint>

#include <vector>

class QMenu;
class QWidget;

void AppendContextMenuEntries(QMenu& menu, const std::vector<ContextMenuEntry>& entries,
                              const frame::CCommandRoute& route);

// Opens `menu` at the global point `at` and returns the command chosen, 0
// for none.
int RunContextMenu(QMenu& menu, QPoint at);
