/*
 * Keeps a grid's counts, sizes, cell contents and selection in step. The row and column counts
 * live in the cell store, and count changes follow one order: reserve room for sizes, resize the
 * cells, then bring the size arrays and fixed counts along, so that what may throw comes before
 * the parts that cannot be undone. The selection is held twice, as a dense list and as each cell's
 * index in that list, and both must change together. IndividualGridModel overrides the sizing
 * hooks to give columns, and optionally rows, their own sizes.
 */
#include "tables/GridModel.h"

#include <algorithm>

namespace tables {

GridModel::GridModel(std::pmr::memory_resource* memory)
    : m_rowSizes(memory)
    , m_colSizes(memory)
    , m_cells(memory)
    , m_selected(memory)
    , m_kept(memory)
{
    m_rowSizes.SetShared(m_uniform.rowHeight);
    m_colSizes.SetShared(m_uniform.columnWidth);
}

bool GridModel::IsValid(const CCellRange& range) const
{
    // Only the upper corner is compared with the counts here; the other conditions rest on the
    // range's own check.
    return range.IsValid() && range.maxRow < GetRowCount() && range.maxCol < GetColumnCount();
}

void GridModel::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == GetRowCount())
        return;
    const int fixedRows = std::min(m_fixedRows, rows);
    // Reserving comes first because it may throw while nothing has changed yet. The virtual hook
    // tells how many entries the derived model needs.
    m_rowSizes.Reserve(OwnRowSizes(rows, fixedRows));
    if (rows < GetRowCount()) {
        // Entries of rows that go away would point outside the grid.
        for (size_t i = m_selected.size(); i-- > 0;)
            if (m_selected[i].row >= rows)
                SetCellSelected(m_selected[i].row, m_selected[i].col, false);
        std::erase_if(m_kept, [rows](const CCellID& cell) { return cell.row >= rows; });
    }
    // Growing may throw here, with the selection still untouched. Shrinking with the same column
    // count does not throw, so the entries removed above need no restoring.
    m_cells.Resize(rows, GetColumnCount());
    ResizeRowSizes(rows, fixedRows);
    m_fixedRows = fixedRows;
}

void GridModel::SetColumnCount(int cols)
{
    cols = std::max(cols, 0);
    if (cols == GetColumnCount())
        return;
    const int fixedCols = std::min(m_fixedCols, cols);
    m_colSizes.Reserve(OwnColumnSizes(cols, fixedCols));
    // Must succeed before the selection lists are cleared, so that a failed allocation keeps them
    // matched to the cells.
    m_cells.Resize(GetRowCount(), cols);
    // Every cell was reset, so no cell stays selected.
    m_selected.clear();
    m_kept.clear();
    ResizeColumnSizes(cols, fixedCols, true);
    m_fixedCols = fixedCols;
}

void GridModel::SetFixedRowCount(int fixedRows)
{
    fixedRows = std::max(fixedRows, 0);
    if (fixedRows == m_fixedRows)
        return;
    // Reserves for the final counts before anything changes. Asking for 8 fixed rows in a grid of
    // 5 also grows the grid to 8 rows, and m_fixedRows keeps the old value until the end.
    m_rowSizes.Reserve(OwnRowSizes(std::max(fixedRows, GetRowCount()), fixedRows));
    if (fixedRows > GetRowCount())
        SetRowCount(fixedRows);
    ResizeRowSizes(GetRowCount(), fixedRows);
    ClearSelection();
    m_fixedRows = fixedRows;
}

void GridModel::SetFixedColumnCount(int fixedCols)
{
    fixedCols = std::max(fixedCols, 0);
    if (fixedCols == m_fixedCols)
        return;
    m_colSizes.Reserve(OwnColumnSizes(std::max(fixedCols, GetColumnCount()), fixedCols));
    // Growing the column count this way resets the contents of every cell as well.
    if (fixedCols > GetColumnCount())
        SetColumnCount(fixedCols);
    // Passes false because SetColumnCount has already sized any new columns; IndividualGridModel
    // then leaves its widths alone.
    ResizeColumnSizes(GetColumnCount(), fixedCols, false);
    ClearSelection();
    m_fixedCols = fixedCols;
}

