/*
 * Checks how the facts about a graph become table columns and how many rows these take. Collect
 * turns the facts into runs, an X column followed by the value columns that share it, and Layout
 * then gives each column its first row and count. SetExtent and KeepWithin adjust the end rows
 * afterwards, so they come last. Many tests compare only the identifiers from the header, which
 * show order and sharing of X columns in one line. All data and plotted points are separate modes
 * of the same calls and can give different columns for the same facts.
 */
#include "tables/DataTableColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tables;

namespace {

// `number` counts from 0 and the identifier from 1, so number 4 reads FT5 in a time graph and FX5
// in a coordinate graph.
TableModelFunction Function(int32_t number, int32_t record = 0, std::string name = "f")
{
    TableModelFunction f;
    f.number = number;
    f.record = record;
    f.shown = true;
    f.name = std::move(name);
    return f;
}

// A formula carries no number of its own: its identifier follows from its position in the facts,
// F1 for the first.
TableFormula Formula(TableFormula::Abscissa abscissa, int32_t record = 0, std::string name = "g")
{
    TableFormula f;
    f.abscissa = abscissa;
    f.record = record;
    f.drawn = true;
    f.name = std::move(name);
    return f;
}

// The columns as "identifier" texts, X columns of runs included.
std::vector<std::string> Identifiers(const DataTableColumns& table, const DataTableFacts& facts)
{
    // Starts at 1, as column 0 holds the row numbers and belongs to no dataset.
    std::vector<std::string> ids;
    for (int32_t c = 1; c < table.columnCount(); ++c)
        ids.push_back(table.Header(facts, c).identifier);
    return ids;
}

// Identifiers are known after Collect alone; no layout is needed for them.
std::vector<std::string> Collected(const DataTableFacts& facts, bool allData)
{
    DataTableColumns table;
    table.Collect(facts, allData);
    return Identifiers(table, facts);
}

using Ids = std::vector<std::string>;

} // namespace

TEST(DataTableColumns, TimeGraphRunsShareTheModelTimesByMode)
{
    DataTableFacts facts;
    // The numbers are out of order on purpose: columns keep the order of the list, while the
    // identifiers follow the numbers.
    facts.modelFunctions = {Function(0), Function(4), Function(2)};
    facts.modelFunctions[2].shown = false;
    facts.formulas = {Formula(TableFormula::Abscissa::ModelSet)};
    facts.fixedXCurves.resize(1);
    facts.fixedXCurves[0].shown = true;

    EXPECT_EQ(Collected(facts, true), (Ids{"t", "FT1", "FT5", "FT3", "FTX1", "F1"}));
    // Plotted only: hidden curves go, and without a common largest number of
    // points each curve has its own X column.
    EXPECT_EQ(Collected(facts, false), (Ids{"t", "FT1", "t", "FT5", "t", "FTX1", "t", "F1"}));
    // With a common largest number of points the plotted curves can share one t column, as in all
    // data; the hidden FT3 stays out.
    facts.modelTimeMaxPoints = 501;
    EXPECT_EQ(Collected(facts, false), (Ids{"t", "FT1", "FT5", "FTX1", "F1"}));

    DataTableColumns table;
    table.Collect(facts, true);
    EXPECT_TRUE(table.hasModelTimeColumn());
    // The columns are t 1, FT1 2, FT5 3, FT3 4, FTX1 5 and F1 6. The lookup takes the position in
    // the facts, so index 1 is FT5, not the function numbered 1.
    EXPECT_EQ(table.valueColumn(kModelFunction, 1), 3);
    EXPECT_EQ(table.valueColumn(kFormula, 0), 6);
    EXPECT_EQ(table.xSetColumn(0), 1);
    EXPECT_EQ(table.xColumnOf(5), 1);
}

