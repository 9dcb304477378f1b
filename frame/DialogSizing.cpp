/*
 * Keeps the controls and pane dividers of a resizable dialog in place as its window changes.
 * CaptureLayout stores each control edge as an offset from an anchor, and ControlRects adds the
 * offsets to the anchors of the current client size and dividers. In between,
 * ClampSizeAndDividers, ResetLayout and ApplyPaneDrag update that size, the dividers and
 * currentRect in the shared SIZINGLAYOUT. They work from differences to the stored values, so the
 * layout has to be captured first and kept in step with the window. A divider drag runs from
 * BeginPaneDrag through DragPane to ApplyPaneDrag.
 */
#include "frame/DialogSizing.h"

#include <algorithm>
#include <cstdlib>

namespace frame {

namespace {

// The client extent and divider position along the axis of `edge`: left and
// right edges lie along the width and the vertical divider.
struct Axis {
    int clientExtent;
    int dividerPosition;
};

Axis axisOf(const SIZINGLAYOUT& layout, int edge)
{
    if (edge == SIZINGLAYOUT::Left || edge == SIZINGLAYOUT::Right)
        return {layout.clientWidth, layout.verticalPosition};
    return {layout.clientHeight, layout.horizontalPosition};
}

int edgeOf(const LayoutRect& rect, int edge)
{
    switch (edge) {
    case SIZINGLAYOUT::Left: return rect.left;
    case SIZINGLAYOUT::Right: return rect.right;
    case SIZINGLAYOUT::Top: return rect.top;
    default: return rect.bottom;
    }
}

void setEdge(LayoutRect& rect, int edge, int value)
{
    switch (edge) {
    case SIZINGLAYOUT::Left: rect.left = value; break;
    case SIZINGLAYOUT::Right: rect.right = value; break;
    case SIZINGLAYOUT::Top: rect.top = value; break;
    default: rect.bottom = value; break;
    }
}

// Layout values are stored in 16 bits, so a size or offset has to lie within -32768 to 32767 to be
// kept unchanged.
int16_t narrow(int value)
{
    return static_cast<int16_t>(value);
}

// A negative smallest pane size marks a divider as absent; CaptureLayout fills it in for the
// dividers it is told about.
bool hasVerticalDivider(const SIZINGLAYOUT& layout)
{
    return layout.minLeftPane >= 0;
}

bool hasHorizontalDivider(const SIZINGLAYOUT& layout)
{
    return layout.minTopPane >= 0;
}

// The edges of one axis of the window: which of the two moved since the
// stored rectangle. The near edge counts when it moved farther than the far one.
struct MovedEdges {
    bool start = false;
    bool end = false;
};

// At most one flag is set. From 100..500 to 80..500 the start moved; when both edges moved equally
// far the end counts.
MovedEdges movedEdges(int oldStart, int oldEnd, int newStart, int newEnd)
{
    MovedEdges moved;
    moved.start = std::abs(newStart - oldStart) > std::abs(newEnd - oldEnd);
    moved.end = !moved.start && newEnd != oldEnd;
    return moved;
}

// Widens one axis of the window to `minimum` on the side that moved; returns
// the shortfall (0 when the window is large enough), negative when the near
// edge went back.
int snapToMinimum(int32_t& start, int32_t& end, int minimum, bool startMoved)
{
    int shortfall = minimum - (end - start);
    if (shortfall <= 0)
        return 0;
    // With a minimum of 300, the span 100..350 is 50 short: it becomes 50..350 with -50 returned
    // if the start moved, else 100..400 with 50.
    if (startMoved) {
        start -= shortfall;
        return -shortfall;
    }
    end += shortfall;
    return shortfall;
}

// A divider after its axis grew by `change`: it keeps its place on the screen
// when the near edge moved, else the pane after it keeps its smallest size.
int16_t followDivider(int position, int change, const MovedEdges& moved, int clientExtent, int minFirst, int minSecond)
{
    // Moving the near edge shifts the client origin, so adding the change cancels the shift. A
    // position of 120 with a change of -30 would be 90, but a smallest first pane of 100 holds it
    // at 100.
    if (moved.start)
        return narrow(std::max(position + change, minFirst));
    if (moved.end && clientExtent - position < minSecond)
        return narrow(clientExtent - minSecond);
    return narrow(position);
}

} // namespace

// Gives the client coordinate that a control edge is measured from. With an extent of 400 and a
// divider at 100, the first pane's middle is 50 and the second's 250; codes not listed here count
// from 0.
int AnchorBase(int code, int clientExtent, int dividerPosition)
{
    switch (code) {
    case anchor::End: return clientExtent;
    case anchor::Middle: return clientExtent / 2;
    case anchor::Divider: return dividerPosition;
    case anchor::FirstPaneMiddle: return dividerPosition / 2;
    case anchor::SecondPaneMiddle: return (dividerPosition + clientExtent) / 2;
    default: return 0;
    }
}

void CaptureLayout(SIZINGLAYOUT& layout, const LayoutRect& window, int clientWidth, int clientHeight,
                   std::span<const LayoutRect> controls, PaneDividers dividers)
{
    layout.currentRect = window;
    layout.initialRect = window;
    layout.clientWidth = narrow(clientWidth);
    layout.clientHeight = narrow(clientHeight);
    // A negative minimum means none was set, and the present window size then becomes the
    // smallest.
    if (layout.minWidth < 0)
        layout.minWidth = narrow(window.width());
    if (layout.minHeight < 0)
        layout.minHeight = narrow(window.height());
    if (dividers.vertical) {
        if (layout.minLeftPane < 0)
            layout.minLeftPane = layout.verticalPosition;
        // Needs minWidth and minLeftPane filled in above. It is the client width at the smallest
        // window less the left pane: client 400, window 416, minimum 316 and left pane 120 leave
        // 400 + 316 - 120 - 416 = 180.
        if (layout.minRightPane < 0)
            layout.minRightPane = narrow(clientWidth + layout.minWidth - layout.minLeftPane - window.width());
    }
    if (dividers.horizontal) {
        if (layout.minTopPane < 0)
            layout.minTopPane = layout.horizontalPosition;
        if (layout.minBottomPane < 0)
            layout.minBottomPane = narrow(clientHeight + layout.minHeight - layout.minTopPane - window.height());
    }
    const int count = std::min<int>(layout.controlCount, static_cast<int>(controls.size()));
    for (int i = 0; i < count; ++i) {
        for (int edge = 0; edge < 4; ++edge) {
            Axis axis = axisOf(layout, edge);
            int base = AnchorBase(layout.codes[edge][i], axis.clientExtent, axis.dividerPosition);
            // A right edge at 380 anchored to the end of a 400 wide client is stored as -20; in a
            // 500 wide client ControlRects puts it at 480.
            layout.offsets[edge][i] = narrow(edgeOf(controls[static_cast<size_t>(i)], edge) - base);
        }
    }
}

std::vector<LayoutRect> ControlRects(const SIZINGLAYOUT& layout)
{
    // The count is clamped so that the loop stays inside the code and offset tables.
    std::vector<LayoutRect> rects(
        static_cast<size_t>(std::clamp<int>(layout.controlCount, 0, SIZINGLAYOUT::kMaxControls)));
    for (size_t i = 0; i < rects.size(); ++i) {
        for (int edge = 0; edge < 4; ++edge) {
            Axis axis = axisOf(layout, edge);
            setEdge(rects[i], edge,
                    layout.offsets[edge][i] +
                        AnchorBase(layout.codes[edge][i], axis.clientExtent, axis.dividerPosition));
        }
    }
    return rects;
}

// Restores the default dividers and the first size but leaves the window where it is, apart from
// raising negative coordinates to 0. The layout already describes the returned rectangle, so the
// window has to be given it.
LayoutRect ResetLayout(SIZINGLAYOUT& layout, const LayoutRect& window, int clientWidth, int clientHeight)
{
    layout.horizontalPosition = layout.horizontalDefault;
    layout.verticalPosition = layout.verticalDefault;
    LayoutRect reset;
    reset.left = std::max(window.left, 0);
    reset.top = std::max(window.top, 0);
    reset.right = reset.left + layout.initialRect.width();
    reset.bottom = reset.top + layout.initialRect.height();
    // The frame around the client area keeps its size.
    layout.clientWidth = narrow(clientWidth + reset.width() - window.width());
    layout.clientHeight = narrow(clientHeight + reset.height() - window.height());
    layout.currentRect = reset;
    return reset;
}

// Keeps the last size and centres it on the initial rectangle: an initial span of 100..500 and a
// last width of 600 give 0..600, both centred on 300.
void ReopenLayout(SIZINGLAYOUT& layout)
{
    const LayoutRect& first = layout.initialRect;
    const int width = layout.currentRect.width();
    const int height = layout.currentRect.height();
    LayoutRect centred;
    centred.left = first.left + (first.width() - width) / 2;
    centred.top = first.top + (first.height() - height) / 2;
    centred.right = centred.left + width;
    centred.bottom = centred.top + height;
    layout.currentRect = centred;
}

SizeCorrection ClampSizeAndDividers(SIZINGLAYOUT& layout, const LayoutRect& window, int clientWidth, int clientHeight)
{
    SizeCorrection result;
    result.window = window;
    LayoutRect& corrected = result.window;
    // This refers to currentRect itself, so the moved edges must be found before currentRect is
    // overwritten below.
    const LayoutRect& stored = layout.currentRect;
    int widthChange = clientWidth - layout.clientWidth;
    int heightChange = clientHeight - layout.clientHeight;
    MovedEdges horizontal, vertical;
    if (widthChange != 0)
        horizontal = movedEdges(stored.left, stored.right, window.left, window.right);
    if (heightChange != 0)
        vertical = movedEdges(stored.top, stored.bottom, window.top, window.bottom);

    result.cursorDx = snapToMinimum(corrected.left, corrected.right, layout.minWidth, horizontal.start);
    result.cursorDy = snapToMinimum(corrected.top, corrected.bottom, layout.minHeight, vertical.start);
    // The correction widens the window whichever side takes it; its sign only tells the cursor's
    // direction. Shrinking from 320 to 250 with a minimum of 300 gives -70 + 50 = -20.
    widthChange += std::abs(result.cursorDx);
    heightChange += std::abs(result.cursorDy);
    result.windowChanged = result.cursorDx != 0 || result.cursorDy != 0;

    layout.clientWidth = narrow(layout.clientWidth + widthChange);
    layout.clientHeight = narrow(layout.clientHeight + heightChange);
    layout.currentRect = corrected;
    // Dividers come last because followDivider needs the corrected client size.
    if (hasVerticalDivider(layout))
        layout.verticalPosition = followDivider(layout.verticalPosition, widthChange, horizontal, layout.clientWidth,
                                                layout.minLeftPane, layout.minRightPane);
    if (hasHorizontalDivider(layout))
        layout.horizontalPosition = followDivider(layout.horizontalPosition, heightChange, vertical,
                                                  layout.clientHeight, layout.minTopPane, layout.minBottomPane);
    return result;
}

PaneDrag BeginPaneDrag(const SIZINGLAYOUT& layout, PaneOrientation orientation, int cursorClient, int frameStart,
                       int frameEnd, int maxTracking)
{
    const bool vertical = orientation == PaneOrientation::Vertical;
    const int position = vertical ? layout.verticalPosition : layout.horizontalPosition;
    const int minFirst = vertical ? layout.minLeftPane : layout.minTopPane;
    const int minSecond = vertical ? layout.minRightPane : layout.minBottomPane;
    PaneDrag drag;
    drag.orientation = orientation;
    drag.grabOffset = cursorClient - position;
    // The distances run from the cursor to the window's outer edges, so they include the frame and
    // the grab offset. With the divider at 150, the cursor at 152, a smallest pane of 100 and a
    // frame of 8, this is 2 + 100 + 8 = 110.
    drag.minToStart = drag.grabOffset + minFirst + frameStart;
    drag.minToEnd = minSecond + frameEnd - drag.grabOffset;
    drag.frameStart = frameStart;
    drag.maxTracking = maxTracking;
    return drag;
}

PaneDragStep DragPane(const PaneDrag& drag, int cursor, int windowStart, int windowEnd)
{
    PaneDragStep step;
    step.cursor = cursor;
    step.windowStart = windowStart;
    step.windowEnd = windowEnd;
    // A pane already at its smallest size pushes the window edge along. With a distance of 110, a
    // cursor at 130 and a window start of 40 move the start to 20.
    if (cursor - windowStart < drag.minToStart) {
        step.windowStart = cursor - drag.minToStart;
        // The start stops at 0, and from there the cursor is held back instead, so the pane keeps
        // its smallest size.
        if (step.windowStart < 0) {
            step.windowStart = 0;
            step.cursor = drag.minToStart;
        }
        step.windowChanged = step.windowStart != windowStart;
    } else if (windowEnd - cursor < drag.minToEnd) {
        step.windowEnd = cursor + drag.minToEnd;
        // The far edge likewise stops at maxTracking.
        if (step.windowEnd > drag.maxTracking) {
            step.windowEnd = drag.maxTracking;
            step.cursor = drag.maxTracking - drag.minToEnd;
        }
        step.windowChanged = step.windowEnd != windowEnd;
    }
    // Back to client coordinates, from the corrected cursor and window start, so the position
    // matches the window after the step.
    step.position = step.cursor - (step.windowStart + drag.frameStart) - drag.grabOffset;
    return step;
}

void ApplyPaneDrag(SIZINGLAYOUT& layout, const PaneDrag& drag, const PaneDragStep& step, const LayoutRect& window)
{
    const bool vertical = drag.orientation == PaneOrientation::Vertical;
    // `window` is the rectangle after the step. Its growth over currentRect is added to the client
    // size, so currentRect may only be replaced afterwards.
    if (step.windowChanged) {
        if (vertical)
            layout.clientWidth = narrow(layout.clientWidth + window.width() - layout.currentRect.width());
        else
            layout.clientHeight = narrow(layout.clientHeight + window.height() - layout.currentRect.height());
        layout.currentRect = window;
    }
    (vertical ? layout.verticalPosition : layout.horizontalPosition) = narrow(step.position);
}

} // namespace frame