void GridModel::DeleteAllItems()
{
    // The list can be dropped without resetting each cell's state, because the cells themselves go
    // away next. The uniform sizes are kept for rows and columns added later.
    m_selected.clear();
    m_kept.clear();
    m_cells.Resize(0, 0);
    m_fixedRows = 0;
    m_fixedCols = 0;
    m_rowSizes.Resize(0, 0, 0);
    m_colSizes.Resize(0, 0, 0);
}

int GridModel::OwnRowSizes(int, int fixedRows) const
{
    // Only fixed rows have entries of their own here; the others read the shared height.
    return fixedRows;
}

int GridModel::OwnColumnSizes(int, int fixedCols) const
{
    return fixedCols;
}

void GridModel::ResizeRowSizes(int rows, int fixedRows)
{
    // Takes the fixed count as an argument because the callers update m_fixedRows only afterwards.
    m_rowSizes.Resize(rows, fixedRows, m_uniform.fixedRowHeight);
    m_rowSizes.SetShared(m_uniform.rowHeight);
}

void GridModel::ResizeColumnSizes(int cols, int fixedCols, bool)
{
    m_colSizes.Resize(cols, fixedCols, m_uniform.fixedColumnWidth);
    m_colSizes.SetShared(m_uniform.columnWidth);
}

int GridModel::GetRowHeight(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    return static_cast<int>(m_rowSizes.Size(row));
}

int GridModel::GetColumnWidth(int col) const
{
    if (col < 0 || col >= GetColumnCount())
        return -1;
    return static_cast<int>(m_colSizes.Size(col));
}

namespace {

// The size a non-fixed row or column takes: at least the minimum, at most
// 2,000,000,000 / count (so the total stays in range), else at most the maximum.
int ClampUniform(int size, int minimum, int maximum, int count)
{
    if (size < minimum)
        return minimum;
    // Keeps count times size within the total limit. With 20,000,000 rows a height of 150 becomes
    // 100, while with 1000 rows 250 is merely cut to the maximum of 200.
    if (count > 0 && size > kUniformTotalLimit / count)
        return static_cast<int>(kUniformTotalLimit / count);
    return std::min(size, maximum);
}

} // namespace

bool GridModel::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0)
        return false;
    // The row only chooses the group: any fixed row sets the height of all fixed rows, any other
    // row the shared height. The result is true even when the height was clamped.
    if (row < m_fixedRows) {
        m_uniform.fixedRowHeight = std::clamp(height, m_uniform.minRowHeight, m_uniform.maxRowHeight);
        m_rowSizes.FillOwn(0, m_fixedRows, m_uniform.fixedRowHeight);
    } else {
        m_uniform.rowHeight = ClampUniform(height, m_uniform.minRowHeight, m_uniform.maxRowHeight, GetRowCount());
        m_rowSizes.SetShared(m_uniform.rowHeight);
    }
    return true;
}

bool GridModel::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= GetColumnCount() || width < 0)
        return false;
    if (col < m_fixedCols) {
        m_uniform.fixedColumnWidth = std::clamp(width, m_uniform.minColumnWidth, m_uniform.maxColumnWidth);
        m_colSizes.FillOwn(0, m_fixedCols, m_uniform.fixedColumnWidth);
    } else {
        m_uniform.columnWidth =
            ClampUniform(width, m_uniform.minColumnWidth, m_uniform.maxColumnWidth, GetColumnCount());
        m_colSizes.SetShared(m_uniform.columnWidth);
    }
    return true;
}

void GridModel::SetUniformSizes(int rowHeight, int fixedRowHeight, int columnWidth, int fixedColumnWidth)
{
    // Only negative values are corrected here; the minimum and maximum sizes are not applied.
    m_uniform.rowHeight = std::max(rowHeight, 0);
    m_uniform.fixedRowHeight = std::max(fixedRowHeight, 0);
    m_uniform.columnWidth = std::max(columnWidth, 0);
    m_uniform.fixedColumnWidth = std::max(fixedColumnWidth, 0);
    m_rowSizes.FillOwn(0, m_fixedRows, m_uniform.fixedRowHeight);
    m_rowSizes.SetShared(m_uniform.rowHeight);
    m_colSizes.FillOwn(0, m_fixedCols, m_uniform.fixedColumnWidth);
    m_colSizes.SetShared(m_uniform.columnWidth);
}

