#pragma once
// The toolbar's drawing tools (text label, vertical, horizontal and
// free-form line) from a child window that is no graph: they act on the
// graph window that was active last, which becomes the active child and
// gets the command once the activation is through. Without a graph window
// they are disabled.
#include <functional>

namespace frame {

class CCmdTarget;
class CMainFrame;

void ForwardDrawingToolsToActiveGraph(CCmdTarget& frame, std::function<CMainFrame*()> mainFrame);

} // namespace frame
