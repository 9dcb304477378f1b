/*
 * Turns a cell range into clipboard text, clipboard text into fields for cells, and row heights
 * into page starts. The functions keep no state and work on the model or sizes passed in. Copy and
 * paste both read a size of 0 in AxisSizes as hidden.
 */
#include "tables/GridText.h"

namespace tables {

std::string BuildCopyText(const GridModel& model, const CCellRange& range, const CellTextSource& source,
                          CopySkips skips)
{
    std::string text;
    if (!model.IsValid(range))
        return text;
    const AxisSizes& rows = model.RowSizes();
    const AxisSizes& cols = model.ColumnSizes();
    bool firstRow = true;
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        if (skips.hiddenRows && rows.Size(row) == 0)
            continue;
        // The line end goes in front of each copied row but the first, so hidden rows at either
        // end of the range leave no stray one.
        if (!firstRow)
            text += "\r\n";
        bool firstCol = true;
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            if (skips.hiddenColumns && cols.Size(col) == 0)
                continue;
            if (!firstCol)
                text += '\t';
            // Cleared before the selection test, so an unselected first cell is still followed by
            // a tab.
            firstCol = false;
            if (!model.IsCellSelected(row, col))
                continue;
            if (source)
                text += source(row, col);
            else
                text += model.ItemTextView(row, col);
        }
        if (firstRow) {
            // Room for every row at a little more than the first one's size,
            // so the text is seldom moved as it grows.
            const size_t rowCount = static_cast<size_t>(range.maxRow - row) + 1;
            // With 10 rows left and a first row of 40 characters this is 10 * 42 * 9 / 8 = 472;
            // the 2 is for the CR LF.
            text.reserve(rowCount * (text.size() + 2) * 9 / 8);
        }
        firstRow = false;
    }
    return text;
}

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view field)
{
    const size_t first = field.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(kWhiteSpace) - first + 1);
}

// `index` moved past hidden items; the number stepped over is added to `skipped`.
int PastHidden(const AxisSizes& sizes, int index, int& skipped)
{
    if (index >= sizes.Count() || sizes.Size(index) > 0)
        return index;
    // With items 3 and 4 hidden, index 3 becomes 5 and `skipped` grows by 2. With nothing visible
    // behind it the result is Count(), which lies outside the grid.
    const int next = sizes.NextVisible(index);
    const int moved = next < 0 ? sizes.Count() : next;
    skipped += moved - index;
    return moved;
}

} // namespace

std::vector<PasteField> SplitPasteText(std::string_view text, int row, int col, const GridModel& model)
{
    std::vector<PasteField> fields;
    int lineCount = 0;
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // Without the npos test, npos + 1 would wrap to 0 and the loop would never end.
        text = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 1);
        if (line.empty())
            continue;
        const int targetRow = PastHidden(model.RowSizes(), row + lineCount, lineCount);
        int fieldCount = 0;
        // A separator at the very end of a line opens no further field, but a CR behind it does,
        // as an empty one.
        do {
            const size_t separator = line.find_first_of("\t;");
            const std::string_view field = line.substr(0, separator);
            line = separator == std::string_view::npos ? std::string_view{} : line.substr(separator + 1);
            const int targetCol = PastHidden(model.ColumnSizes(), col + fieldCount, fieldCount);
            if (model.IsValid(targetRow, targetCol))
                fields.push_back({targetRow, targetCol, std::string(Trim(field))});
            ++fieldCount;
        } while (!line.empty());
        ++lineCount;
    }
    return fields;
}

std::vector<int> PaginateRows(const AxisSizes& rows, int fixedRows, int64_t pageHeight)
{
    std::vector<int> pages{fixedRows};
    int64_t sum = 0;
    for (int row = fixedRows; row < rows.Count(); ++row) {
        const int64_t height = rows.Size(row);
        sum += height;
        // With rows of 40 and a page of 100 the third row brings the sum to 120 and opens a page
        // whose sum starts at 40. An exact fit stays on the page.
        if (sum > pageHeight) {
            pages.push_back(row);
            sum = height;
        }
    }
    return pages;
}

} // namespace tables
