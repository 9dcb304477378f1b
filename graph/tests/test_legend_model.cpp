#include "graph/LegendModel.h"

#include "graph/GraphViewState.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

CURVEFORMAT Format(int legend, int line, int symbols, int size = 0)
{
    CURVEFORMAT f;
    f.legend = legend;
    f.line = line;
    f.symbols = symbols;
    f.size = size;
    return f;
}

// Two model functions (4 and 1), two XTDATA curves, two formulas and a free
// curve shown in the order free curve, formula 0, formula 1.
struct LegendGraph {
    GraphViewState graph;
    FakeModelData model;
    frame::FormatTables tables;

    LegendGraph()
    {
        model.timeFunctionNames = {"f0", "f1", "f2", "f3", "f4"};
        graph.m_isTimeGraph = 1;
        CurveSet& curves = graph.m_curves;
        testcurves::ShowModelFunctions(curves, {4, 1});
        SetModelFormats(Format(1, 1, 0));
        curves.modelFunction(1).format = Format(0, 1, 1); // legend flag off
        testcurves::AddModelCurves(curves, 2);
        SetFixedText(curves.modelCurve(1).curve.name, "f2 (x = 1)");
        SetModelCurveFormats(Format(1, 0, 0), Format(1, 0, 1)); // the first shows nothing
        // The free curve first: it is drawn before the two formulas.
        FreeCurve measured;
        measured.name = "measured";
        curves.AppendFreeCurve(measured, true);
        testcurves::AddFormulas(curves, 2, Format(1, 1, 0));
        curves.formula(0).eqData.name = "g";
        curves.formula(1).eqData.name = "h";
        curves.formula(1).code.abortState = -1;
        curves.freeCurve(0).format = Format(1, 0, 1, 8);
        for (int i = 0; i < 9; ++i)
            tables.markerSizes.Append(i + 1, "");
        for (int i = 0; i < 4; ++i)
            tables.outlineWidths.Append(i + 1, "");
        for (int i = 0; i < 10; ++i)
            tables.lineWidths.Append(i + 1, "");
    }

    void SetModelFormats(const CURVEFORMAT& format)
    {
        for (int32_t f = 0; f < 5; ++f)
            graph.m_curves.modelFunction(f).format = format;
    }
    void SetModelCurveFormats(const CURVEFORMAT& first, const CURVEFORMAT& second)
    {
        graph.m_curves.modelCurve(0).format = first;
        graph.m_curves.modelCurve(1).format = second;
    }
};

TEST(LegendModel, RowsListTheShownCurvesInLegendOrder)
{
    LegendGraph g;
    struct Expected {
        int32_t stroke;
        const char* plain;
        const char* withIds;
    };
    const Expected expected[] = {
        {0, "f4", "FT5:  f4"},
        {3, "f2 (x = 1)", "FTX2:  f2 (x = 1)"},
        {6, "measured", "FC1:  measured"}, // selection numbers follow the curve codes
        {4, "g", "F1:  g"},
    };
    for (int ids = 0; ids < 2; ++ids) {
        g.graph.m_showCurveIdsInLegend = ids;
        const std::vector<LegendRow> rows = BuildLegendRows(g.graph, g.model, g.tables);
        ASSERT_EQ(rows.size(), std::size(expected));
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].stroke, expected[i].stroke);
            EXPECT_EQ(rows[i].text, ids ? expected[i].withIds : expected[i].plain);
        }
    }
    EXPECT_TRUE(HasLegendEntries(g.graph));
    const std::vector<LegendRow> rows = BuildLegendRows(g.graph, g.model, g.tables);
    EXPECT_EQ(LegendRowOf(rows, 6), 2);
    EXPECT_EQ(LegendRowOf(rows, 5), -1) << "a curve the legend does not list";
    // A coordinate graph names its model functions "FX%d".
    g.graph.m_isTimeGraph = 0;
    g.model.coordinateFunctions.resize(5);
    g.model.coordinateFunctions[4].name = "n";
    EXPECT_EQ(BuildLegendRows(g.graph, g.model, g.tables)[0].text, "FX5:  n");
}

