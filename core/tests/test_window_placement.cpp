/*
 * Checks the conversion between a stored WINDOWPLACEMENT record and the WindowGeometry the program
 * works with. GeometryOf reads position, size and show state from the record, and StoreGeometry
 * writes them back without disturbing the other fields. The remaining tests cover scaling a
 * record, the default size of child windows and moving a restored rectangle back into view.
 */
#include "core/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Builds a record whose normal rectangle is 600 wide (612 - 12) and 400 high (434 - 34). The
// minimised and maximised positions are not zero, so a round trip that lost them would differ from
// the original.
WINDOWPLACEMENT Placement(int32_t show, int32_t flags = 0)
{
    WINDOWPLACEMENT p;
    p.length = 44;
    p.flags = flags;
    p.showCommand = show;
    p.minPosition[0] = p.minPosition[1] = -1;
    p.maxPosition[0] = -8;
    p.maxPosition[1] = -30;
    p.normalLeft = 12;
    p.normalTop = 34;
    p.normalRight = 612;
    p.normalBottom = 434;
    return p;
}

TEST(WindowPlacement, ShowCommandsReadAsTheWindowsState)
{
    struct Case {
        int32_t show, flags;
        WindowShow expected;
        bool restoreMaximized;
    };
    // Several commands share a state: 0, 1 and 9 read as normal, 2, 6 and 7 as minimised. Flag 2
    // asks for a maximised window on restoring.
    const Case cases[] = {
        {1, 0, WindowShow::Normal, false},    {9, 0, WindowShow::Normal, false}, // restore
        {0, 0, WindowShow::Normal, false},    {3, 0, WindowShow::Maximized, false},
        {2, 0, WindowShow::Minimized, false}, {6, 0, WindowShow::Minimized, false},
        {7, 0, WindowShow::Minimized, false}, {2, 2, WindowShow::Minimized, true},
        {3, 2, WindowShow::Maximized, false}, // the flag counts only for a minimised window
    };
    for (const Case& c : cases) {
        const WindowGeometry g = GeometryOf(Placement(c.show, c.flags));
        EXPECT_EQ(g.show, c.expected) << c.show;
        EXPECT_EQ(g.restoreMaximized, c.restoreMaximized) << c.show << " " << c.flags;
        EXPECT_EQ(g, (WindowGeometry{12, 34, 600, 400, c.expected, c.restoreMaximized}));
    }
    EXPECT_FALSE(GeometryOf(WINDOWPLACEMENT{}).hasRectangle()) << "nothing stored";
    WINDOWPLACEMENT farApart{};
    // The width would be 998102182 + 1549234500 = 2547336682, which is more than a signed 32-bit
    // integer holds.
    farApart.normalLeft = -1549234500;
    farApart.normalRight = 998102182;
    farApart.normalTop = 0;
    farApart.normalBottom = 100;
    EXPECT_FALSE(GeometryOf(farApart).hasRectangle()) << "edges too far apart for a window";
    // Times 4 the edges are about -6.2 and 4.0 thousand million. Each is expected to stop at its
    // end of the 32-bit range instead of wrapping round.
    ScalePlacement(farApart, {4.0, 1.0});
    EXPECT_EQ(farApart.normalLeft, INT32_MIN);
    EXPECT_EQ(farApart.normalRight, INT32_MAX);
}

// What the program writes reads back to the same bytes: normal, maximised,
// minimised and minimised from maximised, with the words a window has no
// place for (positions, other flags) kept.
TEST(WindowPlacement, WrittenPlacementsComeBackUnchanged)
{
    for (const WINDOWPLACEMENT& written :
         {Placement(1), Placement(3), Placement(2), Placement(2, 2), Placement(1, 1), Placement(2, 3)}) {
        WINDOWPLACEMENT again = written;
        // Wipes just the fields StoreGeometry has to fill in: the command, flag 2 and the
        // rectangle. Equality afterwards shows that these were restored and that the rest, such as
        // flag 1, was left alone.
        again.showCommand = 0;
        again.flags &= ~2;
        again.normalLeft = again.normalTop = again.normalRight = again.normalBottom = 0;
        StoreGeometry(GeometryOf(written), again);
        EXPECT_EQ(again, written) << written.showCommand << " " << written.flags;
    }
    // A window read with a restore command writes what it is now.
    WINDOWPLACEMENT restored = Placement(9, 2);
    // The geometry is taken from the record before the same record is written. Command 9 reads as
    // normal, so 1 is stored and flag 2 is cleared.
    StoreGeometry(GeometryOf(restored), restored);
    EXPECT_EQ(restored.showCommand, 1);
    EXPECT_EQ(restored.flags, 0);
}

