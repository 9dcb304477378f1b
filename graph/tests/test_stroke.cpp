/*
 * Checks how a stroke is walked into move and line steps, how its exact points become device
 * pixels, and where the outline points of plot symbols lie. The stroke tests build a CStroke with
 * strokeThrough, adjust its arrays where needed and let TraceLine or TraceThinLine drive a
 * RecordingSink, whose text steps are compared in order. ConvertToDevice is tested separately, by
 * reading back the pixel arrays it fills from the exact ones. The symbol tests need no stroke: the
 * distances TriangleDistancesFor computes are of the kind SymbolOutlineAt takes as its last
 * argument.
 */
#include "graph/Stroke.h"
#include "graph/SymbolGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines longer than 200 pixels whose width to height ratio lies between 0.1 and 0.7 are split. The
// length is the sum of both extents, so (300, 1000) counts as 1300.
const ThinLineSplit kSplit{200, 0.1, 0.7};

// Writes the walk as text: "M x,y" for a move, "L x,y" for a line.
class RecordingSink : public LineSink {
public:
    void MoveTo(PixelPoint p) override { steps.push_back("M " + text(p)); }
    void LineTo(PixelPoint p) override { steps.push_back("L " + text(p)); }
    int lines() const
    {
        return static_cast<int>(
            std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s[0] == 'L'; }));
    }

    std::vector<std::string> steps;

private:
    static std::string text(PixelPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};

