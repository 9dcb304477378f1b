/*
 * Checks the conversion between grid cells and clipboard text, and the division of rows into
 * pages. Copying walks a cell range and joins the texts with tabs and line ends; pasting goes the
 * other way and returns a list of fields with their target cells. The model supplies counts, sizes
 * and selection, and a size of 0 hides a row or column.
 */
#include "tables/GridText.h"

#include <gtest/gtest.h>

using tables::GridModel;
using tables::IndividualGridModel;
using tables::PasteField;

namespace {

// Each text names its own cell, so an expected string shows where its parts came from. The counts
// must be set before the texts, because a new column count clears them.
void Fill(GridModel& model, int rows, int cols)
{
    model.SetRowCount(rows);
    model.SetColumnCount(cols);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            model.SetItemText(row, col, std::to_string(row) + ":" + std::to_string(col));
}

} // namespace

TEST(GridText, CopyKeepsTabsOfUnselectedCellsAndEndsWithoutLineEnd)
{
    GridModel model;
    Fill(model, 4, 5);
    model.SetCellSelected(1, 1, true);
    model.SetCellSelected(1, 3, true);
    // The range spans columns 1 to 3, and the unselected (1, 2) still yields an empty field, so
    // 1:3 stays two columns to the right of 1:1.
    EXPECT_EQ(tables::BuildCopyText(model, model.GetSelectedCellRange(), {}), "1:1\t\t1:3");

    model.SetCellSelected(2, 1, true);
    model.SetCellSelected(2, 2, true);
    model.SetCellSelected(2, 3, true);
    EXPECT_EQ(tables::BuildCopyText(model, model.GetSelectedCellRange(), {}), "1:1\t\t1:3\r\n2:1\t2:2\t2:3");
    EXPECT_EQ(tables::BuildCopyText(model, model.GetSelectedCellRange(),
                                    [](int row, int col) { return "full " + std::to_string(row * 10 + col); }),
              "full 11\t\tfull 13\r\nfull 21\tfull 22\tfull 23")
        << "the owner's text replaces the shown one";
}

TEST(GridText, CopySkipsHiddenColumnsAndRowsWhenAsked)
{
    IndividualGridModel model(true);
    Fill(model, 3, 3);
    for (int col = 0; col < 3; ++col)
        model.SetColumnWidth(col, 40);
    model.SetColumnWidth(1, 0);
    model.SetRowHeight(1, 0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            model.SetCellSelected(row, col, true);
    // A hidden column leaves no tab behind, unlike an unselected cell, and a hidden row leaves no
    // line end.
    EXPECT_EQ(tables::BuildCopyText(model, model.GetSelectedCellRange(), {}, {true, true}), "0:0\t0:2\r\n2:0\t2:2");
}

TEST(GridText, PasteSplitsLinesAndFields)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<PasteField> fields;
    } const cases[] = {
        {"semicolons", "1;2\n3;4", {{5, 1, "1"}, {5, 2, "2"}, {6, 1, "3"}, {6, 2, "4"}}},
        {"copied text", "a\tb\r\nc\td", {{5, 1, "a"}, {5, 2, "b"}, {6, 1, "c"}, {6, 2, "d"}}},
        {"empty line skipped", "x\n\ny", {{5, 1, "x"}, {6, 1, "y"}}},
        {"CR LF pairs clear a row", "x\r\n\r\ny", {{5, 1, "x"}, {6, 1, ""}, {7, 1, "y"}}},
        {"empty field uses a column", "a;;b", {{5, 1, "a"}, {5, 2, ""}, {5, 3, "b"}}},
        {"trailing separator adds nothing", "a;", {{5, 1, "a"}}},
        {"fields are trimmed", "  7 \t 8\r", {{5, 1, "7"}, {5, 2, "8"}}},
        {"outside the grid dropped", "a;b;c;d;e", {{5, 1, "a"}, {5, 2, "b"}, {5, 3, "c"}}},
        {"last rows", "1\n2\n3\n4\n5", {{5, 1, "1"}, {6, 1, "2"}, {7, 1, "3"}}},
    };
    GridModel model;
    // Pasting at (5, 1) leaves rows 5 to 7 and columns 1 to 3. A line without any character uses
    // no row, but one that holds only a CR counts: it is trimmed to an empty field and clears its
    // row.
    model.SetRowCount(8);
    model.SetColumnCount(4);
    for (const Case& c : cases)
        EXPECT_EQ(tables::SplitPasteText(c.text, 5, 1, model), c.fields) << c.name;
}

TEST(GridText, PasteStepsOverHiddenRowsAndColumns)
{
    IndividualGridModel model(true);
    model.SetRowCount(6);
    model.SetColumnCount(4);
    for (int col = 0; col < 4; ++col)
        model.SetColumnWidth(col, 30);
    model.SetColumnWidth(1, 0);
    model.SetRowHeight(2, 0);
    const std::vector<PasteField> expected{{1, 0, "a"}, {1, 2, "b"}, {3, 0, "c"}, {4, 0, "d"}};
    EXPECT_EQ(tables::SplitPasteText("a;b\nc\nd", 1, 0, model), expected);
}

TEST(GridText, PagesStartWithTheRowThatOverflows)
{
    IndividualGridModel model(true);
    model.SetRowCount(8);
    model.SetColumnCount(1);
    model.SetFixedRowCount(1);
    const int heights[] = {30, 10, 20, 15, 40, 5, 10, 10};
    for (int row = 0; row < 8; ++row)
        model.SetRowHeight(row, heights[row]);
    // The fixed row's 30 does not count against the 45. Rows 1 to 3 fill the page exactly and
    // still fit; row 4 would make 85, so it starts the next page.
    const std::vector<int> pages = tables::PaginateRows(model.RowSizes(), 1, 45);
    EXPECT_EQ(pages, (std::vector<int>{1, 4, 6})) << "10+20+15 fill page 1; 40+5 page 2; 10+10 page 3";
}
