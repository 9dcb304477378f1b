#pragma once
// The drawing-tool commands (text label, vertical, horizontal and free-form
// line) in the frame of a window that is no graph: they act on the graph
// window that was active last.
#include <functional>

namespace frame {

class CCmdTarget;
class CMainFrame;

// Gives `frame` the four drawing-tool commands: each brings the active graph
// window to the front and hands it the command once the activation is
// through; without a graph they are not offered.
void ForwardDrawingTools(CCmdTarget& frame, std::function<CMainFrame*()> mainFrame);

} // namespace frame
