#pragma once
// The rules of resizable dialogs on a SIZINGLAYOUT, apart from any window:
// where anchored controls go, how small the dialog and its panes may become,
// and where dragged dividers end. CSizingDialog and CPaneHandle apply them.
#include "core/SizingLayout.h"

#include <span>
#include <vector>

namespace frame {

using LayoutRect = SIZINGLAYOUT::Rect;

// What an edge keeps its distance from.
namespace anchor {
constexpr int Start = 0;            // the client area's left (top) edge
constexpr int End = 1;              // the client area's right (bottom) edge
constexpr int Middle = 2;           // half the client width (height)
constexpr int Divider = 3;          // the divider across this axis
constexpr int FirstPaneMiddle = 4;  // half the divider position
constexpr int SecondPaneMiddle = 5; // half of divider position + client extent
} // namespace anchor

// The horizontal divider is dragged up and down, the vertical one left and right.
enum class PaneOrientation { Horizontal = 0, Vertical = 1 };

struct PaneDividers {
    bool horizontal = false;
    bool vertical = false;
};

// The coordinate that anchor `code` measures from, on an axis of
// `clientExtent` crossed by a divider at `dividerPosition`. Halves are
// truncated towards zero.
int AnchorBase(int code, int clientExtent, int dividerPosition);

// First opening: records the window rectangle (on the screen) and client
// size, the smallest sizes that are still unknown, and every control edge's
// distance from its anchor (`controls` in client coordinates, one per
// registered control).
void CaptureLayout(SIZINGLAYOUT& layout, const LayoutRect& window, int clientWidth, int clientHeight,
                   std::span<const LayoutRect> controls, PaneDividers dividers);

// Where each registered control lies for the layout's client size and
// divider positions.
std::vector<LayoutRect> ControlRects(const SIZINGLAYOUT& layout);

// "Reset window dimensions": the dividers go back to their first positions
// and the window (now `window` with the client size given) to its first
// size, keeping its top-left corner (moved onto the screen when it lies left
// of or above it). Returns the new window rectangle, which becomes the
// current one; the client size follows.
LayoutRect ResetLayout(SIZINGLAYOUT& layout, const LayoutRect& window, int clientWidth, int clientHeight);

// A stored layout at a new opening: the window takes the stored client size;
// until its real rectangle is known, the current one is the stored size
// centred on the first rectangle.
void ReopenLayout(SIZINGLAYOUT& layout);

// The result of a size change that the dialog did not make itself.
struct SizeCorrection {
    LayoutRect window; // the window rectangle to keep
    int cursorDx = 0;  // how far the mouse cursor moves with a snapped edge
    int cursorDy = 0;
    bool windowChanged = false; // the window was below its smallest size
};

// The window became `window` with the client size given: a window smaller
// than its first size snaps back on the edge that moved, the stored client
// size and rectangle follow, and each divider keeps its place on the screen
// when the edge before it moved, or is pushed back to keep the pane after it
// at its smallest size.
SizeCorrection ClampSizeAndDividers(SIZINGLAYOUT& layout, const LayoutRect& window, int clientWidth, int clientHeight);

// A divider drag along its axis, recorded at the press. Distances are along
// the drag axis; `frameStart` and `frameEnd` are the widths of the owner's
// frame before and after its client area (the caption counts at the top).
struct PaneDrag {
    PaneOrientation orientation = PaneOrientation::Horizontal;
    int grabOffset = 0; // cursor minus divider position at the press
    int minToStart = 0; // smallest distance from the owner's near window edge to the cursor
    int minToEnd = 0;   // smallest distance from the cursor to the owner's far window edge
    int frameStart = 0;
    int maxTracking = 0; // largest screen coordinate the far window edge may reach
};

PaneDrag BeginPaneDrag(const SIZINGLAYOUT& layout, PaneOrientation orientation, int cursorClient, int frameStart,
                       int frameEnd, int maxTracking);

// One step of the drag: where the cursor, the owner's window edges and the
// divider end up, all along the drag axis (cursor and edges on the screen,
// the divider in client coordinates).
struct PaneDragStep {
    int cursor = 0;
    int windowStart = 0;
    int windowEnd = 0;
    int position = 0;
    bool windowChanged = false;
};

// The cursor moved to `cursor` while the owner spans windowStart..windowEnd.
// A cursor too near an edge for the pane there takes that edge along (not
// beyond the screen's start or the largest tracking size, where the cursor is
// held instead); the divider always lies under the cursor.
PaneDragStep DragPane(const PaneDrag& drag, int cursor, int windowStart, int windowEnd);

// Takes a drag step into the layout: the divider position and, when the
// owner grew, the client extent and the current window rectangle
// (`window` is the owner's rectangle after the step).
void ApplyPaneDrag(SIZINGLAYOUT& layout, const PaneDrag& drag, const PaneDragStep& step, const LayoutRect& window);

} // namespace frame
