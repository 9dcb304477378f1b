/*
 * Checks the rules around typing into a table cell: which cells accept an edit, which result codes
 * refuse the value, what the refusal says, which curve point a cell stands for and which number a
 * refused text names. The tests on cells share one small table, built by collecting the columns
 * from the facts, laying them out and then giving each its extent. Rows 0 to 2 are headers there,
 * so row 3 holds the first value. The remaining tests call plain functions and need no table.
 */
#include "tables/CellEditRules.h"

#include "tables/DataTableStrings.h"
#include "tables/TableCellPoints.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace tables;

namespace {

// A time graph: t, FT1 (model data) and the X dataset X1 with free curve FC1 and formula F1.
struct Table {
    DataTableFacts facts;
    DataTableColumns columns;
    // Indexed by column number; entry 0 belongs to the row numbers and stays 0.
    std::vector<unsigned> readOnly;
    Table()
    {
        // Three times fill rows 3 to 5 of columns t and FT1, while the X dataset's two points end
        // at row 4. The cases below use row 5 to tell the two lengths apart.
        facts.timeCount = 3;
        facts.modelFunctions.resize(1);
        TableFormula formula;
        formula.abscissa = TableFormula::Abscissa::XDataset;
        facts.formulas = {formula};
        facts.freeCurves = {{true, "c", {}}};
        // A member of 0 or more is a formula's index and a complemented one a free curve's, so ~0
        // is FC1 and 0 is F1. Their order here gives the column order.
        facts.xDatasets = {{"xs", {~0, 0}, -1, 2}};
        columns.Collect(facts, true);
        columns.Layout(facts, true);
        // Each column gets the full count the layout found for it, as if all its values were in
        // the grid.
        for (int32_t c = 1; c < columns.columnCount(); ++c) {
            columns.SetExtent(c, columns.id(c).count);
            readOnly.push_back(0);
        }
        // The loop above added one entry per column from 1 on. The entry put in front makes index
        // and column number agree before the flags are written by column.
        readOnly.insert(readOnly.begin(), 0);
        for (int32_t c = 1; c < columns.columnCount(); ++c)
            readOnly[static_cast<size_t>(c)] = columns.Header(facts, c).readOnly ? 1 : 0;
    }
};

} // namespace

