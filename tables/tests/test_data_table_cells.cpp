/*
 * Checks the text a data cell shows, from column layout through value lookup to multiplier and
 * number format. A fake value source computes each number from its column and index, so the
 * expected texts can be worked out by hand. The first test covers all data, where values come by
 * dataset, and the second covers plotted points, where an X cell must first find the curve on its
 * row. In both, the columns are collected, laid out and given extents before cells are read.
 */
#include "tables/DataTableCells.h"

#include <gtest/gtest.h>

#include <map>

using namespace tables;

namespace {

// Values by column kind: X values 10 i, function values i + 0.5, plotted
// point i of curve c at (c, 100 c + i); `limit` values exist of each.
class FakeValues : public DataTableValues {
public:
    // Tests may lower this after the cells object is built; it reads the values at each call and
    // sees the change.
    int32_t limit = 1000;
    int32_t Count(const DatasetId&) const override { return limit; }
    std::optional<double> Value(const DatasetId& column, int32_t i) const override
    {
        if (i >= limit)
            return std::nullopt;
        return column.isX() ? 10.0 * i : i + 0.5;
    }
    std::optional<Point> PlottedPoint(int32_t curve, int32_t i) const override
    {
        if (i >= limit)
            return std::nullopt;
        // The X value is the curve's own number, so the text of an X cell tells which curve
        // answered.
        return Point{static_cast<double>(curve), 100.0 * curve + i};
    }
};

} // namespace

TEST(DataTableCells, AllDataCellsPrintTheirValuesWithMultipliersAndFormat)
{
    DataTableFacts facts;
    facts.timeCount = 4;
    facts.modelFunctions.resize(1);
    DataTableColumns columns;
    columns.Collect(facts, true);
    columns.Layout(facts, true);
    columns.SetExtent(1, 4);
    columns.SetExtent(2, 3);
    // One flag per column number, the first for the row numbers.
    const std::vector<bool> doubles = {true, true, false};
    FakeValues values;
    // The X multiplier is 2 and the function multiplier -1: row 5 is point 2, whose X value 20
    // prints as 40, and row 4 of FT1 is 1.5, printed as -1.5.
    const DataTableNumbers numbers("%-.6g", "%-.2g", 2.0, -1.0);
    const DataTableCells cells(columns, doubles, values, numbers, true);

    EXPECT_EQ(cells.Text(3, 1), "0");
    EXPECT_EQ(cells.Text(5, 1), "40");
    EXPECT_EQ(cells.Text(4, 2), "-1.5");
    EXPECT_EQ(cells.Text(6, 1), "60");
    EXPECT_EQ(cells.Text(6, 2), "") << "beyond the column's end";
    EXPECT_EQ(cells.Text(2, 1), "") << "a header row";
    // Both columns still reach past row 4; now the source itself has no value for point 1.
    values.limit = 1;
    EXPECT_EQ(cells.Text(4, 1), "") << "beyond the dataset's own values";
}

TEST(DataTableCells, PlottedXCellsTakeTheCurveThatCoversTheirRow)
{
    DataTableFacts facts;
    facts.freeCurves = {{true, "a", {0, 2, 0, 1}}, {true, "b", {1, 2, 3, 1}}};
    facts.xDatasets = {{"xs", {~0, ~1}, 10, 5}};
    DataTableColumns columns;
    columns.Collect(facts, false);
    columns.Layout(facts, false);
    columns.SetExtent(2, 2);
    columns.SetExtent(3, 2);
    // The X column spans both curves, 2 + 2 rows, and so ends after row 6.
    columns.SetExtent(1, 4);
    const std::vector<bool> doubles(4, true);
    FakeValues values;
    const DataTableNumbers numbers("%-.6g", "%-.6g", 1.0, 1.0);
    const DataTableCells cells(columns, doubles, values, numbers, false);

    // Curve a (number 0) fills rows 3 and 4; curve b (number 1) starts at row 5 after the empty band went.
    EXPECT_EQ(columns.id(3).first, 2);
    EXPECT_EQ(cells.Text(4, 2), "1");
    EXPECT_EQ(cells.Text(5, 2), "");
    // Row 5 is data row 2, where curve b starts, so it shows b's point 0: 100 * 1 + 0.
    EXPECT_EQ(cells.Text(5, 3), "100");
    EXPECT_EQ(cells.Text(6, 3), "101");
    EXPECT_EQ(cells.Text(3, 1), "0");
    EXPECT_EQ(cells.Text(6, 1), "1");
    EXPECT_EQ(cells.Text(7, 1), "");
}
