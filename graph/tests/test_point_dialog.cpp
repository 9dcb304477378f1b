/*
 * Drives the logic of the point dialog without a window, against a fake graph, recorded refreshes
 * and scripted message boxes. The logic is bound to a curve point, a vertex of a free-form line or
 * a data table cell; Resolve then finds what is to be shown, and only after that are fields read
 * and edits applied. An accepted edit of curve data changes the stored values and records one
 * change for the refresh, while a vertex edit moves pixels and records none. Refusals show up as a
 * false result and, when reporting is asked for, as a message box.
 */
#include "graph/PointDialogLogic.h"

#include "graph/CurrentCurve.h"
#include "graph/GraphViewState.h"
#include "graph/Stroke.h"
#include "graph/testing/FakePointGraph.h"
#include "graph/testing/TestCurves.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using graph::PointDialogLogic;
using graph::PointFields;
using graph::PointKind;
using graph::PointStep;
using What = PointDataChange::What;

namespace {

// A time graph 0 .. 10 over a 400 x 300 plot: model function 0 on the stored
// times 0 .. 4; f(x=const,t) curve 0; formula 0 on its own grid; formula 1 in
// X dataset 0; free curve 0 on X dataset 0 (0, 2, 4).
struct PointDialogTest : ::testing::Test {
    PointDialogTest()
    {
        FakePointGraph& g = graph;
        g.data.times = {0, 1, 2, 3, 4};
        g.data.timeFunctions = {{10, 11, 12, 13, 14}};
        GraphViewState& s = g.s;
        s.m_isTimeGraph = 1;
        s.m_xMin = 0;
        s.m_xMax = 10;
        s.m_yMin = 0;
        s.m_yMax = 300;
        // The scale follows from the frame: 400 pixels for 10 units of X is 40, and 300 pixels for
        // 300 units of Y is 1. A data point (x, y) therefore lies at pixel (100 + 40x, 350 - y),
        // which the pixel values expected in the tests rest on.
        s.m_plotFrame = {100, 50, 500, 350};
        s.m_pixelsPerUnit = {40, 1};
        testcurves::ShowModelFunctions(s.m_curves, {0});
        testcurves::AddModelCurves(s.m_curves, 1);
        s.m_curves.modelCurve(0).values = {1, 2, 3, 4, 5};
        testcurves::AddFormulas(s.m_curves, 2);
        FormulaCurve& own = s.m_curves.formula(0);
        own.eqData.ownPointCount = 3;
        own.x = {0, 5, 10};
        own.y = {7, 8, 9};
        const int32_t set = testcurves::AddFreeCurves(s.m_curves, {0, 2, 4}, 1, {20, 21, 22});
        // The X dataset is passed as the complement of its index, so index 0 goes in as -1.
        s.m_curves.LinkFormula(1, ~set, {});
        s.m_curves.formula(1).y = {30, 31, 32};
        s.m_strokeMap = {0, 1, 2};
        // Strokes are added in the order of the selection numbers, so graph.lines[4] is the stroke
        // of the free curve. Their points repeat the data set above and have to be kept equal to
        // it.
        g.AddStroke({0, 1, 2, 3, 4}, {10, 11, 12, 13, 14});
        g.AddStroke({0, 1, 2, 3, 4}, {1, 2, 3, 4, 5});
        g.AddStroke({0, 5, 10}, {7, 8, 9});
        g.AddStroke({0, 2, 4}, {30, 31, 32});
        g.AddStroke({0, 2, 4}, {20, 21, 22});
    }

    // Shows point `point` of the curve with selection number `selection`.
    bool Show(int32_t selection, int32_t point)
    {
        // BindCurve is given only the graph, so the selection and the current point must be in
        // place before it. The result tells whether there is a point to show.
        graph.s.m_selectedStroke = selection;
        graph.current.SetPointOf(graph.s, selection, point);
        logic.BindCurve(graph);
        return logic.Resolve();
    }