TEST(CellEditRules, OnlyValuesOfWritableColumnsAreEditedAndNotTheRunsOwnWhileItRuns)
{
    const Table t;
    // Columns: 1 t, 2 FT1, 3 X1, 4 FC1, 5 F1.
    struct Case {
        int32_t row, col;
        bool running, allowed;
    };
    // During a run the times and the model function are locked, while X1 and FC1, which do not
    // belong to the model data, stay open.
    const std::vector<Case> cases = {
        {3, 1, false, true},  {3, 2, false, true}, {4, 3, false, true}, {4, 4, false, true},
        {3, 5, false, false}, // a formula column is read-only
        {5, 3, false, false}, // beyond the X dataset's values
        {2, 1, false, false}, // a header row
        {3, 1, true, false},  {3, 2, true, false}, {3, 3, true, true},  {3, 4, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayEditCell(t.columns, t.readOnly, c.row, c.col, c.running), c.allowed)
            << "row " << c.row << " column " << c.col << (c.running ? " running" : "");
}

TEST(CellEditRules, CodesThatRejectAValue)
{
    struct Case {
        int code;
        bool xColumn, rejected;
    };
    // Code 0 is accepted everywhere. Codes -11 and -21 are accepted in a value column but refused
    // in an X column; the other codes listed are refused in a value column.
    const std::vector<Case> cases = {
        {0, false, false},  {0, true, false},    {1, false, true},    {2, false, true},  {-1, false, true},
        {-10, false, true}, {-11, false, false}, {-21, false, false}, {-11, true, true}, {-21, true, true},
        {-12, false, true}, {-20, false, true},  {-30, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RejectsValue(c.code, c.xColumn), c.rejected) << c.code << (c.xColumn ? " X" : "");
}

TEST(CellEditRules, RejectionMessagesNameTheCellAndWhatWasTyped)
{
    RegisterDataTableStrings();
    // The message counts rows from the first data row, so grid row 5 is told as 5 - 2 = 3; the
    // column number is told unchanged. A positive code quotes the typed text.
    EXPECT_EQ(CellRejectionMessage({5, 4, false, 1, "abc", 0.0, "Not a number."}, "%-.6g"),
              "Cell at row 3, column 4 assigned illegal value \"abc\". Not a number. Previous value restored.");
    // Of the 50 typed characters the first 40 are quoted, and the reason then starts on a new
    // line.
    EXPECT_EQ(CellRejectionMessage({3, 1, true, 2, std::string(50, 'x'), 0.0, "Not a number."}, "%-.6g"),
              "Cell at row 1, column 1 assigned illegal value \"" + std::string(40, 'x') +
                  "\".\nNot a number. Previous value restored.");
    // With a negative code the message prints the number through the format instead of quoting the
    // text. A reason that starts with a space gets "A number" put before it; the one below, which
    // names its own subject, is taken as it is.
    EXPECT_EQ(CellRejectionMessage({4, 2, false, -1, "", 2e300, " must be less than 1e300."}, "%-.6g"),
              "Cell at row 2, column 2 assigned illegal value 2e+300.  A number must be less than 1e300. "
              "Previous value restored.");
    EXPECT_EQ(CellRejectionMessage({4, 3, true, -1, "", -5, "X can not be negative."}, "%-.6g"),
              "Cell at row 2, column 3 assigned illegal value -5.  X can not be negative. Previous value restored.");
}

TEST(CellEditRules, ACellStandsForThePointOfItsRowsCurve)
{
    const Table t;
    // Columns: 1 t, 2 FT1, 3 X1, 4 FC1, 5 F1; an X cell stands for the
    // first value column of its run with a value on its row.
    struct Case {
        int32_t row, col;
        std::optional<CellPoint> point;
    };
    // The place is the row less the three header rows: row 5 of the t column is place 2 of FT1 in
    // column 2, marked as an X cell.
    const std::vector<Case> cases = {
        {4, 4, CellPoint{4, 1, false}}, {3, 3, CellPoint{4, 0, true}},
        {5, 1, CellPoint{2, 2, true}},  {2, 4, std::nullopt}, // a header row
        {5, 3, std::nullopt},                                 // beyond the X dataset's values
        {3, 0, std::nullopt},                                 // the row numbers
    };
    for (const Case& c : cases) {
        const std::optional<CellPoint> point = PointOfCell(t.columns, c.row, c.col);
        // Stops the test when just one side has a point, so the comparisons below never read an
        // empty optional.
        ASSERT_EQ(point.has_value(), c.point.has_value()) << "row " << c.row << " column " << c.col;
        if (point) {
            EXPECT_EQ(point->valueColumn, c.point->valueColumn) << "row " << c.row << " column " << c.col;
            EXPECT_EQ(point->place, c.point->place) << "row " << c.row << " column " << c.col;
            EXPECT_EQ(point->xCell, c.point->xCell) << "row " << c.row << " column " << c.col;
        }
    }
}

TEST(CellEditRules, TheNumberARejectedTextNames)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A comma works as the decimal sign, and leading blanks and a plus are accepted. Overflow
    // keeps its sign as an infinity, underflow gives 0, and so does text without a number, the
    // word "inf" included.
    const std::vector<std::pair<std::string, double>> cases = {
        {"3,5", 3.5},    {" +2", 2.0}, {"-7e2", -700.0}, {"1e999", inf}, {"-1e999", -inf},
        {"1e-999", 0.0}, {"abc", 0.0}, {"", 0.0},        {"inf", 0.0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(TypedNumber(text), number) << text;
}
