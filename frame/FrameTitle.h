#pragma once
#include <string>

namespace frame {

// The main window's title: program name P, project title J (empty without a
// project), active graph position N counted from 1 (0 when none) and its
// title T. A maximized child adds its own title to the caption, so the graph
// part is left out then.
std::string BuildFrameTitle(const std::string& program, const std::string& project, int graphNumber,
                            const std::string& graphTitle, bool childMaximized);

} // namespace frame
