/*
 * Applies stored placement records to MDI sub-windows and checks what the windows show and what is
 * read back from them. A test gets a shown sub-window and its keeper from AddWindow, hands the
 * keeper a record built by Placement, and compares the result of Capture with the record it
 * expects. Between the two steps a test may move or maximise the window, so that Capture has to
 * follow the window.
 */
#include "frame/ui/MdiPlacement.h"

#include "core/WindowPlacement.h"
#include "frame/testing/TestApplication.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// Takes a size but stores edges: left 30 with width 400 gives normalRight 430.
WINDOWPLACEMENT Placement(int32_t show, int32_t flags, int32_t left, int32_t top, int32_t width, int32_t height)
{
    WINDOWPLACEMENT p;
    p.length = 44;
    p.flags = flags;
    p.showCommand = show;
    // These corner values are the same in each record, and since records are compared whole,
    // Capture has to return them too.
    p.minPosition[0] = p.minPosition[1] = -1;
    p.maxPosition[0] = p.maxPosition[1] = -4;
    p.normalLeft = left;
    p.normalTop = top;
    p.normalRight = left + width;
    p.normalBottom = top + height;
    return p;
}

class MdiPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        // Large enough for the rectangles of the first two tests, which end at 470 across and 370
        // down at most, so none is pulled inside.
        area.resize(1000, 700);
        area.show();
    }
    // A shown sub-window with its placement keeper.
    std::pair<QMdiSubWindow*, frame::MdiPlacement*> AddWindow()
    {
        QMdiSubWindow* window = area.addSubWindow(new QLabel("view"));
        window->show();
        return {window, new frame::MdiPlacement(*window)};
    }

    QMdiArea area;
};

TEST_F(MdiPlacementTest, AnAppliedPlacementIsCapturedByteForByte)
{
    // The last two cases differ in flag 2, which has to come back although both windows are simply
    // minimised.
    const WINDOWPLACEMENT cases[] = {
        Placement(1, 0, 30, 40, 400, 300), // normal
        Placement(3, 0, 50, 60, 420, 280), // maximised: the normal rectangle is kept
        Placement(2, 0, 70, 80, 380, 260), // minimised
        Placement(2, 2, 90, 20, 360, 240), // minimised from maximised
    };
    for (const WINDOWPLACEMENT& stored : cases) {
        auto [window, placement] = AddWindow();
        placement->Apply(stored);
        const WindowGeometry shown = GeometryOf(stored);
        EXPECT_EQ(window->isMaximized(), shown.show == WindowShow::Maximized);
        EXPECT_EQ(window->isMinimized(), shown.show == WindowShow::Minimized);
        EXPECT_EQ(placement->Capture(), stored) << "show command " << stored.showCommand;
        // By default QMdiArea maximises the next sub-window activated after a maximised one, so
        // each case removes its window.
        delete window;
    }
}

TEST_F(MdiPlacementTest, TheNormalRectangleFollowsTheWindowUntilItIsMaximised)
{
    auto [window, placement] = AddWindow();
    placement->Apply(Placement(1, 0, 10, 10, 300, 200));
    // Moved after Apply, so the rectangle captured below has to come from the window and not from
    // the stored record.
    window->setGeometry(100, 120, 350, 250); // the user moves and sizes it
    window->showMaximized();
    EXPECT_EQ(placement->Capture(), Placement(3, 0, 100, 120, 350, 250));
    window->showNormal();
    EXPECT_EQ(window->geometry(), QRect(100, 120, 350, 250));
    EXPECT_EQ(placement->Capture(), Placement(1, 0, 100, 120, 350, 250));

    // A window never placed from a file writes a full image of itself.
    auto [fresh, freshPlacement] = AddWindow();
    // No Apply came before, so Capture has to fill in the length of 44 by itself.
    fresh->setGeometry(5, 6, 200, 100);
    const WINDOWPLACEMENT captured = freshPlacement->Capture();
    EXPECT_EQ(captured.length, 44);
    EXPECT_EQ(GeometryOf(captured), (WindowGeometry{5, 6, 200, 100, WindowShow::Normal, false}));
}

TEST_F(MdiPlacementTest, AWindowStoredOutOfSightComesUpInsideTheArea)
{
    const QSize visible = area.viewport()->size();
    auto [window, placement] = AddWindow();
    // The size is kept and the window moved back until its right and bottom edges touch those of
    // the viewport.
    placement->Apply(Placement(1, 0, visible.width() + 500, visible.height() + 800, 300, 200));
    EXPECT_EQ(window->geometry(), QRect(visible.width() - 300, visible.height() - 200, 300, 200));

    // Maximised: the normal rectangle it comes back to is inside as well.
    auto [maximized, maximizedPlacement] = AddWindow();
    // Only the left edge is out of sight: -4000 becomes 0, while top 20 already fits and stays.
    maximizedPlacement->Apply(Placement(3, 0, -4000, 20, 300, 200));
    maximized->showNormal();
    EXPECT_EQ(maximized->geometry(), QRect(0, 20, 300, 200));
}

} // namespace