// A stroke through `points`, every point drawn, built for a 1000 x 1000 client.
CStroke strokeThrough(const std::vector<PixelPoint>& points)
{
    CStroke stroke;
    stroke.m_lineShown = 1;
    stroke.m_clientRect = {0, 0, 1000, 1000};
    // Resize has to come first, as the loop writes the arrays by index. Pixel and exact points get
    // the same values, so a stroke can be traced without a conversion, and the client rectangle is
    // the size later conversions scale from.
    stroke.Resize(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        stroke.m_points[i] = points[i];
        stroke.m_exactPoints[i] = {static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
        stroke.m_visible[i] = 1;
    }
    return stroke;
}

// The inner points are the length divided by 200, rounded down: 1300 gives 6 and 330 gives 1. The
// signs of the extents play no part, as the row with negative coordinates shows.
TEST(StrokeThinLine, OnlyLongSlantedLinesAreDrawnInPieces)
{
    struct Case {
        PixelPoint to;
        int lines; // lines drawn from (0, 0), the one to the first point included
    } cases[] = {
        {{300, 1000}, 1 + 7},   // ratio 0.3, 1300 pixels: 6 inner points, 7 pieces
        {{-300, -1000}, 1 + 7}, // the same the other way round
        {{1000, 300}, 1 + 1},   // ratio 3.33: whole
        {{0, 1000}, 1 + 1},     // vertical: whole
        {{1000, 0}, 1 + 1},     // horizontal: whole
        {{50, 100}, 1 + 1},     // short: whole
        {{10, 100}, 1 + 1},     // ratio 0.1 is not inside the open range
        {{70, 100}, 1 + 1},     // nor is 0.7
        {{65, 100}, 1 + 1},     // inside the range but not longer than 200 pixels
        {{130, 200}, 1 + 2},    // 330 pixels: one inner point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        RecordingSink sink;
        strokeThrough({{0, 0}, c.to}).TraceThinLine(sink, kSplit);
        EXPECT_EQ(sink.lines(), c.lines);
        // However the line is split, its last step must land exactly on the given end point.
        EXPECT_EQ(sink.steps.back(), "L " + std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    }
}

TEST(StrokeThinLine, PiecesLieEvenlyOnTheLine)
{
    RecordingSink sink;
    strokeThrough({{0, 0}, {300, 1000}}).TraceThinLine(sink, kSplit);
    // Seven pieces advance by 300/7 = 42.86 and 1000/7 = 142.86. Each point is rounded from the
    // exact position: the fourth is 171.43 and gives 171, where adding up rounded steps of 43
    // would give 172.
    const std::vector<std::string> expected = {"M 0,0",     "L 0,0",     "L 43,143",  "L 86,286",  "L 129,429",
                                               "L 171,571", "L 214,714", "L 257,857", "L 300,1000"};
    EXPECT_EQ(sink.steps, expected);
}

TEST(StrokeLine, APointOutsideTheDrawableAreaBreaksTheLine)
{
    CStroke stroke = strokeThrough({{10, 10}, {500, 20}, {30, 30}});
    stroke.m_visible[1] = 0;
    // Exit and re-entry are stored under the index of the hidden point. The line runs to the exit,
    // the pen moves to the re-entry, and the hidden point (500, 20) itself never reaches the sink.
    stroke.m_exits[1] = {100, 12};
    stroke.m_reentries[1] = {90, 28};
    RecordingSink sink;
    stroke.TraceLine(sink);
    const std::vector<std::string> expected = {"M 10,10", "L 10,10", "L 100,12", "M 90,28", "L 30,30"};
    EXPECT_EQ(sink.steps, expected);

    RecordingSink thin;
    stroke.TraceThinLine(thin, kSplit);
    EXPECT_EQ(thin.steps, expected);
}

TEST(StrokeLine, AHiddenLineIsNotWalked)
{
    CStroke stroke = strokeThrough({{0, 0}, {300, 1000}});
    // The slanted line would be split if it were shown. Hidden, it must not yield even the opening
    // move in either walk.
    stroke.m_lineShown = 0;
    RecordingSink sink;
    stroke.TraceLine(sink);
    stroke.TraceThinLine(sink, kSplit);
    EXPECT_TRUE(sink.steps.empty());
}

TEST(StrokeLine, DevicePointsFollowTheClientSizeWithinTheClamp)
{
    CStroke stroke = strokeThrough({{100, 200}, {999, 999}});
    stroke.m_exactPoints[1] = {1e9, -1e9};
    stroke.m_visible[1] = 0;
    stroke.m_exactExits[1] = {250.25, 500};
    stroke.m_exactReentries[1] = {0.5, 1};
    // The client goes from 1000 x 1000 to 500 x 2000, so x is halved and y doubled: (100, 200)
    // becomes (50, 400). The far point is clamped to 30800, which is 30000 plus the screen width
    // of 800, and to -30000 below.
    stroke.ConvertToDevice(500, 2000, PixelClampForScreen(800, 600));
    EXPECT_EQ(stroke.m_points[0], (PixelPoint{50, 400}));
    EXPECT_EQ(stroke.m_points[1], (PixelPoint{30800, -30000}));
    EXPECT_EQ(stroke.m_exits[1], (PixelPoint{125, 1000}));
    EXPECT_EQ(stroke.m_reentries[1], (PixelPoint{0, 2})); // 0.25 rounds to 0
}

TEST(StrokeLine, DevicePointsAreConvertedAgainAfterARebuildOrANewSize)
{
    CStroke stroke = strokeThrough({{100, 200}, {300, 400}});
    const PixelClamp clamp = PixelClampForScreen(800, 600);
    stroke.ConvertToDevice(1000, 1000, clamp);
    // The count stays 2 and the next conversion uses the same size, so Resize alone must mark the
    // pixels as outdated. Otherwise the point would stay at (100, 200).
    stroke.Resize(2); // a rebuild writes new points
    stroke.m_exactPoints[0] = {10, 20};
    stroke.ConvertToDevice(1000, 1000, clamp);
    EXPECT_EQ(stroke.m_points[0], (PixelPoint{10, 20}));
    stroke.ConvertToDevice(500, 1000, clamp);
    EXPECT_EQ(stroke.m_points[0], (PixelPoint{5, 20}));
}

// The numbers fit an equilateral triangle with a side of twice the half size, centred on its
// centroid. For 9 the height 15.59 rounds to 16, the apex lies two thirds of it away, 10.39 or 10,
// and the base takes the remaining 6.
TEST(SymbolGeometry, TrianglesAreCentredByTheirApexAndBaseDistances)
{
    struct Case {
        int halfSize, apex, base;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 2}, {4, 5, 2}, {5, 6, 3}, {9, 10, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfSize);
        TriangleDistances up = TriangleDistancesFor(SymbolTriangleUp, c.halfSize);
        EXPECT_EQ(up.apex, c.apex);
        EXPECT_EQ(up.base, c.base);
        TriangleDistances down = TriangleDistancesFor(SymbolTriangleDown, c.halfSize);
        EXPECT_EQ(down.apex, c.apex);
        EXPECT_EQ(down.base, c.base);
    }
    // Shapes other than triangles have no such distances; the square gets zeros.
    TriangleDistances square = TriangleDistancesFor(SymbolSquare, 4);
    EXPECT_EQ(square.apex, 0);
    EXPECT_EQ(square.base, 0);
}

TEST(SymbolGeometry, OutlinesOfTheSixShapes)
{
    const TriangleDistances d{5, 2};
    SymbolOutline square = SymbolOutlineAt(10, 20, SymbolSquare, 4, 1, {});
    EXPECT_EQ(square.kind, SymbolOutline::Box);
    // The right and bottom edges are one past the last pixel: 10 - 4 = 6 on the left, but 10 + 4 +
    // 1 = 15 on the right.
    EXPECT_EQ(square.box, (PixelRect{6, 16, 15, 25}));
    EXPECT_EQ(SymbolOutlineAt(10, 20, SymbolCircle, 4, 1, {}).kind, SymbolOutline::Ellipse);

    SymbolOutline up = SymbolOutlineAt(10, 20, SymbolTriangleUp, 4, 1, d);
    ASSERT_EQ(up.pointCount, 3);
    // The apex is 5 above the centre, 20 - 5 = 15, and the base 2 below it, at 22. The triangle
    // pointing down mirrors this to 25 and 18.
    EXPECT_EQ(up.points[0], (PixelPoint{10, 15}));
    EXPECT_EQ(up.points[1], (PixelPoint{6, 22}));
    EXPECT_EQ(up.points[2], (PixelPoint{14, 22}));
    SymbolOutline down = SymbolOutlineAt(10, 20, SymbolTriangleDown, 4, 1, d);
    EXPECT_EQ(down.points[0], (PixelPoint{10, 25}));
    EXPECT_EQ(down.points[1], (PixelPoint{6, 18}));
    SymbolOutline diamond = SymbolOutlineAt(10, 20, SymbolDiamond, 4, 1, {});
    ASSERT_EQ(diamond.pointCount, 4);
    EXPECT_EQ(diamond.points[0], (PixelPoint{10, 16}));
    EXPECT_EQ(diamond.points[3], (PixelPoint{14, 20}));

    // A thin cross reaches one pixel further than one with a wide edge.
    SymbolOutline thin = SymbolOutlineAt(10, 20, SymbolCross, 4, 1, {});
    SymbolOutline wide = SymbolOutlineAt(10, 20, SymbolCross, 4, 2, {});
    // With half size 4, an edge width of 1 puts points 1 and 3 five pixels from the centre in x
    // and y; a width of 2 leaves them at four.
    EXPECT_EQ(thin.points[1], (PixelPoint{15, 25}));
    EXPECT_EQ(thin.points[3], (PixelPoint{5, 25}));
    EXPECT_EQ(wide.points[1], (PixelPoint{14, 24}));
    EXPECT_EQ(wide.points[3], (PixelPoint{6, 24}));
}

} // namespace