TEST(DataTableColumns, CoordinateGraphListsEachRecordsFormulasAfterItsFunctions)
{
    DataTableFacts facts;
    facts.timeGraph = false;
    facts.recordNodeCounts = {5, 6, 7, 8};
    // Two functions lie on record 1, one on record 2 and none on records 0 and 3, which get a run
    // only because each record also has a formula.
    facts.modelFunctions = {Function(0, 1), Function(1, 1), Function(6, 2)};
    for (int32_t r = 0; r < 4; ++r)
        facts.formulas.push_back(Formula(TableFormula::Abscissa::ModelSet, r));

    EXPECT_EQ(Collected(facts, true), (Ids{"XL0", "F1", "XL1", "FX1", "FX2", "F2", "XL2", "FX7", "F3", "XL3", "F4"}));
    // Record 0 takes record 1's node grid while layers are in use.
    facts.layersInUse = true;
    // XL1 goes, and the functions and the formula of record 1 move into the run of XL0: 10 columns
    // instead of 11.
    EXPECT_EQ(Collected(facts, true), (Ids{"XL0", "F1", "FX1", "FX2", "F2", "XL2", "FX7", "F3", "XL3", "F4"}));
    // Fixed-x curves belong to time graphs only.
    facts.fixedXCurves.resize(1);
    // The added curve is not even marked as shown, but all data would list it in a time graph;
    // here the count stays at 10.
    EXPECT_EQ(Collected(facts, true).size(), 10u);
}

TEST(DataTableColumns, XDatasetsFollowInMemberOrderAndOwnPointFormulasComeLast)
{
    DataTableFacts facts;
    // One formula of each kind: F1 on its own points, F2 on an X dataset, F3 on the model times.
    // The expected order is F3, F2, F1, by kind of abscissa rather than by position.
    facts.formulas = {Formula(TableFormula::Abscissa::OwnGrid), Formula(TableFormula::Abscissa::XDataset),
                      Formula(TableFormula::Abscissa::ModelSet)};
    facts.freeCurves = {{true, "c", {}}};
    // The first dataset has no members and gets no column, yet keeps its number, so the second is
    // still X2. Its members are formula index 1 and free curve ~0, listed in that order.
    facts.xDatasets = {{"empty", {}, -1, 0}, {"set", {1, ~0}, 100, 3}};

    EXPECT_EQ(Collected(facts, true), (Ids{"t", "F3", "X2", "F2", "FC1", "X", "F1"}));
    DataTableColumns table;
    table.Collect(facts, true);
    // X sets are asked for by 0 and up for model sets and by complement for X datasets. The answer
    // 0 means no column, which is unambiguous because column 0 holds the row numbers.
    EXPECT_EQ(table.xSetColumn(~0), 0);
    EXPECT_EQ(table.xSetColumn(~1), 3);
    EXPECT_EQ(table.ownXColumn(0), 6);
}

TEST(DataTableColumns, HeaderRowsNameEachKindOfColumn)
{
    DataTableFacts facts;
    facts.timeGraph = false;
    facts.timeAxisTitle = "time";
    facts.coordinateAxisTitle = "depth";
    facts.recordNodeCounts = {4, 4, 4};
    // Only record 2 has a single precision grid, and the one model function lies on it; XL2 is
    // therefore the one X column expected without the double format.
    facts.recordDoubleGrid = {true, true, false};
    // An empty name must stay empty in the header, not be replaced by the identifier.
    facts.modelFunctions = {Function(3, 2, "")};
    facts.modelFunctions[0].doubleValues = false;
    // A formula on its own points brings an X column that is read-only like the formula and takes
    // the axis title as its name, whereas X1 shows the dataset's name and can be edited.
    facts.formulas = {Formula(TableFormula::Abscissa::OwnGrid, 0, "own")};
    facts.freeCurves = {{true, "free", {}}};
    facts.xDatasets = {{"xs", {~0}, -1, 2}};

    DataTableColumns table;
    table.Collect(facts, true);
    struct Expected {
        std::string identifier, name;
        bool doubleFormat, readOnly;
    };
    const std::vector<Expected> expected = {
        {"XL2", "depth", false, false}, {"FX4", "", false, false},  {"X1", "xs", true, false},
        {"FC1", "free", true, false},   {"X", "depth", true, true}, {"F1", "own", true, true},
    };
    // One more than listed for column 0. The check stops the test on a difference, so no header is
    // asked for a column that does not exist.
    ASSERT_EQ(table.columnCount(), static_cast<int32_t>(expected.size()) + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        const ColumnHeader h = table.Header(facts, static_cast<int32_t>(i + 1));
        EXPECT_EQ(h.identifier, expected[i].identifier) << i;
        EXPECT_EQ(h.name, expected[i].name) << i;
        EXPECT_EQ(h.doubleFormat, expected[i].doubleFormat) << i;
        EXPECT_EQ(h.readOnly, expected[i].readOnly) << i;
    }

    facts.timeGraph = true;
    facts.fixedXCurves = {{true, false, 3, "fixed", {}}};
    // Collecting again replaces the columns of the coordinate graph, so one table object can
    // follow a graph that changes its kind.
    table.Collect(facts, true);
    EXPECT_EQ(table.Header(facts, 1).identifier, "t");
    EXPECT_EQ(table.Header(facts, 1).name, "time");
    const ColumnHeader fixed = table.Header(facts, table.valueColumn(kFixedXCurve, 0));
    EXPECT_EQ(fixed.identifier, "FTX1");
    EXPECT_TRUE(fixed.readOnly);
    EXPECT_FALSE(fixed.doubleFormat);
}

