#pragma once
#include "tables/GridModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

// The full text of a cell as its owner knows it (the grid may show less).
using CellTextSource = std::function<std::string(int row, int col)>;

// What the copy leaves out: hidden columns (no text, no tab) and hidden rows
// (no text, no line end).
struct CopySkips {
    bool hiddenColumns = false;
    bool hiddenRows = false;
};

// The text that Copy and Cut put on the clipboard: the cells of `range` row
// by row, tab between columns, CR LF between rows, no line end after the
// last row; a cell that is not selected gives an empty text but keeps its
// tab. Without `source` each cell's own text is used.
std::string BuildCopyText(const GridModel& model, const CCellRange& range, const CellTextSource& source,
                          CopySkips skips = {});

// One field of pasted text and the cell it goes to.
struct PasteField {
    int row = 0;
    int col = 0;
    std::string text;
    friend bool operator==(const PasteField&, const PasteField&) = default;
};

// Spreads pasted text over the cells from (row, col): lines end at line feeds
// (empty lines are skipped), fields at a tab or a semicolon; each field is
// trimmed of white space. Hidden rows and columns are stepped over. Fields
// that fall outside the grid are dropped.
std::vector<PasteField> SplitPasteText(std::string_view text, int row, int col, const GridModel& model);

// The first body row of each printed page: rows are added from the first
// non-fixed one until their heights exceed `pageHeight`; the row that
// overflows starts the next page.
std::vector<int> PaginateRows(const AxisSizes& rows, int fixedRows, int64_t pageHeight);

} // namespace tables
