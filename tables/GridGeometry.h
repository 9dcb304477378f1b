#pragma once
#include "tables/GridModel.h"
#include "tables/ScrollAxis.h"

namespace tables {

// An inclusive pixel rectangle of the client area.
struct CellRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = -1;
    int64_t bottom = -1;
    int64_t Width() const { return right - left + 1; }
    int64_t Height() const { return bottom - top + 1; }
};

// What the scroll bars show after ResetScrollBars. `vertical` and
// `horizontal` tell which bars can scroll; the vertical bar is shown
// (disabled while it cannot scroll) unless there is no room beside the
// fixed cells, the horizontal one only while it can scroll.
struct ScrollBarLayout {
    bool vertical = false;
    bool horizontal = false;
    bool verticalShown = false;
    int verticalMax = 0;
    int horizontalMax = 0;
    int verticalPage = 0;
    int horizontalPage = 0;
};

// The grid in pixels for a client area of a given size and the two scroll
// positions: where cells lie, which are visible, which one a point hits,
// how the scroll bars are laid out and how a cell is scrolled into view.
// Client coordinates start at the top-left corner of the fixed cells.
class GridGeometry {
public:
    explicit GridGeometry(const GridModel& model);

    ScrollAxis& Rows() { return m_rows; }
    ScrollAxis& Columns() { return m_cols; }
    const ScrollAxis& Rows() const { return m_rows; }
    const ScrollAxis& Columns() const { return m_cols; }

    // The counts or sizes changed.
    void Invalidate();
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

    CCellID GetTopLeftNonFixedCell() const { return {m_rows.First(), m_cols.First()}; }
    bool GetCellOrigin(int row, int col, int64_t& x, int64_t& y) const;
    bool GetCellRect(int row, int col, CellRect& rect) const;
    CCellID GetCellFromPt(int x, int y, bool allowFixed = true) const;
    // The visible non-fixed cells; `area` (optional) receives the client
    // area they cover, from the client origin, clipped to the client.
    CCellRange GetVisibleNonFixedCellRange(CellRect* area = nullptr) const;
    bool IsCellVisible(int row, int col) const;

    // Lays the scroll bars out for a client area of `fullWidth` x
    // `fullHeight` without bars, with bars `barWidth` thick.
    ScrollBarLayout ResetScrollBars(int fullWidth, int fullHeight, int barWidth, int barHeight);

    // Scrolls so that the cell comes into view, the way the line steps of
    // the scroll bars would, then on by whole items until it shows whole, or
    // shows its start when it is larger than the view. True when a position
    // changed.
    bool EnsureVisible(int row, int col);

private:
    const GridModel& m_model;
    ScrollAxis m_rows;
    ScrollAxis m_cols;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
};

} // namespace tables