TEST(DataTableColumns, AllDataRowsFollowTheXSets)
{
    DataTableFacts facts;
    facts.timeCount = 7;
    facts.modelFunctions = {Function(0), Function(1)};
    facts.formulas = {Formula(TableFormula::Abscissa::OwnGrid)};
    facts.formulas[0].ownPoints = 12;
    facts.freeCurves = {{true, "c", {}}};
    facts.xDatasets = {{"xs", {~0}, -1, 4}};

    DataTableColumns table;
    table.Collect(facts, true);
    // The longest column decides: 12 points of the formula, against 7 times and 4 dataset values.
    EXPECT_EQ(table.Layout(facts, true), 12 + kHeaderRows);
    std::vector<int32_t> counts;
    for (int32_t c = 1; c < table.columnCount(); ++c)
        counts.push_back(table.id(c).count);
    // Each run takes the length of its X set: t, FT1 and FT2 have 7, X1 and FC1 have 4, X and F1
    // have 12.
    EXPECT_EQ(counts, (std::vector<int32_t>{7, 7, 7, 4, 4, 12, 12}));

    // Nothing of the earlier columns may remain: the row number column and the header rows are all
    // that is left.
    DataTableFacts empty;
    table.Collect(empty, true);
    EXPECT_EQ(table.columnCount(), 1);
    EXPECT_EQ(table.Layout(empty, true), kHeaderRows);
}

TEST(DataTableColumns, PlottedRowsAlignCurvesOfOneXSetAndDropEmptyBands)
{
    struct Case {
        const char* what;
        std::vector<TablePlot> plots;
        std::vector<int32_t> firsts; // by column order of the curves
        int32_t rows;
    };
    // A plot gives the curve's number, its point count, the place of its first point and the step
    // between points. In the first case curve 1 starts (30 - 10) / 10 = 2 rows below curve 0 and
    // ends at row 5. In the second it would start 4 rows down, but the 3 rows without points are
    // dropped, leaving 1 + 2 rows.
    const std::vector<Case> cases = {
        {"start two rows apart", {{0, 3, 10, 10}, {1, 3, 30, 10}}, {0, 2}, 5},
        {"a gap between curves goes", {{0, 1, 10, 10}, {1, 2, 50, 10}}, {0, 1}, 3},
        {"a curve without points", {{0, 4, 0, 1}, {1, 0, -1, 1}}, {0, 0}, 4},
        {"a lone curve", {{0, 6, 40, 3}}, {0}, 6},
    };
    for (const Case& test : cases) {
        DataTableFacts facts;
        std::vector<int32_t> members;
        for (size_t k = 0; k < test.plots.size(); ++k) {
            facts.freeCurves.push_back({true, "c", test.plots[k]});
            // The complement marks a member as free curve k; a plain k would name a formula.
            members.push_back(~static_cast<int32_t>(k));
        }
        facts.xDatasets = {{"xs", members, 100, 60}};
        DataTableColumns table;
        table.Collect(facts, false);
        EXPECT_EQ(table.Layout(facts, false), test.rows + kHeaderRows) << test.what;
        for (size_t k = 0; k < test.plots.size(); ++k) {
            // The column is looked up through the curve, as its number depends on the X columns
            // before it.
            const DatasetId& id = table.id(table.valueColumn(kFreeCurve, static_cast<int32_t>(k)));
            EXPECT_EQ(id.first, test.firsts[k]) << test.what << " curve " << k;
            EXPECT_EQ(id.count, test.plots[k].points) << test.what << " curve " << k;
        }
    }
}

