// Window > Cascade: the places of the windows, which wrap back to the top left
// corner before any window would leave the area.
#include "frame/CascadeLayout.h"

#include <gtest/gtest.h>

using frame::CascadePlace;
using frame::CascadePlaces;

TEST(CascadeLayout, ManyWindowsWrapAndStayInsideTheArea)
{
    const int width = 1600, height = 900, step = 30;
    const std::vector<CascadePlace> places = CascadePlaces(width, height, 40, step);
    ASSERT_EQ(places.size(), 40u);
    // 900 / 90 = 10 steps: positions 0 .. 300, then back to 0.
    EXPECT_EQ(places[0].left, 0);
    EXPECT_EQ(places[1].top, step);
    EXPECT_EQ(places[10].left, 10 * step);
    EXPECT_EQ(places[11].left, 0);
    EXPECT_EQ(places[11].top, 0);
    for (const CascadePlace& place : places) {
        EXPECT_LE(place.left + place.width, width);
        EXPECT_LE(place.top + place.height, height);
        EXPECT_EQ(place.width, width - 10 * step);
        EXPECT_EQ(place.height, height - 10 * step);
    }
}

TEST(CascadeLayout, ATinyOrEmptyAreaStillGivesUsablePlaces)
{
    EXPECT_TRUE(CascadePlaces(800, 600, 0, 25).empty());
    EXPECT_TRUE(CascadePlaces(0, 0, 3, 25).empty());
    // Lower than three steps: every window at the corner, filling the area.
    for (const CascadePlace& place : CascadePlaces(300, 50, 3, 25)) {
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.width, 300);
        EXPECT_EQ(place.height, 50);
    }
}

TEST(CascadeLayout, ACopyLiesAStepFurtherAndInsideTheArea)
{
    const struct {
        CascadePlace from;
        int left, top;
    } cases[] = {
        {{0, 0, 600, 400}, 24, 24},       {{24, 48, 600, 400}, 48, 72},
        {{380, 100, 600, 400}, 0, 124},   // the right edge would pass 1000
        {{100, 176, 600, 400}, 124, 200}, // ends at 724 and 600: inside
        {{100, 210, 600, 400}, 124, 0},   // the bottom edge would pass 600
        {{500, 300, 600, 400}, 0, 0},     // both
        {{0, 0, 1200, 800}, 0, 0},        // larger than the area: at the corner
    };
    for (const auto& c : cases) {
        const CascadePlace next = frame::NextCascadePlace(c.from, 1000, 600, 24);
        EXPECT_EQ(next.left, c.left) << c.from.left << "," << c.from.top;
        EXPECT_EQ(next.top, c.top) << c.from.left << "," << c.from.top;
        EXPECT_EQ(next.width, c.from.width);
        EXPECT_EQ(next.height, c.from.height);
    }
}

TEST(CascadeLayout, MinimisedWindowsFillRowsUpwardsFromTheBottom)
{
    using frame::HeightAboveMinimizedRows;
    using frame::MinimizedRowPlaces;
    const std::vector<CascadePlace> places = MinimizedRowPlaces(500, 600, 200, 30, 5);
    ASSERT_EQ(places.size(), 5u);
    const int expected[][2] = {{0, 570}, {200, 570}, {0, 540}, {200, 540}, {0, 510}};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].left, expected[i][0]) << i;
        EXPECT_EQ(places[i].top, expected[i][1]) << i;
    }
    EXPECT_EQ(HeightAboveMinimizedRows(places, 600), 510);
    EXPECT_EQ(HeightAboveMinimizedRows({}, 600), 600);
    // Rows that would fill the whole area leave it to the arranged windows.
    EXPECT_EQ(HeightAboveMinimizedRows(MinimizedRowPlaces(200, 60, 200, 30, 3), 60), 60);
}