TEST(LegendModel, GraphWithoutListedCurvesHasNoRows)
{
    LegendGraph g;
    g.SetModelFormats(Format(1, 0, 0));
    g.SetModelCurveFormats(Format(0, 1, 1), Format(1, 0, 0));
    g.graph.m_curves.formula(0).format = Format(0, 1, 0);
    g.graph.m_curves.formula(1).format = Format(1, 1, 0); // formula 1 failed
    g.graph.m_curves.freeCurve(0).format = Format(0, 1, 1);
    EXPECT_TRUE(BuildLegendRows(g.graph, g.model, g.tables).empty());
    EXPECT_FALSE(HasLegendEntries(g.graph));
}

TEST(LegendModel, LayoutSizesRowsFromTheFontAndTheSymbols)
{
    LegendGraph g;
    std::vector<LegendRow> rows = BuildLegendRows(g.graph, g.model, g.tables);
    rows[2].symbolSize = 3; // no symbol larger than 3
    LegendLayout layout = ComputeLegendLayout(rows, 16, {30, 50, 40, 20});
    EXPECT_EQ(layout.rowSpacing, 2);
    EXPECT_EQ(layout.rowHeight, 20);
    EXPECT_EQ(layout.height, 80);
    EXPECT_EQ(layout.widestText, 50);
    EXPECT_EQ(layout.width, 7 + 10 + 7 + 80 + 50);

    rows[2].symbolSize = 9; // edge 1 + 2 * (9 + 2)
    layout = ComputeLegendLayout(rows, 16, {});
    EXPECT_EQ(layout.rowHeight, 23);
    // A small font still leaves two pixels above and below.
    EXPECT_EQ(ComputeLegendLayout({}, 4, {}).rowSpacing, 2);
    EXPECT_EQ(ComputeLegendLayout({}, 40, {}).rowSpacing, 5);
    // No listed curve: no height (the legend is hidden).
    const LegendLayout empty = ComputeLegendLayout({}, 16, {});
    EXPECT_EQ(empty.height, 0);
    EXPECT_EQ(empty.width, 7 + 10 + 7 + 80);
}

AnchorGeometry Window(int width, int height)
{
    AnchorGeometry g;
    g.windowRight = width;
    g.windowBottom = height;
    g.plot = {60, 40, width - 40, height - 60};
    g.clamp = PixelClampForScreen(1920, 1080);
    return g;
}

LegendPosition Placed(int x, int y, int width, int height)
{
    LegendPosition p;
    std::tie(p.x, p.y, p.width, p.height) = std::tie(x, y, width, height);
    return p;
}

TEST(LegendModel, RebuildKeepsTheAnchorAndPushesTheLegendIntoTheWindow)
{
    // Anchored at the window's right edge, 100 wide: a wider legend keeps its
    // right edge.
    LegendPosition p = Placed(500, 10, 100, 40);
    p.xTypeChosen = anchor::kWindowEnd;
    p.MeasureAnchors(Window(600, 400));
    p.width = 140;
    PlaceRebuiltLegend(Window(600, 400), p, 100, 40, true);
    EXPECT_EQ(p.x, 460);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(p.xAnchor, (AnchorAxis{anchor::kWindowEnd, 0, 0}));

    // Anchored 390 above the bottom edge with 30 rows' height: above the top
    // in a window 400 high, shown at 1, and back in place when it grows.
    LegendPosition low;
    low.height = 30;
    low.yAnchor = {anchor::kWindowEnd, -390, 0};
    ASSERT_TRUE(PlaceLegend(Window(600, 400), {0, 0, 600, 400}, low));
    EXPECT_EQ(low.y, 1);
    EXPECT_EQ(low.topShift, 21);
    ASSERT_TRUE(PlaceLegend(Window(600, 500), {0, 0, 600, 500}, low));
    EXPECT_EQ(low.y, 80);
    EXPECT_EQ(low.topShift, 0);
    EXPECT_EQ(low.yAnchor.offset, -390);

    // The chosen type takes effect at the rebuild, measured at the new place.
    LegendPosition chosen;
    chosen.x = 200;
    chosen.y = 50;
    chosen.height = 40;
    chosen.yTypeChosen = anchor::kPlotHigh;
    PlaceRebuiltLegend(Window(600, 400), chosen, 80, 40, true);
    EXPECT_EQ(chosen.yAnchor, (AnchorAxis{anchor::kPlotHigh, 10, 0}));
}