TEST(DataTableColumns, ExtentsAndCoveringColumns)
{
    DataTableFacts facts;
    // Curve a plots places 0 and 1, curve b places 2 to 4. Both share X column 1, and the values
    // stand in columns 2 and 3.
    facts.freeCurves = {{true, "a", {0, 2, 0, 1}}, {true, "b", {1, 3, 2, 1}}};
    facts.xDatasets = {{"xs", {~0, ~1}, 10, 5}};
    DataTableColumns table;
    table.Collect(facts, false);
    table.Layout(facts, false);
    table.SetExtent(2, 2);
    table.SetExtent(3, 3);
    // Curve a covers rows 3 and 4, curve b rows 5 to 7.
    EXPECT_EQ(table.ValueColumnCovering(1, 4), 2);
    EXPECT_EQ(table.ValueColumnCovering(1, 5), 3);
    // Curve b ends after row 7, so no curve covers row 8 and the answer is 0.
    EXPECT_EQ(table.ValueColumnCovering(1, 8), 0);
    // Curve b starts at row 3 + 2 = 5. One value ends it at row 6, and the former end, 5 + 3 = 8,
    // is kept beside it, so the rows given up can still be told.
    table.SetExtent(3, 1);
    EXPECT_EQ(table.endRows[3], 6);
    EXPECT_EQ(table.previousEndRows[3], 8);
}

TEST(DataTableColumns, ChangedCurvesShowFromTheFirstOnesXColumnToTheLastOnesValues)
{
    DataTableFacts facts;
    facts.modelFunctions = {Function(0)};
    facts.fixedXCurves.resize(3);
    for (TableFixedXCurve& curve : facts.fixedXCurves)
        curve.shown = true;
    // The third curve is missing among the plotted ones but listed in all data, which the last
    // check relies on.
    facts.fixedXCurves[2].shown = false;
    DataTableColumns table;
    // Plotted only, each curve with its own X column: t FT1 t FTX1 t FTX2.
    table.Collect(facts, false);
    // FTX1 has its X values in column 3 and FTX2 its values in column 6. The range starts at the X
    // column, so that a change of either shows.
    ColumnsToShow shown = table.ColumnsOfChange({kFixedXCurve, 0}, {kFixedXCurve, 1});
    EXPECT_EQ(shown.first, 3);
    EXPECT_EQ(shown.last, 6);
    // A curve the table does not list is passed over.
    shown = table.ColumnsOfChange({kFixedXCurve, 2}, {kFixedXCurve, 2});
    EXPECT_EQ(shown.first, 0);
    EXPECT_EQ(shown.last, 0);
    // All data: one run from the model times.
    table.Collect(facts, true);
    // All data also lists the hidden FTX3: t 1, FT1 2, FTX1 3, FTX2 4, FTX3 5. The shared t column
    // is the first to show, although FTX2 stands in column 4.
    shown = table.ColumnsOfChange({kFixedXCurve, 1}, {kFixedXCurve, 2});
    EXPECT_EQ(shown.first, 1);
    EXPECT_EQ(shown.last, 5);
}

TEST(DataTableColumns, AGridThatCouldNotGrowKeepsColumnsWithinItsRows)
{
    DataTableFacts facts;
    facts.freeCurves = {{true, "a", {}}, {true, "b", {}}};
    facts.xDatasets = {{"xs", {~0, ~1}, 10, 5}};
    facts.formulas = {Formula(TableFormula::Abscissa::OwnGrid)};
    facts.formulas[0].computable = false;
    DataTableColumns table;
    table.Collect(facts, true);
    table.Layout(facts, true);
    // Twenty values would end at row 23, beyond the ten rows kept below; column 3 with its 4
    // values ends at row 7 and fits.
    table.SetExtent(1, 20);
    table.SetExtent(2, 20);
    table.SetExtent(3, 4);
    table.KeepWithin(10);
    // Long columns are cut to end at row 10, shorter ones keep their end, and empty ones stay at
    // 3, right after the header rows. The count follows the cut: 10 - 3 = 7.
    EXPECT_EQ(table.endRows, (std::vector<int32_t>{3, 10, 10, 7, 3, 3}));
    EXPECT_EQ(table.id(1).count, 7);
    // Empty columns, and a formula that cannot be computed in all data, show
    // no number that would give their width.
    EXPECT_FALSE(table.ShowsNoNumbers(facts, 3, true));
    EXPECT_TRUE(table.ShowsNoNumbers(facts, 4, true));
    // The column now has rows, so the result below comes from the formula that cannot be computed,
    // not from an empty column; for plotted points that formula makes no difference.
    table.SetExtent(5, 4);
    EXPECT_TRUE(table.ShowsNoNumbers(facts, 5, true));
    EXPECT_FALSE(table.ShowsNoNumbers(facts, 5, false));
}