std::string GridModel::GetItemText(int row, int col) const
{
    return std::string(ItemTextView(row, col));
}

std::string_view GridModel::ItemTextView(int row, int col) const
{
    // The view refers to the store's own memory and lasts only until the cell changes. A position
    // outside the grid looks the same as an empty cell.
    return IsValid(row, col) ? m_cells.Text(row, col) : std::string_view{};
}

bool GridModel::SetItemText(int row, int col, std::string_view text)
{
    if (!IsValid(row, col))
        return false;
    m_cells.SetText(row, col, text);
    return true;
}

bool GridModel::IsColumnReadOnly(int col) const
{
    return col >= 0 && static_cast<size_t>(col) < readOnlyColumns.size() && readOnlyColumns[col] != 0;
}

bool GridModel::SetCellSelected(int row, int col, bool select)
{
    if (!IsValid(row, col))
        return false;
    // For each selected cell, m_selected[index] is that cell and its state is index. Selecting a
    // selected cell, or deselecting an unselected one, changes nothing and still returns true.
    const int32_t index = m_cells.State(row, col);
    if (select && index < 0) {
        m_selected.push_back({row, col});
        try {
            // Storing the state may allocate a page and throw, so the new entry is taken back to
            // keep list and cells in agreement.
            m_cells.SetState(row, col, static_cast<int32_t>(m_selected.size() - 1));
        } catch (...) {
            m_selected.pop_back();
            throw;
        }
    } else if (!select && index >= 0) {
        // The last entry takes the freed place, so the list stays dense.
        m_cells.SetState(row, col, -1);
        const CCellID last = m_selected.back();
        m_selected.pop_back();
        // Deselecting A in the list A, B, C moves C to place 0 and gives it state 0. When the
        // removed cell was itself the last entry, index equals the new size and nothing has to
        // move.
        if (static_cast<size_t>(index) < m_selected.size()) {
            m_selected[index] = last;
            m_cells.SetState(last.row, last.col, index);
        }
    }
    return true;
}

CCellRange GridModel::GetSelectedCellRange() const
{
    // Starts inverted, so an empty selection returns minimum bounds above the maximum ones.
    // Otherwise the result is the bounding box, which can also contain unselected cells.
    CCellRange range{GetRowCount(), GetColumnCount(), -1, -1};
    for (const CCellID& cell : m_selected) {
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

void GridModel::ClearSelection()
{
    // Writes the states directly instead of deselecting one by one, as the whole list is dropped
    // afterwards. The kept cells stay as they are.
    for (const CCellID& cell : m_selected)
        m_cells.SetState(cell.row, cell.col, -1);
    m_selected.clear();
}

void GridModel::SetSelectedRange(CCellRange range, bool selectCells, bool restoreKept, const CCellRange& visible,
                                 const std::function<void(int, int)>& repaint)
{
    auto outOfFixed = [](int& bound, int fixed) {
        // Negative bounds are left alone so that an invalid range stays invalid. With one fixed
        // row, rows 0 to 3 become 1 to 3.
        if (bound >= 0 && bound < fixed)
            bound = fixed;
    };
    outOfFixed(range.minRow, m_fixedRows);
    outOfFixed(range.maxRow, m_fixedRows);
    outOfFixed(range.minCol, m_fixedCols);
    outOfFixed(range.maxCol, m_fixedCols);

    auto repaintIfVisible = [&](int row, int col) {
        if (repaint && visible.Contains(row, col))
            repaint(row, col);
    };
    // With selectCells false the old selection is not emptied and the kept cells are not restored;
    // only the cells of the range are deselected.
    if (selectCells) {
        for (const CCellID& cell : m_selected) {
            m_cells.SetState(cell.row, cell.col, -1);
            // Cells inside a valid range are not repainted here, because they are selected again
            // further down and repainted then.
            if (!range.Contains(cell.row, cell.col))
                repaintIfVisible(cell.row, cell.col);
        }
        m_selected.clear();
        const bool noNegativeBound = range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0;
        if (restoreKept && noNegativeBound) {
            for (const CCellID& cell : m_kept) {
                // Kept cells may have left the grid or be listed twice, so both conditions are
                // checked before selecting and repainting.
                if (IsValid(cell) && !IsCellSelected(cell.row, cell.col)) {
                    SetCellSelected(cell.row, cell.col, true);
                    repaintIfVisible(cell.row, cell.col);
                }
            }
        }
    }
    if (!IsValid(range))
        return;
    // Makes room once for the whole range, so that the list does not reallocate during the loop.
    // Rows 1 to 100 by columns 1 to 5 ask for 500 more places, even if some cells are selected
    // already.
    if (selectCells)
        m_selected.reserve(m_selected.size() +
                           static_cast<size_t>(range.maxRow - range.minRow + 1) *
                               static_cast<size_t>(range.maxCol - range.minCol + 1));
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            if (IsCellSelected(row, col) != selectCells) {
                SetCellSelected(row, col, selectCells);
                repaintIfVisible(row, col);
            }
        }
    }
}

