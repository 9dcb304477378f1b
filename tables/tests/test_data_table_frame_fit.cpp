/*
 * Checks the size a table's frame takes to show its grid. Each case changes a few fields of one
 * base input and compares the whole result, so fields left alone are shown not to disturb the
 * outcome. Growth is judged for each side on its own and limited by the user's size.
 */
#include "tables/DataTableFrameFit.h"

#include <gtest/gtest.h>

using namespace tables;

TEST(DataTableFrameFit, GrowsToTheContentsWithinTheUsersSizeAndNeverShrinks)
{
    struct Case {
        const char* what;
        FrameFitInput in;
        FrameFitResult out;
    };
    // Grid 600 x 300 of 6 columns (5 pixels more), 40 x 30 around it.
    const FrameFitInput base{true, 600, 300, 6, 40, 30, 2000, 2000, 300, 150, false};
    // Works on a copy, so the cases stay independent of each other.
    auto with = [&](auto change) {
        FrameFitInput in = base;
        change(in);
        return in;
    };
    // The base needs 600 + 5 + 40 = 645 by 300 + 30 = 330.
    const std::vector<Case> cases = {
        {"grows to the contents", base, {true, 645, 330}},
        {"capped at the user's size", with([](FrameFitInput& in) { in.userWidth = 500; }), {true, 500, 330}},
        {"a smaller table keeps the frame",
         with([](FrameFitInput& in) { in.frameWidth = 900, in.frameHeight = 900; }),
         {false, 900, 900}},
        {"only the short side grows", with([](FrameFitInput& in) { in.frameWidth = 900; }), {true, 900, 330}},
        {"no grid: the frame alone", with([](FrameFitInput& in) { in.hasGrid = false; }), {false, 300, 150}},
        {"first fit is at least 400 x 200",
         with([](FrameFitInput& in) {
             in.hasGrid = false, in.firstFit = true, in.frameWidth = 100, in.frameHeight = 50;
         }),
         {true, 400, 200}},
    };
    for (const Case& test : cases) {
        const FrameFitResult r = FitFrame(test.in);
        // Without growth the result must still carry the present frame size.
        EXPECT_EQ(r.grow, test.out.grow) << test.what;
        EXPECT_EQ(r.width, test.out.width) << test.what;
        EXPECT_EQ(r.height, test.out.height) << test.what;
    }
    EXPECT_EQ(ExtraFrameSize(15, 420, 400), 55);
}