// Only a legend whose place lies above the window is pushed down: one
// anchored with its top on the window's top edge stays there, and so does
// its offset, whether placed or rebuilt.
TEST(LegendModel, ALegendOnTheTopEdgeIsNotPushedDown)
{
    // Anchored below the plot's top edge, which lies at 40.
    const struct {
        int offset;
        int y, topShift;
    } cases[] = {{-40, 0, 0}, {-41, 1, 2}, {-35, 5, 0}};
    for (const auto& c : cases) {
        LegendPosition placed;
        placed.height = 30;
        placed.yTypeChosen = anchor::kPlotHigh;
        placed.yAnchor = {anchor::kPlotHigh, c.offset, 0};
        ASSERT_TRUE(PlaceLegend(Window(600, 400), {0, 0, 600, 400}, placed));
        EXPECT_EQ(placed.y, c.y) << c.offset;
        EXPECT_EQ(placed.topShift, c.topShift) << c.offset;
        EXPECT_EQ(placed.yAnchor.offset, c.offset + c.topShift) << c.offset;

        LegendPosition rebuilt = placed;
        PlaceRebuiltLegend(Window(600, 400), rebuilt, placed.width, placed.height, true);
        EXPECT_EQ(rebuilt.y, c.y) << "rebuilt, " << c.offset;
        EXPECT_EQ(rebuilt.yAnchor.offset, c.offset + c.topShift) << "rebuilt, " << c.offset;
    }
}

TEST(LegendModel, ADraggedLegendStaysInsideASmallerWindowAndComesBack)
{
    // Dropped at (900, 500) of a 1200 x 800 window, anchored at its left and
    // top edges, 150 x 60.
    LegendPosition p = Placed(900, 500, 150, 60);
    p.Drop(Window(1200, 800));
    const struct {
        int width, height;
        PixelRect shown;
    } windows[] = {
        {600, 400, {450, 340, 600, 400}}, // tiled: at the right and bottom edges
        {1000, 540, {850, 480, 1000, 540}},
        {1200, 800, {900, 500, 1050, 560}}, // back at its place
        {100, 40, {0, 0, 150, 60}},         // smaller than the legend: the top left corner shows
    };
    for (const auto& w : windows) {
        const PixelRect client{0, 0, w.width, w.height};
        ASSERT_TRUE(PlaceLegend(Window(w.width, w.height), client, p));
        EXPECT_EQ(ShownLegendRect(p, client), w.shown) << w.width << " x " << w.height;
    }
}

TEST(LegendModel, DropSnapsToTheTopAndRecordRoundTrips)
{
    LegendPosition p;
    p.y = -20;
    p.topShift = 5;
    p.Drop(Window(600, 400));
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.yAnchor.offset, 1);
    p.y = 30;
    p.Drop(Window(600, 400));
    EXPECT_EQ(p.topShift, 0);

    p.xTypeChosen = anchor::kCentreAt;
    p.xAnchor = {anchor::kCentreAt, 0, 2.5};
    const LegendFont font{"Arial", 12, 1, 0, 1, 3, 1};
    LegendRecord record = MakeLegendRecord(p, font);
    LegendPosition read;
    LegendFont readFont;
    ReadLegendRecord(record, read, readFont);
    EXPECT_EQ(readFont, font);
    EXPECT_EQ(read.xAnchor, p.xAnchor);
    EXPECT_EQ(read.y, 30);
    // A type that no anchor has falls back to the window's edge.
    record.yReferenceType = 12;
    ReadLegendRecord(record, read, readFont);
    EXPECT_EQ(read.yAnchor.type, anchor::kWindowStart);
}

} // namespace