size_t GridModel::AllocatedBytes() const
{
    // Counts list capacity rather than length, since spare room takes memory too.
    return m_cells.AllocatedBytes() + m_rowSizes.AllocatedBytes() + m_colSizes.AllocatedBytes() +
        (m_selected.capacity() + m_kept.capacity()) * sizeof(CCellID);
}

IndividualGridModel::IndividualGridModel(bool allowRowResize, std::pmr::memory_resource* memory)
    : GridModel(memory)
    , m_allowRowResize(allowRowResize)
{
    // Replaces the shared sizes set by the base constructor. Every column has its own width here,
    // so the shared width is 0.
    m_rowSizes.SetShared(kDefaultCellSize);
    m_colSizes.SetShared(0);
}

int IndividualGridModel::OwnRowSizes(int rows, int fixedRows) const
{
    return m_allowRowResize ? rows : fixedRows;
}

void IndividualGridModel::ResizeRowSizes(int rows, int fixedRows)
{
    // Unlike the base version this leaves the shared height alone, so a height set through a
    // non-fixed row survives a change of the counts.
    m_rowSizes.Resize(rows, OwnRowSizes(rows, fixedRows), m_allowRowResize ? kDefaultCellSize : 0);
}

void IndividualGridModel::ResizeColumnSizes(int cols, int, bool countChanged)
{
    if (!countChanged)
        return;
    m_colSizes.Resize(cols, cols, kDefaultCellSize);
    // A new column count sets every width back to the default, including those of columns that
    // existed before, just as the cells are reset.
    m_colSizes.FillOwn(0, cols, kDefaultCellSize);
}

bool IndividualGridModel::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0)
        return false;
    // Without row resizing, the first non-fixed row stands for the shared height. With one fixed
    // row, row 0 sets its own height, row 1 the shared one, and row 2 changes nothing although the
    // result is true.
    if (m_allowRowResize || row <= GetFixedRowCount())
        SetRowHeightEntry(row, height);
    return true;
}

void IndividualGridModel::SetRowHeightEntry(int row, int height)
{
    // Rows with an entry of their own are the fixed ones, or all of them with row resizing; any
    // later row writes the shared height. The row is not checked against the grid here.
    if (row < m_rowSizes.OwnCount())
        m_rowSizes.SetOwn(row, height);
    else
        m_rowSizes.SetShared(height);
}

void IndividualGridModel::ResetSizes()
{
    m_rowSizes.FillOwn(0, m_rowSizes.OwnCount(), kDefaultCellSize);
    m_rowSizes.SetShared(kDefaultCellSize);
    m_colSizes.FillOwn(0, m_colSizes.OwnCount(), kDefaultCellSize);
}

void IndividualGridModel::SetVisibleRowHeights(int height)
{
    if (m_allowRowResize)
        m_rowSizes.ResizeVisibleOwn(GetFixedRowCount(), GetRowCount(), height);
    else
        m_rowSizes.SetShared(height);
}

bool IndividualGridModel::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= GetColumnCount() || width < 0)
        return false;
    // Each column inside the grid has its own entry, so the check above also covers this index.
    // The width is stored unclamped, and 0 is accepted.
    m_colSizes.SetOwn(col, width);
    return true;
}

} // namespace tables
