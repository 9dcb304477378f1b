#pragma once
#include <cstdint>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace tables {

// The cells of a grid: a text and a state word each (-1, or the cell's index
// in the grid's selection list). Rows are kept in pages of a few thousand
// cells; a page is allocated when one of its cells first gets a text or a
// state, so rows that were never written or selected cost nothing but their
// share of a page pointer. A text of up to 8 bytes lives in the cell itself.
class GridCellStore {
public:
    explicit GridCellStore(std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    ~GridCellStore();
    GridCellStore(const GridCellStore&) = delete;
    GridCellStore& operator=(const GridCellStore&) = delete;

    int RowCount() const { return m_rows; }
    int ColumnCount() const { return m_cols; }

    // Keeps the cells of the remaining rows when only the row count changes;
    // a new column count resets every cell, since each row's cells move.
    // Throws std::bad_alloc and then keeps the old counts and cells.
    void Resize(int rows, int cols);

    // The position must lie inside the grid.
    std::string_view Text(int row, int col) const;
    // Throws std::bad_alloc and then leaves the cell unchanged.
    void SetText(int row, int col, std::string_view text);
    int32_t State(int row, int col) const;
    void SetState(int row, int col, int32_t state);
    // Empty text, not selected.
    void ResetCell(int row, int col);
    void ResetAll();

    // What the cells hold in memory: page tables, pages and long texts.
    size_t AllocatedBytes() const;

private:
    // A text of up to 8 bytes inline, else the address of its own copy.
    struct Text12 {
        uint32_t size;
        char bytes[8];
    };

    int PageOf(int row) const { return row >> m_pageShift; }
    size_t SlotOf(int row, int col) const
    {
        return (static_cast<size_t>(row & ((1 << m_pageShift) - 1)) * m_cols) + col;
    }
    size_t PageCells() const { return static_cast<size_t>(m_cols) << m_pageShift; }
    Text12* TextPage(int row);
    int32_t* StatePage(int row);
    void ReleaseText(Text12& text);
    void ReleasePages(size_t firstPage);
    void ResetRows(int first, int last);
    void ResetPageRows(int page, int firstRow, int lastRow);

    std::pmr::memory_resource* m_memory;
    int m_rows = 0;
    int m_cols = 0;
    int m_pageShift = 0;
    std::pmr::vector<Text12*> m_textPages;
    std::pmr::vector<int32_t*> m_statePages;
    size_t m_textPageCount = 0;
    size_t m_statePageCount = 0;
    size_t m_longTextBytes = 0;
};

} // namespace tables
