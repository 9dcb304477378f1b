#pragma once
// Builds a context menu from its entries in the active language; an entry is
// enabled when a command target along `route` handles its command.
#include "frame/CmdTarget.h"
#include "graph/GraphContextMenu.h"

#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

void AppendContextMenuEntries(QMenu& menu, const std::vector<ContextMenuEntry>& entries,
                              const frame::CCommandRoute& route);

// Opens `menu` for `owner` at the global point `at` and returns the command
// chosen, 0 for none; nothing when `owner` went while the menu was open (a
// legend rebuilt, a window closed meanwhile): the caller then returns at
// once. The menu must be no child of `owner`, which would take it along.
std::optional<int> RunContextMenu(QWidget& owner, QMenu& menu, QPoint at);

// Calls `open` once the input event being delivered to `owner` is through,
// unless `owner` went by then. A context menu runs an event loop of its own in
// which its owner may go, while the window system's delivery of the press
// that asked for the menu still goes on with that widget after its handler.
void OpenContextMenuAfterInput(QWidget& owner, std::function<void()> open);
