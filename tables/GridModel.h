#pragma once
#include "tables/AxisSizes.h"
#include "tables/GridCellStore.h"
#include "tables/GridTypes.h"

#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

// The state of a grid without its window: counts, cells, sizes and the
// selection. All non-fixed rows share one height and all non-fixed columns
// one width, every fixed row one height and every fixed column one width
// (IndividualGridModel keeps a size per item instead).
//
// Operations that grow memory throw std::bad_alloc and then leave the model
// as it was; the grid window turns that into the out-of-memory message.
class GridModel {
public:
    explicit GridModel(std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    virtual ~GridModel() = default;
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    // Counts.
    int GetRowCount() const { return m_cells.RowCount(); }
    int GetColumnCount() const { return m_cells.ColumnCount(); }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedCols; }
    void SetRowCount(int rows);
    void SetColumnCount(int cols);
    void SetFixedRowCount(int fixedRows);
    void SetFixedColumnCount(int fixedCols);
    virtual void DeleteAllItems();

    // Sizes: -1 outside the grid; false for a row outside or a negative size.
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    virtual bool SetRowHeight(int row, int height);
    virtual bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const { return static_cast<int>(m_rowSizes.Start(m_fixedRows)); }
    int GetFixedColumnWidth() const { return static_cast<int>(m_colSizes.Start(m_fixedCols)); }
    int GetVirtualHeight() const { return static_cast<int>(CapExtent(m_rowSizes.Total())); }
    int GetVirtualWidth() const { return static_cast<int>(CapExtent(m_colSizes.Total())); }
    const AxisSizes& RowSizes() const { return m_rowSizes; }
    const AxisSizes& ColumnSizes() const { return m_colSizes; }

    // The uniform sizes, stored as given (the setters above clamp).
    struct UniformSizes {
        int rowHeight = 19;
        int fixedRowHeight = 19;
        int columnWidth = 143;
        int fixedColumnWidth = 50;
        int minRowHeight = 10;
        int minColumnWidth = 20;
        int maxRowHeight = 200;
        int maxColumnWidth = 200;
    };
    const UniformSizes& Uniform() const { return m_uniform; }
    void SetUniformSizes(int rowHeight, int fixedRowHeight, int columnWidth, int fixedColumnWidth);

    // Cells.
    bool IsValid(int row, int col) const
    {
        return row >= 0 && row < GetRowCount() && col >= 0 && col < GetColumnCount();
    }
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CCellRange& range) const;
    bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    std::string GetItemText(int row, int col) const;
    std::string_view ItemTextView(int row, int col) const;
    bool SetItemText(int row, int col, std::string_view text);
    void ResetCell(int row, int col) { m_cells.ResetCell(row, col); }

    // Editing rights: `editable` for the whole grid, one flag per column in
    // `readOnlyColumns`. A column past the end of that list is not read-only.
    bool editable = true;
    std::vector<unsigned> readOnlyColumns;
    bool IsColumnReadOnly(int col) const;
    bool IsCellEditable(int /*row*/, int col) const { return editable && !IsColumnReadOnly(col); }

    // Selection: the list of selected cells, and in each cell its index in
    // that list (-1 when not selected). Constant time to select, deselect or ask.
    bool SetCellSelected(int row, int col, bool select);
    bool IsCellSelected(int row, int col) const { return IsValid(row, col) && m_cells.State(row, col) >= 0; }
    const std::pmr::vector<CCellID>& SelectedCells() const { return m_selected; }
    int GetSelectedCount() const { return static_cast<int>(m_selected.size()); }
    CCellRange GetSelectedCellRange() const;
    // The cells that stay selected while a Ctrl-press adds to the selection.
    std::pmr::vector<CCellID>& KeptCells() { return m_kept; }

    // Selects `range` (fixed rows and columns are moved out of it): first the
    // list is emptied, then, when `restoreKept`, the kept cells are selected
    // again, then every cell of the range is set to `selectCells`.
    // `repaint` is told of each changed cell inside `visible`.
    void SetSelectedRange(CCellRange range, bool selectCells, bool restoreKept, const CCellRange& visible,
                          const std::function<void(int, int)>& repaint);
    void ClearSelection();

    size_t AllocatedBytes() const;

protected:
    // How many rows (columns) keep a size of their own for these counts.
    virtual int OwnRowSizes(int rows, int fixedRows) const;
    virtual int OwnColumnSizes(int cols, int fixedCols) const;
    // Brings the size arrays in step with the counts; the room for them was
    // reserved before, so this cannot fail.
    virtual void ResizeRowSizes(int rows, int fixedRows);
    virtual void ResizeColumnSizes(int cols, int fixedCols, bool countChanged);

    AxisSizes m_rowSizes;
    AxisSizes m_colSizes;
    UniformSizes m_uniform;

private:
    GridCellStore m_cells;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::pmr::vector<CCellID> m_selected;
    std::pmr::vector<CCellID> m_kept;
};

// A grid model with one width per column and, with `allowRowResize`, one
// height per row; otherwise one height per fixed row and one shared height
// for all non-fixed rows. Sizes are stored without clamping.
class IndividualGridModel : public GridModel {
public:
    // New rows and columns start this size; their owner fits them.
    static constexpr int kDefaultCellSize = 1;

    explicit IndividualGridModel(bool allowRowResize,
                                 std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    bool AllowRowResize() const { return m_allowRowResize; }
    bool SetRowHeight(int row, int height) override;
    bool SetColumnWidth(int col, int width) override;
    // Sets the row's height entry, also the shared one through any non-fixed row.
    void SetRowHeightEntry(int row, int height);
    // Every row and column the size of a new one.
    void ResetSizes();
    // Every visible non-fixed row gets `height` (without own row heights: the shared one).
    void SetVisibleRowHeights(int height);

private:
    int OwnRowSizes(int rows, int fixedRows) const override;
    int OwnColumnSizes(int cols, int) const override { return cols; }
    void ResizeRowSizes(int rows, int fixedRows) override;
    void ResizeColumnSizes(int cols, int fixedCols, bool countChanged) override;

    bool m_allowRowResize;
};

} // namespace tables
