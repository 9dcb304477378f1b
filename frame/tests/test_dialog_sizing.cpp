#include "frame/DialogSizing.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

LayoutRect rect(int left, int top, int right, int bottom)
{
    return LayoutRect{left, top, right, bottom};
}

// A 400 x 300 dialog at (100, 50) without frame, split by a vertical divider
// at x = 150 and a horizontal one at y = 100, with one control per anchor
// code: control c spans x 20..30 and y 40..45 with code c on all four edges.
class DialogSizingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout.verticalPosition = layout.verticalDefault = 150;
        layout.horizontalPosition = layout.horizontalDefault = 100;
        layout.controlCount = 6;
        std::vector<LayoutRect> controls;
        for (int code = 0; code < 6; ++code) {
            for (int edge = 0; edge < 4; ++edge)
                layout.codes[edge][code] = static_cast<uint8_t>(code);
            controls.push_back(rect(20, 40, 30, 45));
        }
        CaptureLayout(layout, window, 400, 300, controls, PaneDividers{true, true});
    }

    const LayoutRect window = rect(100, 50, 500, 350);
    SIZINGLAYOUT layout;
};

} // namespace

TEST_F(DialogSizingTest, CaptureTakesTheFirstSizesAsSmallest)
{
    EXPECT_FALSE(layout.neverCaptured());
    EXPECT_EQ(layout.minWidth, 400);
    EXPECT_EQ(layout.minHeight, 300);
    EXPECT_EQ(layout.minLeftPane, 150);
    EXPECT_EQ(layout.minRightPane, 250);
    EXPECT_EQ(layout.minTopPane, 100);
    EXPECT_EQ(layout.minBottomPane, 200);
    EXPECT_EQ(layout.initialRect, window);
    // Unchanged sizes put every control back where it was.
    for (const LayoutRect& control : ControlRects(layout))
        EXPECT_EQ(control, rect(20, 40, 30, 45));
}

TEST_F(DialogSizingTest, EachAnchorCodeFollowsItsBase)
{
    // The client grows by 101 x 51 and the dividers move by 40 and 20.
    layout.clientWidth = 501;
    layout.clientHeight = 351;
    layout.verticalPosition = 190;
    layout.horizontalPosition = 120;
    const struct {
        int dx, dy;
    } shift[6] = {
        {0, 0},    // 0: client start
        {101, 51}, // 1: client end
        {50, 25},  // 2: middle, 200 -> 250 and 150 -> 175 (halves truncated)
        {40, 20},  // 3: the divider
        {20, 10},  // 4: middle of the first pane, 75 -> 95 and 50 -> 60
        {70, 35},  // 5: middle of the second pane, 275 -> 345 and 200 -> 235
    };
    std::vector<LayoutRect> controls = ControlRects(layout);
    ASSERT_EQ(controls.size(), 6u);
    for (int code = 0; code < 6; ++code)
        EXPECT_EQ(controls[static_cast<size_t>(code)],
                  rect(20 + shift[code].dx, 40 + shift[code].dy, 30 + shift[code].dx, 45 + shift[code].dy))
            << "code " << code;
}

TEST_F(DialogSizingTest, AControlBetweenFirstPaneMiddlesKeepsItsWidth)
{
    layout.verticalPosition = 250;
    LayoutRect control = ControlRects(layout)[4];
    EXPECT_EQ(control.width(), 10);
    EXPECT_EQ(control.left, 20 + 50);
}

TEST_F(DialogSizingTest, ShrinkingBelowTheFirstSizeSnapsBackOnTheMovedEdge)
{
    // The right edge dragged 60 pixels in: the window snaps back to the right.
    SizeCorrection right = ClampSizeAndDividers(layout, rect(100, 50, 440, 350), 340, 300);
    EXPECT_TRUE(right.windowChanged);
    EXPECT_EQ(right.window, window);
    EXPECT_EQ(right.cursorDx, 60);
    EXPECT_EQ(layout.clientWidth, 400);
    EXPECT_EQ(layout.currentRect, window);

    // The top edge dragged 30 pixels down: it goes back up, and the cursor with it.
    SizeCorrection top = ClampSizeAndDividers(layout, rect(100, 80, 500, 350), 400, 270);
    EXPECT_EQ(top.window, window);
    EXPECT_EQ(top.cursorDy, -30);
    EXPECT_EQ(top.cursorDx, 0);
    EXPECT_EQ(layout.clientHeight, 300);
    EXPECT_EQ(layout.horizontalPosition, 100);
}