TEST(WindowPlacement, ScalingMovesTheNormalRectangleAndKeepsTheShowCommand)
{
    WINDOWPLACEMENT p = Placement(3);
    ScalePlacement(p, {2.0, 1.5});
    // Each axis has its own factor: 12 and 612 double to 24 and 1224, while 34 and 434 times 1.5
    // give 51 and 651.
    EXPECT_EQ((std::array<int32_t, 4>{p.normalLeft, p.normalTop, p.normalRight, p.normalBottom}),
              (std::array<int32_t, 4>{24, 51, 1224, 651}));
    EXPECT_EQ(p.showCommand, 3);
    WINDOWPLACEMENT same = Placement(2, 2);
    ScalePlacement(same, {1.0, 1.0});
    EXPECT_EQ(same, Placement(2, 2));
}

TEST(WindowPlacement, NewInformationAndProgramWindowsTakeHalfTheClientAreaWithinBounds)
{
    // Half the area is held between 300 by 200 and 600 by 400, but never exceeds the area itself.
    // A width of 400 gives 200, raised to 300; a width of 250 stays 250, and -5 gives 0.
    struct Case {
        int32_t w, h, width, height;
    } cases[] = {
        {1000, 700, 500, 350}, {400, 300, 300, 200}, {2000, 1200, 600, 400}, {250, 150, 250, 150}, {-5, 0, 0, 0}};
    for (const Case& c : cases) {
        const ChildWindowSize size = DefaultChildWindowSize(c.w, c.h);
        EXPECT_EQ(size.width, c.width) << c.w;
        EXPECT_EQ(size.height, c.height) << c.h;
    }
}

// Rectangles restored into an area of 1000 by 700 pixels.
TEST(WindowPlacement, ARestoredRectangleOutOfSightIsMovedIntoTheArea)
{
    // Rectangles are given as left, top, width and height. The size is cut to the area first; if
    // the cut rectangle still overlaps the area it keeps its position, otherwise it moves to the
    // nearest edge. A left of 1000 with width 400 becomes 1000 - 400 = 600.
    struct Case {
        const char* what;
        WindowGeometry stored, shown;
    } cases[] = {
        {"inside", {30, 40, 400, 300}, {30, 40, 400, 300}},
        {"partly out: one pixel still shows", {999, -299, 400, 300}, {999, -299, 400, 300}},
        {"beyond the right edge", {1000, 40, 400, 300}, {600, 40, 400, 300}},
        {"beyond the bottom edge", {30, 5000, 400, 300}, {30, 400, 400, 300}},
        {"left of and above the area", {-900, -700, 400, 300}, {0, 0, 400, 300}},
        {"wider and taller than the area", {3000, 3000, 1500, 900}, {0, 0, 1000, 700}},
        {"larger than the area and still showing", {100, 50, 1500, 900}, {100, 50, 1000, 700}},
        {"millions of pixels around the area", {-278140828, -64354826, 463182749, 704037777}, {0, 0, 1000, 700}},
        {"far edge past the 32-bit range", {INT32_MAX - 10, 0, 400, 300}, {600, 0, 400, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptInsideArea(c.stored, 1000, 700), c.shown) << c.what;

    // The show state rides along; no rectangle or no area size moves nothing.
    const WindowGeometry maximized{2000, 40, 400, 300, WindowShow::Maximized, false};
    EXPECT_EQ(KeptInsideArea(maximized, 1000, 700), (WindowGeometry{600, 40, 400, 300, WindowShow::Maximized, false}));
    EXPECT_EQ(KeptInsideArea(WindowGeometry{5000, 0, 0, 0}, 1000, 700), (WindowGeometry{5000, 0, 0, 0}));
    EXPECT_EQ(KeptInsideArea(maximized, 0, 0), maximized);
}

} // namespace
