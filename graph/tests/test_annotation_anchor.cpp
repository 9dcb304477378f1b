#include "graph/AnnotationAnchor.h"
#include "graph/testing/TestAnchorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

AnchorGeometry Geometry()
{
    return TestAnchorGeometry();
}

// The same plot with a log10 |y| axis from 0.01 to 10.
AnchorGeometry LogGeometry()
{
    AnchorGeometry g = Geometry();
    g.logY = true;
    g.logYMin = -2;
    g.logYMax = 1;
    g.yMin = 0.01;
    g.yMax = 10;
    return g;
}

TEST(AnnotationAnchor, MeasuresEveryReferenceType)
{
    struct Case {
        int32_t type;
        double valueIn;
        int xOffset; // a box at left 100, width 40
        double xValue;
        int yOffset; // a box at top 100, height 30
        double yValue;
    };
    const Case cases[] = {
        {anchor::kWindowStart, 0, 100, 0, 100, 0},
        {anchor::kWindowEnd, 0, 140 - 600, 0, 130 - 400, 0},
        {anchor::kPlotLow, 0, 100 - 60, 0, 130 - 340, 0},
        {anchor::kPlotHigh, 0, 140 - 560, 0, 100 - 40, 0},
        {anchor::kPlotCentre, 0, 100 - 310, 0, 100 - 190, 0},
        {anchor::kValueLine, 2, 100 - 160, 2, 100 - 140, 2}, // the value stays
        {anchor::kStartAt, 0, 0, 0.8, 0, 2.4},
        {anchor::kEndAt, 0, 0, 1.6, 0, 2.1},
        {anchor::kCentreAt, 0, 0, 1.2, 0, 2.25},
        {9, 5, 0, 5, 0, 5}, // no such type
    };
    const AnchorGeometry g = Geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        double x = c.valueIn;
        double y = c.valueIn;
        EXPECT_EQ(PixelToAnchorX(g, 100, 40, c.type, x), c.xOffset);
        EXPECT_DOUBLE_EQ(x, c.xValue);
        EXPECT_EQ(PixelToAnchorY(g, 100, 30, c.type, y), c.yOffset);
        EXPECT_DOUBLE_EQ(y, c.yValue);
    }
}

TEST(AnnotationAnchor, LogAxisKeepsTheSignAndHasNoPixelForZero)
{
    const AnchorGeometry g = LogGeometry();
    double value = -5;
    EXPECT_EQ(PixelToAnchorY(g, 100, 30, anchor::kStartAt, value), 0);
    EXPECT_NEAR(value, -std::pow(10.0, 0.4), 1e-12);
    value = 0; // no sign to keep: unchanged
    PixelToAnchorY(g, 100, 30, anchor::kStartAt, value);
    EXPECT_EQ(value, 0);
    value = 10; // log 1: the plot's top, pixel 40
    EXPECT_EQ(PixelToAnchorY(g, 100, 30, anchor::kValueLine, value), 60);
    value = 0;
    EXPECT_EQ(PixelToAnchorY(g, 100, 30, anchor::kValueLine, value), -(1080 + 30000));
}

TEST(AnnotationAnchor, DistanceToAValueLineIsClampedToTheCoordinateLimits)
{
    const AnchorGeometry g = Geometry();
    double value = 0; // pixel 60
    EXPECT_EQ(PixelToAnchorX(g, 100000, 40, anchor::kValueLine, value), 1920 + 30000);
    EXPECT_EQ(PixelToAnchorX(g, -100000, 40, anchor::kValueLine, value), -(1920 + 30000));
    EXPECT_EQ(PixelToAnchorY(g, 100000, 30, anchor::kValueLine, value), 1080 + 30000);
}