TEST_F(DialogSizingTest, GrowingMovesTheDividerOnlyWithTheEdgeBeforeIt)
{
    // The left edge 50 pixels out: the left pane grows, the divider keeps its
    // place on the screen.
    SizeCorrection left = ClampSizeAndDividers(layout, rect(50, 50, 500, 350), 450, 300);
    EXPECT_FALSE(left.windowChanged);
    EXPECT_EQ(layout.verticalPosition, 200);
    EXPECT_EQ(layout.clientWidth, 450);

    // The right edge 70 pixels out: the right pane grows.
    ClampSizeAndDividers(layout, rect(50, 50, 570, 350), 520, 300);
    EXPECT_EQ(layout.verticalPosition, 200);

    // The right edge back in: the divider is pushed left to keep the right
    // pane at its smallest.
    ClampSizeAndDividers(layout, rect(50, 50, 450, 350), 400, 300);
    EXPECT_EQ(layout.verticalPosition, 150);
}

TEST_F(DialogSizingTest, ShrinkingAtTheLeftKeepsTheLeftPaneAtItsSmallest)
{
    ClampSizeAndDividers(layout, rect(0, 50, 600, 350), 600, 300);
    layout.verticalPosition = 300;
    // The left edge comes in by 80: the divider keeps its screen place ...
    ClampSizeAndDividers(layout, rect(80, 50, 600, 350), 520, 300);
    EXPECT_EQ(layout.verticalPosition, 220);
    // ... until the left pane reaches its smallest.
    ClampSizeAndDividers(layout, rect(180, 50, 600, 350), 420, 300);
    EXPECT_EQ(layout.verticalPosition, 150);
}

TEST_F(DialogSizingTest, ResetRestoresTheFirstSizeAndDividersAtTheCorner)
{
    ClampSizeAndDividers(layout, rect(30, 20, 600, 500), 570, 480);
    layout.verticalPosition = 333;
    layout.horizontalPosition = 222;
    EXPECT_EQ(ResetLayout(layout, rect(30, 20, 600, 500), 570, 480), rect(30, 20, 430, 320));
    EXPECT_EQ(layout.clientWidth, 400);
    EXPECT_EQ(layout.clientHeight, 300);
    EXPECT_EQ(layout.verticalPosition, 150);
    EXPECT_EQ(layout.horizontalPosition, 100);
    for (const LayoutRect& control : ControlRects(layout))
        EXPECT_EQ(control, rect(20, 40, 30, 45));

    // A corner off the screen comes back to 0.
    EXPECT_EQ(ResetLayout(layout, rect(-40, -10, 360, 290), 400, 300), rect(0, 0, 400, 300));
}

TEST_F(DialogSizingTest, ReopeningCentresTheStoredSizeOnTheFirstRectangle)
{
    ClampSizeAndDividers(layout, rect(100, 50, 600, 450), 500, 400);
    ReopenLayout(layout);
    EXPECT_EQ(layout.currentRect, rect(50, 0, 550, 400));
    EXPECT_EQ(layout.clientWidth, 500);
}

TEST_F(DialogSizingTest, DraggingADividerKeepsBothPanesAtLeastAtTheirFirstSize)
{
    // The window widened to 100..700; the vertical divider at 150 is grabbed
    // 2 pixels right of its position, on a screen whose largest tracking
    // edge is 900.
    ClampSizeAndDividers(layout, rect(100, 50, 700, 350), 600, 300);
    PaneDrag drag = BeginPaneDrag(layout, PaneOrientation::Vertical, 152, 0, 0, 900);
    EXPECT_EQ(drag.minToStart, 152);
    EXPECT_EQ(drag.minToEnd, 248);

    // Inside the limits the divider follows the cursor.
    PaneDragStep free = DragPane(drag, 300, 100, 700);
    EXPECT_FALSE(free.windowChanged);
    EXPECT_EQ(free.position, 198);

    // Too near the left edge: the edge moves with the cursor, the left pane
    // stays at its smallest.
    PaneDragStep left = DragPane(drag, 200, 100, 700);
    EXPECT_TRUE(left.windowChanged);
    EXPECT_EQ(left.windowStart, 48);
    EXPECT_EQ(left.cursor, 200);
    EXPECT_EQ(left.position, 150);
    ApplyPaneDrag(layout, drag, left, rect(48, 50, 700, 350));
    EXPECT_EQ(layout.clientWidth, 652);
    EXPECT_EQ(layout.verticalPosition, 150);

    // At screen coordinate 0 the edge stops and the cursor is held back.
    PaneDragStep held = DragPane(drag, 100, 48, 700);
    EXPECT_EQ(held.windowStart, 0);
    EXPECT_EQ(held.cursor, 152);
    EXPECT_EQ(held.position, 150);

    // Too near the right edge: that edge moves out, up to the tracking limit.
    PaneDragStep right = DragPane(drag, 600, 48, 700);
    EXPECT_EQ(right.windowEnd, 848);
    EXPECT_EQ(right.position, 550);
    PaneDragStep stopped = DragPane(drag, 700, 48, 848);
    EXPECT_EQ(stopped.windowEnd, 900);
    EXPECT_EQ(stopped.cursor, 652);
    EXPECT_EQ(stopped.position, 602);
}
