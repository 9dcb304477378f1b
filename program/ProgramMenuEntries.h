#pragma once
// The commands that a program window adds to the menus: the Programming
// popup of the main frame and the editor's context menu.
#include <vector>

namespace program {

// The Programming popup's entries for an active program window (0 is a
// separator): a formula offers its curve format, the graph number and
// formula ID switch and its graph and table windows; a subroutine offers its
// name and formal parameters. "Update curves" stands there while some
// formula curve waits for an update.
std::vector<int> ProgramPopupEntries(bool formula, bool curvesWaiting);
// The editor's context menu: the workspace lists first, then the popup's entries.
std::vector<int> ProgramContextMenuEntries(bool formula, bool curvesWaiting);

} // namespace program