TEST(AnnotationAnchor, PlacementFollowsTheMarginsAndHidesValuesOutsideTheAxes)
{
    AnchorGeometry g = Geometry();
    const PixelRect client{0, 0, 600, 400};
    const PixelRect box{70, 100, 110, 130};
    const AnchorAxis plotLeft{anchor::kPlotLow, 10, 0};
    const AnchorAxis top{anchor::kWindowStart, 100, 0};
    EXPECT_EQ(PlaceAnnotation(g, client, box, plotLeft, top).left, 70);
    g.plot.left += 30; // the left margin grows
    const AnnotationPlace moved = PlaceAnnotation(g, client, box, plotLeft, top);
    EXPECT_TRUE(moved.visible);
    EXPECT_EQ(moved.left, 100);
    EXPECT_EQ(moved.top, 100);

    struct Case {
        AnchorAxis x;
        AnchorAxis y;
        bool logY;
        bool visible;
        int left;
        int top;
    };
    const Case cases[] = {
        {{anchor::kStartAt, 0, 12}, top, false, false, 0, 0}, // X beyond the axis
        {{anchor::kStartAt, 0, 2}, top, false, true, 160, 100},
        {{anchor::kCentreAt, 0, 2}, {anchor::kEndAt, 0, 1}, false, true, 140, 210},
        {{anchor::kValueLine, -5, 2}, {anchor::kPlotLow, -10, 0}, false, true, 155, 300},
        {{anchor::kWindowEnd, -10, 0}, {anchor::kWindowEnd, -10, 0}, false, true, 550, 360},
        {{anchor::kPlotHigh, 0, 0}, {anchor::kPlotHigh, 5, 0}, false, true, 520, 45},
        {{anchor::kPlotCentre, 0, 0}, {anchor::kPlotCentre, 0, 0}, false, true, 310, 190},
        {plotLeft, {anchor::kStartAt, 0, 0}, true, false, 0, 0},    // Y = 0 on the log axis
        {plotLeft, {anchor::kValueLine, 0, 5}, true, true, 70, 70}, // log 5 = 0.699: pixel 70
    };
    g = Geometry();
    for (const Case& c : cases) {
        const AnnotationPlace p = PlaceAnnotation(c.logY ? LogGeometry() : g, client, box, c.x, c.y);
        EXPECT_EQ(p.visible, c.visible);
        if (c.visible && p.visible) {
            EXPECT_EQ(p.left, c.left);
            EXPECT_EQ(p.top, c.top);
        }
    }
}

TEST(AnnotationAnchor, ResizeKeepsTheRelationToTheReference)
{
    const AnchorGeometry g = Geometry();
    struct Case {
        AnchorAxis anchor;
        int left;
        int expected; // the left edge after the width went from 40 to 80
        int reference;
    };
    const Case cases[] = {
        // Straddling the centre line (310) half and half: it stays so.
        {{anchor::kPlotCentre, -20, 0}, 290, 270, 310},
        // Wholly left of the window's right edge: its right edge stays.
        {{anchor::kWindowEnd, -60, 0}, 500, 460, 600},
        // Right of its reference: the left edge stays.
        {{anchor::kWindowStart, 100, 0}, 100, 100, 0},
        // Wholly left of the line X = 8 (pixel 460): its right edge stays.
        {{anchor::kValueLine, -100, 8}, 360, 320, 460},
        // A line far off the screen is taken at the coordinate limit.
        {{anchor::kValueLine, -100, 1e300}, 360, 31780, 1920 + 30000},
    };
    for (const Case& c : cases) {
        int left = c.left;
        int reference = -1;
        PlaceAnnotationX(g, left, reference, ResizeX(80, 30, 40, 30, true), c.anchor);
        EXPECT_EQ(left, c.expected);
        EXPECT_EQ(reference, c.reference);
    }
    // A value anchor takes the value's pixel and leaves the reference alone.
    int left = 0;
    int reference = -1;
    PlaceAnnotationX(g, left, reference, ResizeX(80, 30, 40, 30, true), {anchor::kEndAt, 0, 2});
    EXPECT_EQ(left, 160 - 80);
    EXPECT_EQ(reference, -1);
    // A value line outside the Y axis keeps the last reference line.
    int top = 10;
    reference = 77;
    PlaceAnnotationY(g, top, reference, ResizeY(40, 30, 40, 30, true), {anchor::kValueLine, 5, 9});
    EXPECT_EQ(reference, 77);
}

} // namespace