    FakePointGraph graph;
    // Members are initialised in the order of declaration, so refresh has to stand before logic,
    // which is built with it. The two formats are those of X and Y.
    RecordedRefresh refresh;
    PointDialogLogic logic{refresh, {"%g", "%g"}};
    ScriptedMessageBoxes boxes;
};

// These values are also the positions of the strokes added in the fixture; a new kind of curve has
// to keep both in step.
enum Selection { ModelFunction = 0, FixedX = 1, OwnGridFormula = 2, DatasetFormula = 3, FreeCurve = 4 };

TEST_F(PointDialogTest, FieldsShowThePointAndWhichCoordinatesMayBeTyped)
{
    struct Case {
        int32_t selection;
        int32_t point;
        PointKind kind;
        PointFields fields;
    };
    // Points are passed from 0 and shown from 1. X is locked only for a formula on its own grid, Y
    // for whatever is computed: the fixed-X curve and both formulas. The title stays empty in this
    // table because another test compares it.
    const Case cases[] = {
        {ModelFunction, 2, PointKind::ModelFunction, {"/ 5", "3", "2", "12", false, false, {}}},
        {FixedX, 4, PointKind::FixedX, {"/ 5", "5", "4", "5", false, true, {}}},
        {OwnGridFormula, 1, PointKind::Formula, {"/ 3", "2", "5", "8", true, true, {}}},
        {DatasetFormula, 0, PointKind::Formula, {"/ 3", "1", "0", "30", false, true, {}}},
        {FreeCurve, 2, PointKind::FreeCurve, {"/ 3", "3", "4", "22", false, false, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        ASSERT_TRUE(Show(c.selection, c.point));
        EXPECT_EQ(logic.kind(), c.kind);
        const PointFields f = logic.Fields();
        EXPECT_EQ(f.count, c.fields.count);
        EXPECT_EQ(f.number, c.fields.number);
        EXPECT_EQ(f.x, c.fields.x);
        EXPECT_EQ(f.y, c.fields.y);
        EXPECT_EQ(f.xReadOnly, c.fields.xReadOnly);
        EXPECT_EQ(f.yReadOnly, c.fields.yReadOnly);
    }
}

TEST_F(PointDialogTest, TheTitleNamesTheCurveWhosePointIsShown)
{
    graph.data.timeFunctionNames = {"U"};
    SetFixedText(graph.s.m_curves.modelCurve(0).curve.name, "n (x = 0.5)");
    graph.s.m_curves.formula(0).eqData.name = "G";
    graph.s.m_curves.formula(1).eqData.name = "H";
    graph.s.m_curves.freeCurve(0).name = "I";
    // A model function takes its title from the names in the data, the other curves from the name
    // stored with the curve itself.
    const std::pair<int32_t, const char*> cases[] = {
        {ModelFunction, "U"}, {FixedX, "n (x = 0.5)"}, {OwnGridFormula, "G"}, {DatasetFormula, "H"}, {FreeCurve, "I"},
    };
    for (const auto& [selection, title] : cases) {
        ASSERT_TRUE(Show(selection, 0));
        EXPECT_EQ(logic.Fields().title, title);
    }
}

TEST_F(PointDialogTest, TheAxisMultipliersScaleTheShownCoordinates)
{
    // The shown value is the stored one times the multiplier: time 3 shows as 3000 and value 13 as
    // 6.5. Typing 7 for Y stores 7 / 0.5 = 14.
    graph.s.m_xAxis.multiplier = 1000;
    graph.s.m_yAxis.multiplier = 0.5;
    ASSERT_TRUE(Show(ModelFunction, 3));
    EXPECT_EQ(logic.Fields().x, "3000");
    EXPECT_EQ(logic.Fields().y, "6.5");
    // A typed value is divided by the multiplier again.
    EXPECT_TRUE(logic.ApplyY("7", true));
    EXPECT_EQ(graph.data.timeFunctions[0][3], 14);
}

TEST_F(PointDialogTest, TypedXChangesTheDataBehindThePoint)
{
    struct Case {
        int32_t selection;
        int32_t point;
        std::string text;
        What what;
        int32_t index;
    };
    // Curves share their X values: the model function and the fixed-X curve both change the stored
    // times, the free curve and the dataset formula both change X dataset 0. The edits add up over
    // the cases, so the final vectors hold two changes each.
    const Case cases[] = {
        {ModelFunction, 2, "2.5", What::StoredTime, 0},
        {FixedX, 0, "-7", What::StoredTime, 0}, // the first time has no lower neighbour
        {FreeCurve, 1, "3", What::XDatasetValue, 0},
        {DatasetFormula, 2, "1e6", What::XDatasetValue, 0}, // the last has no upper one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case so that the count of one below belongs to this edit alone.
        refresh.changes.clear();
        ASSERT_TRUE(Show(c.selection, c.point));
        EXPECT_TRUE(logic.ApplyX(c.text, true));
        ASSERT_EQ(refresh.changes.size(), 1u);
        EXPECT_EQ(refresh.changes[0].what, c.what);
        EXPECT_EQ(refresh.changes[0].index, c.index);
        // The field is read back from the changed data, and a large number appears with an
        // exponent of three digits.
        EXPECT_EQ(logic.Fields().x, c.text == "1e6" ? "1e+006" : c.text);
    }
    EXPECT_EQ(graph.data.times, (std::vector<double>{-7, 1, 2.5, 3, 4}));
    EXPECT_EQ(graph.s.m_curves.xDataset(0).values, (std::vector<double>{0, 3, 1e6}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PointDialogTest, AnXBeyondANeighbourIsRefusedWithTheNeighboursValue)
{
    struct Case {
        int32_t point;
        std::string text;
        std::string message;
    };
    // The messages count points from 1 and quote the neighbour in the way. The text 1.#INF is a
    // readable number here, so it fails at the neighbour check and not as a wrong format.
    const Case cases[] = {
        {4, "2.5", "X[5] can not be less than X[4] = 3."},
        {1, "2.5", "X[2] can not be greater than X[3] = 2."},
        {1, "abc", "X[2]: Incorrect number format."},
        {0, "1.#INF", "X[1] can not be greater than X[2] = 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.shown.clear();
        ASSERT_TRUE(Show(ModelFunction, c.point));
        EXPECT_FALSE(logic.ApplyX(c.text, true));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
    }
    // Refused edits leave the stored times as they were, which also lets each case start from 0 ..
    // 4.
    EXPECT_EQ(graph.data.times, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(refresh.changes.empty());
}

TEST_F(PointDialogTest, TypedYChangesValuesAndReadOnlyCurvesRefuseIt)
{
    struct Case {
        int32_t selection;
        int32_t point;
        std::string text;
        bool applied;
    };
    // Y has no neighbours to respect, so even infinity is stored in a free curve. The last three
    // curves have computed values and refuse the edit.
    const Case cases[] = {
        {ModelFunction, 1, "-5", true},  {FreeCurve, 0, "1.#INF", true},  {FixedX, 0, "9", false},
        {OwnGridFormula, 0, "9", false}, {DatasetFormula, 0, "9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        ASSERT_TRUE(Show(c.selection, c.point));
        EXPECT_EQ(logic.ApplyY(c.text, true), c.applied);
    }
    EXPECT_EQ(graph.data.timeFunctions[0], (std::vector<double>{10, -5, 12, 13, 14}));
    EXPECT_TRUE(std::isinf(graph.s.m_curves.freeCurve(0).values[0]));
    EXPECT_EQ(graph.s.m_curves.modelCurve(0).values[0], 1);
    ASSERT_EQ(refresh.changes.size(), 2u);
    EXPECT_EQ(refresh.changes[0].what, What::TimeFunctionValue);
    EXPECT_EQ(refresh.changes[1].what, What::FreeCurveValue);

    // A text that is no number is reported and changes nothing.
    ASSERT_TRUE(Show(ModelFunction, 0));
    EXPECT_FALSE(logic.ApplyY("1,2,3", true));
    // One box in the whole test: the read-only curves above refused without a message.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Y: Incorrect number format.");
    EXPECT_EQ(graph.data.timeFunctions[0][0], 10);
}

TEST_F(PointDialogTest, ACoordinateGraphChangesNodesAndProfilesAtItsTime)
{
    GraphViewState& s = graph.s;
    s.m_isTimeGraph = 0;
    s.m_currentTimeIndex = 1;
    graph.data.SetGrid(1, {0, 1, 2, 3, 4});
    // Each function has one profile per time, and only the middle one, at time index 1, holds the
    // values shown.
    graph.data.coordinateFunctions = {{1, "n", {{0, 0, 0, 0, 0}, {10, 11, 12, 13, 14}, {0, 0, 0, 0, 0}}}};
    s.m_curves.ShowModelFunctions({0});
    ASSERT_TRUE(Show(ModelFunction, 2));
    EXPECT_EQ(logic.Fields().count, "/ 5");
    EXPECT_TRUE(logic.ApplyX("1.5", true));
    EXPECT_TRUE(logic.ApplyY("99", true));
    // Only the grid and the profile of time index 1 change; the nodes of time 0 keep their old
    // place. The change for a node names layer 1 and the time, so both have to be passed on to the
    // refresh.
    EXPECT_EQ(graph.data.grids[1][1], (std::vector<double>{0, 1, 1.5, 3, 4}));
    EXPECT_EQ(graph.data.grids[1][0], (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(graph.data.coordinateFunctions[0].profiles[1][2], 99);
    ASSERT_EQ(refresh.changes.size(), 2u);
    EXPECT_EQ(refresh.changes[0].what, What::NodeCoordinate);
    EXPECT_EQ(refresh.changes[0].index, 1);
    EXPECT_EQ(refresh.changes[0].timeIndex, 1);
    EXPECT_EQ(refresh.changes[1].what, What::CoordinateFunctionValue);
    EXPECT_EQ(refresh.changes[1].timeIndex, 1);
}

// A function of the system record stands on the system's own grid unless the
// store lets it share layer 1's (one layer): a point shows and changes the
// nodes of the grid the function's values belong to.
TEST_F(PointDialogTest, ASystemFunctionShowsAndChangesTheGridItsValuesStandOn)
{
    GraphViewState& s = graph.s;
    s.m_isTimeGraph = 0;
    s.m_currentTimeIndex = 0;
    s.m_curves.ShowModelFunctions({0});
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        graph.data.gridSharing = shared;
        // The grids are built anew for each case because the edit of the first case changed one of
        // them.
        graph.data.grids.clear();
        graph.data.SetGrid(0, {0, 0.5, 1});
        graph.data.SetGrid(1, {1, 2});
        // The number of values has to match the grid they stand on: two nodes when layer 1 is
        // shared, three on the system's own grid. The same profile is repeated for the five stored
        // times.
        const std::vector<double> values = shared ? std::vector<double>{5, 6} : std::vector<double>{3, 4, 5};
        graph.data.coordinateFunctions = {{0, "p", std::vector<std::vector<double>>(5, values)}};
        ASSERT_TRUE(Show(ModelFunction, 1));
        EXPECT_EQ(logic.Fields().count, shared ? "/ 2" : "/ 3");
        EXPECT_EQ(logic.Fields().x, shared ? "2" : "0.5");
        EXPECT_TRUE(logic.ApplyX(shared ? "1.5" : "0.6", true));
        // Only the grid behind the values may move. Shared, node 2 of layer 1 becomes 1.5 and the
        // system grid is untouched; otherwise 0.5 becomes 0.6 and layer 1 is untouched.
        EXPECT_EQ(graph.data.grids[0][0], shared ? (std::vector<double>{0, 0.5, 1}) : (std::vector<double>{0, 0.6, 1}));
        EXPECT_EQ(graph.data.grids[1][0], shared ? (std::vector<double>{1, 1.5}) : (std::vector<double>{1, 2}));
    }
}

TEST_F(PointDialogTest, KeysAndTypedNumbersStepThroughThePoints)
{
    ASSERT_TRUE(Show(ModelFunction, 0));
    struct Case {
        PointStep step;
        std::string number;
    };
    // Stepping wraps at both ends: Previous on point 1 of 5 goes to 5, and Next on 5 goes to 1.
    const Case steps[] = {{PointStep::Previous, "5"}, {PointStep::Next, "1"}, {PointStep::Next, "2"},
                          {PointStep::Last, "5"},     {PointStep::Next, "1"}, {PointStep::First, "1"}};
    for (const Case& c : steps) {
        logic.Step(c.step);
        EXPECT_EQ(logic.Fields().number, c.number);
    }
    EXPECT_EQ(graph.marker, std::nullopt); // the marker is the widget's to place
    // The first point is time 0 with value 10, which gives x = 100 and y = 350 - 10.
    EXPECT_EQ(logic.MarkerPoint(), (PixelPoint{100, 340}));

    struct Typed {
        std::string text;
        bool read;
        std::string number;
    };
    // A typed number is brought into 1..5, so 0 becomes 1 and 77 becomes 5. Text that is no number
    // returns false, keeps the current point and shows no box.
    const Typed typed[] = {{"3", true, "3"}, {"0", true, "1"}, {"77", true, "5"}, {"x", false, "5"}};
    for (const Typed& t : typed) {
        EXPECT_EQ(logic.TypeNumber(t.text), t.read) << t.text;
        EXPECT_EQ(logic.Fields().number, t.number) << t.text;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PointDialogTest, AnUnplottedDataPointShowsTheNearerPlottedOne)
{
    // Free curve 0 drawn with its points 0 and 2 only.
    graph.lines[4].Resize(2);
    graph.lines[4].m_dataIndices = {0, 2};
    graph.lines[4].m_dataPoints = {{0, 20}, {4, 22}};
    ASSERT_TRUE(Show(FreeCurve, 0));
    // The middle point, which is not plotted, moves to 3.5 so that the nearer plotted point is
    // clear: it is 0.5 from x = 4 and 3.5 from x = 0. At its old place 2 it would be equally far
    // from both.
    graph.s.m_curves.xDataset(0).values = {0, 3.5, 4};
    EXPECT_TRUE(logic.TypeNumber("2"));
    EXPECT_EQ(logic.Fields().number, "3");
}

TEST_F(PointDialogTest, ARefusedEditedValueSpendsThePressThatLeftTheEdit)
{
    int32_t mark = 0;
    // The logic keeps the pointer and writes 1 through it when a reported edit is refused, so the
    // variable has to outlive the calls below.
    logic.SetBreakMark(&mark);
    ASSERT_TRUE(Show(ModelFunction, 1));
    EXPECT_TRUE(logic.ApplyX("1.5", true));
    EXPECT_EQ(mark, 0) << "an applied value";
    struct Case {
        bool xEdit;
        std::string text;
    };
    // Point 2 now stands at 1.5 and its upper neighbour at 2, so 2.5 is out of order; the other
    // two texts are no numbers. The mark is set for both kinds of refusal and for both edits.
    const Case refused[] = {{true, "2.5"}, {true, "abc"}, {false, "abc"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        mark = 0;
        EXPECT_FALSE(c.xEdit ? logic.ApplyX(c.text, true) : logic.ApplyY(c.text, true));
        EXPECT_EQ(mark, 1);
    }
    // Ctrl+Right beyond the next point is refused too, but no press took
    // the focus: the next one acts.
    mark = 0;
    // One step is 0.05, so the point would go from 1.5 to 1.55 and pass the neighbour placed at
    // 1.52.
    graph.data.times[2] = 1.52;
    EXPECT_FALSE(logic.NudgeX(1));
    EXPECT_EQ(mark, 0);
}

TEST_F(PointDialogTest, CtrlArrowsMoveTheCoordinateByAFractionOfTheAxis)
{
    ASSERT_TRUE(Show(ModelFunction, 2));
    // X moves up by 0.05, from 2 to 2.05, and Y down by 1.5, from 12 to 10.5. The step depends on
    // the axis range, not on the value.
    EXPECT_TRUE(logic.NudgeX(1));  // 0.5 % of 10
    EXPECT_TRUE(logic.NudgeY(-1)); // 0.5 % of 300
    EXPECT_DOUBLE_EQ(graph.data.times[2], 2.05);
    EXPECT_DOUBLE_EQ(graph.data.timeFunctions[0][2], 10.5);
    ASSERT_TRUE(Show(OwnGridFormula, 0));
    // A formula on its own grid has both coordinates read-only, and the keys respect that as
    // typing does.
    EXPECT_FALSE(logic.NudgeX(1));
    EXPECT_FALSE(logic.NudgeY(1));
}

TEST_F(PointDialogTest, NothingToShowHidesTheMarkerAndTheLegendSelection)
{
    graph.marker = PixelPoint{1, 1};
    // A stroke without points gives Resolve nothing to show. It then returns false, removes the
    // marker, clears the legend selection and leaves the fields empty.
    graph.lines[0].Clear();
    EXPECT_FALSE(Show(ModelFunction, 0));
    EXPECT_EQ(graph.marker, std::nullopt);
    EXPECT_EQ(graph.legendCleared, 1);
    EXPECT_EQ(logic.Fields().count, "");
}

// ---- Vertices of free-form lines.

class FakeLine : public FreeLineVertices {
public:
    // Vertices are window pixels, not data values. With the fixture's scale the middle one, (300,
    // 200), is the data point x = (300 - 100) / 40 = 5, y = 350 - 200 = 150.
    std::vector<PixelPoint> vertices{{100, 350}, {300, 200}, {500, 50}};
    int32_t current = 1;
    int32_t VertexCount() const override { return static_cast<int32_t>(vertices.size()); }
    int32_t currentVertex() const override { return current; }
    void SetCurrentVertex(int32_t vertex) override { current = vertex; }
    PixelPoint Vertex(int32_t vertex) const override { return vertices[static_cast<size_t>(vertex)]; }
    void MoveVertex(int32_t vertex, PixelPoint to) override { vertices[static_cast<size_t>(vertex)] = to; }
    // The line's shape is edited: Ctrl in the dialog drags the current vertex.
    bool edited = false;
    bool dragged = false;
    bool editingEnded = false;
    // The drag starts only while the shape is being edited, and the result tells the caller
    // whether it did.
    bool BeginKeyboardDrag() override { return dragged = edited; }
    void EndKeyboardDrag() override { dragged = false; }
    bool MouseDragsVertex() const override { return false; }
    void EndShapeEditing() override { editingEnded = true; }
};

struct VertexTest : PointDialogTest {
    // The base fixture is ready at this point, so the logic can be bound again from a curve to the
    // line. The limits come from the screen size and the axis scale and have to be computed again
    // when a test changes the axes. Tests call Resolve themselves.
    VertexTest()
    {
        logic.BindVertex(graph, line);
        logic.ComputeVisibleLimits(1600, 1000);
    }
    FakeLine line;
};

TEST_F(VertexTest, AVertexShowsItsDataCoordinatesAndMovesWithTypedOnes)
{
    ASSERT_TRUE(logic.Resolve());
    EXPECT_EQ(logic.Fields().count, "/ 3");
    EXPECT_EQ(logic.Fields().number, "2");
    EXPECT_EQ(logic.Fields().x, "5");
    EXPECT_EQ(logic.Fields().y, "150");
    EXPECT_TRUE(logic.ApplyX("7.5", true));
    EXPECT_TRUE(logic.ApplyY("100", true));
    // 7.5 lies at 100 + 300 = 400 and 100 at 350 - 100 = 250. Unlike for a curve point, the marker
    // follows here, and no data change is recorded because a vertex has no stored values behind
    // it.
    EXPECT_EQ(line.vertices[1], (PixelPoint{400, 250}));
    EXPECT_EQ(graph.marker, (PixelPoint{400, 250}));
    EXPECT_TRUE(refresh.changes.empty());

    // Steps move the line's own current vertex and wrap after the last one, as they do for curve
    // points.
    logic.Step(PointStep::Next);
    EXPECT_EQ(line.current, 2);
    logic.Step(PointStep::Next);
    EXPECT_EQ(line.current, 0);
}

TEST_F(VertexTest, AVertexIsTitledAsAPointOfAFreeFormLine)
{
    ASSERT_TRUE(logic.Resolve());
    EXPECT_EQ(logic.Fields().title, "Free-form line");
}

TEST_F(VertexTest, AVertexBeyondTheScreenIsRefusedWhenTypedAndClampedWhenStepped)
{
    ASSERT_TRUE(logic.Resolve());
    // 30000 pixels right of a 1600 pixel screen: (31600 - 100) / 40.
    EXPECT_FALSE(logic.ApplyX("1e6", true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "X coordinate of a vertex of a free-form line can not be greater than 787.5.");
    EXPECT_EQ(line.vertices[1], (PixelPoint{300, 200}));

    struct Case {
        std::string text;
        int expectedX;
    };
    // Without reporting the value is brought to the limit instead of being refused: 31600 on the
    // right, -30000 on the left. Text that can not be read goes to a limit too, and a leading
    // minus sign picks the left one.
    const Case silent[] = {{"1e6", 31600}, {"-1.#INF", -30000}, {"-junk", -30000}, {"junk", 31600}};
    for (const Case& c : silent) {
        EXPECT_TRUE(logic.ApplyX(c.text, false)) << c.text;
        EXPECT_EQ(line.vertices[1].x, c.expectedX) << c.text;
    }
    // Still the one box from the typed value above; the clamped edits were silent.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(VertexTest, OnALogarithmicAxisAZeroVertexYIsRefused)
{
    graph.s.m_logAbsY = 1;
    // The limits are powers of ten, so three decades over 300 pixels make 100 pixels per decade.
    // The visible limits depend on this and are computed again before Resolve.
    graph.s.m_logYLimits = {0, 3};
    graph.s.m_pixelsPerUnit = {40, 100};
    logic.ComputeVisibleLimits(1600, 1000);
    ASSERT_TRUE(logic.Resolve());
    EXPECT_EQ(logic.Fields().y, "31.6228"); // 10^1.5, 150 pixels up
    EXPECT_FALSE(logic.ApplyY("0", true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Zero has no logarithm, so it falls below the smallest absolute value allowed. Searching from
    // position 0 compares only the start of the message and leaves its number open.
    EXPECT_EQ(boxes.shown[0].text.rfind("Absolute value of the Y coordinate of a free-form line vertex can not be "
                                        "less than ",
                                        0),
              0u);
    // The axis shows absolute values, so -100 is placed like 100: two decades above the bottom, at
    // y = 350 - 200 = 150.
    EXPECT_TRUE(logic.ApplyY("-100", true));
    EXPECT_EQ(line.vertices[1].y, 150);
}

TEST_F(VertexTest, ActivationSelectsTheCurvesLegendRowAndEveryDeactivationEndsADrawnLine)
{
    // The fixture is bound to a vertex, so Show binds the logic to a curve first; only a curve has
    // a legend row to select.
    ASSERT_TRUE(Show(FreeCurve, 1));
    logic.Activated();
    EXPECT_EQ(graph.legendRow, FreeCurve);
    graph.marker = PixelPoint{1, 1};
    graph.lineDrawing = true;
    // The argument tells whether the dialog itself is left. With false, the marker and the legend
    // selection stay and only the line drawing ends; with true, they are cleared too.
    logic.Deactivated(false);
    EXPECT_FALSE(graph.lineDrawing);
    EXPECT_EQ(graph.marker, (PixelPoint{1, 1})) << "the dialog stays";
    EXPECT_EQ(graph.legendCleared, 0);
    graph.lineDrawing = true;
    logic.Deactivated(true);
    EXPECT_FALSE(graph.lineDrawing);
    EXPECT_EQ(graph.marker, std::nullopt);
    EXPECT_EQ(graph.legendCleared, 1);

    // A vertex has no legend row.
    graph.legendRow.reset();
    logic.BindVertex(graph, line);
    ASSERT_TRUE(logic.Resolve());
    logic.Activated();
    EXPECT_EQ(graph.legendRow, std::nullopt);
}

TEST_F(VertexTest, LosingTheActivationDropsAVertexDraggedFromTheKeysAndEndsTheEditing)
{
    // Without this the fake refuses to start the drag and the test would have nothing to drop.
    line.edited = true;
    ASSERT_TRUE(logic.Resolve());
    logic.BeginKeyboardDrag();
    ASSERT_TRUE(line.dragged);
    EXPECT_EQ(graph.marker, (PixelPoint{300, 200}));
    // The drag is dropped in both cases, but the shape editing goes on unless the argument is
    // true. That is why the drag is started a second time below.
    logic.Deactivated(false);
    EXPECT_FALSE(line.dragged) << "another program took the activation";
    EXPECT_FALSE(line.editingEnded);

    logic.BeginKeyboardDrag();
    logic.Deactivated(true);
    EXPECT_FALSE(line.dragged);
    EXPECT_TRUE(line.editingEnded);
    EXPECT_FALSE(logic.keyboardDrag());
}

// ---- The data table's cells.

class FakeTable : public PointTableCells {
public:
    // Six rows of three cells: row 0 and column 0 hold no point, leaving rows 1 to 5 for the five
    // points of the model function, with X in column 1 and Y in column 2.
    std::vector<std::vector<std::string>> cells = std::vector<std::vector<std::string>>(6, {"", "", ""});
    bool binds = true;
    bool paste = false;
    bool handBack = false;
    double pendingX = 0.0;
    std::vector<PendingXChange> pending;

    bool GetTableCell(int32_t, int32_t dataIndex, int32_t& row, int32_t& xColumn, int32_t& yColumn) const override
    {
        row = dataIndex + 1;
        xColumn = 1;
        yColumn = 2;
        return true;
    }
    std::string CellText(int32_t row, int32_t column) const override
    {
        return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    bool bindsEditedCells() const override { return binds; }
    bool selectsEditedPoint() const override { return true; }
    bool pasting() const override { return paste; }
    bool handingBackPending() const override { return handBack; }
    double PendingX() const override { return pendingX; }
    // Changes are only collected here; applying them is a later call with handBack set.
    void AddPendingX(const PendingXChange& change) override { pending.push_back(change); }
};

TEST_F(PointDialogTest, TableCellsAreReadWithoutMessagesAndRefusalsLeftToTheTable)
{
    FakeTable table;
    int32_t mark = 0;
    logic.SetBreakMark(&mark);
    struct Case {
        int32_t dataIndex;
        bool xColumn;
        std::string cell;
        bool applied;
    };
    // 2.25 fits between the times 1 and 3, while 3.5 passes the upper neighbour and is refused
    // like a text that is no number.
    const Case cases[] = {
        {2, true, "2.25", true}, {2, true, "3.5", false}, {2, true, "?", false},
        {3, false, "-1", true},  {3, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // The logic is bound again for each cell, and Resolve has to follow before an edit is
        // applied. The value is then read from the bound cell and not from the argument of ApplyX
        // or ApplyY.
        logic.BindTableCell(graph, table, ModelFunction, c.dataIndex);
        ASSERT_TRUE(logic.Resolve());
        table.cells[static_cast<size_t>(c.dataIndex + 1)][c.xColumn ? 1 : 2] = c.cell;
        EXPECT_EQ(c.xColumn ? logic.ApplyX("", false) : logic.ApplyY("", false), c.applied);
        // The result stays available to the table after the call: zero for an applied cell,
        // another value for a refused one.
        EXPECT_EQ(logic.readResult() == 0, c.applied);
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(mark, 0) << "the table reports its own cells";
    EXPECT_EQ(graph.data.times[2], 2.25);
    EXPECT_EQ(graph.data.timeFunctions[0][3], -1);
}

TEST_F(PointDialogTest, APastedXWaitsInTheTableAndIsAppliedWhenHandedBack)
{
    FakeTable table;
    table.paste = true;
    logic.BindTableCell(graph, table, FreeCurve, 1);
    ASSERT_TRUE(logic.Resolve());
    // The cell for data index 1 is in row 2, and 100 lies far above its upper neighbour 4.
    table.cells[2][1] = "100"; // beyond the neighbours, which a paste does not check
    EXPECT_TRUE(logic.ApplyX("", false));
    ASSERT_EQ(table.pending.size(), 1u);
    EXPECT_EQ(table.pending[0].dataIndex, 1);
    EXPECT_EQ(table.pending[0].row, 2);
    EXPECT_EQ(table.pending[0].x, 100);
    // The call succeeds, yet the dataset still holds 2 and no refresh is recorded: the value
    // exists only in the table's pending list.
    EXPECT_EQ(graph.s.m_curves.xDataset(0).values[1], 2);
    EXPECT_TRUE(refresh.changes.empty());

    // The paste flag is still set, so handing back has to take precedence over it; otherwise the
    // value would be queued again. The X now comes from PendingX, is stored without the neighbour
    // check, and its change asks for the redraw to be deferred.
    table.handBack = true;
    table.pendingX = 100;
    EXPECT_TRUE(logic.ApplyX("", false));
    EXPECT_EQ(graph.s.m_curves.xDataset(0).values[1], 100);
    ASSERT_EQ(refresh.changes.size(), 1u);
    EXPECT_TRUE(refresh.changes[0].deferRedraw);
    // The count is unchanged, which shows that the value was applied and not put in the list a
    // second time.
    EXPECT_EQ(table.pending.size(), 1u);
}

} // namespace
