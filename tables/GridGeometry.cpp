/*
 * Maps between cells and client pixels by combining one ScrollAxis for rows with one for columns,
 * both built on the model's size arrays. Position queries ask each axis separately and join the
 * answers. The model is held by reference and must outlive this object. After counts change,
 * Invalidate has to pass the fixed counts on to the axes; ResetScrollBars does this itself before
 * it measures. EnsureVisible moves the axes first by line steps, then until the cell shows whole.
 */
#include "tables/GridGeometry.h"

#include <algorithm>

namespace tables {

GridGeometry::GridGeometry(const GridModel& model)
    : m_model(model)
    , m_rows(model.RowSizes())
    , m_cols(model.ColumnSizes())
{
    Invalidate();
}

void GridGeometry::Invalidate()
{
    m_rows.SetFixedCount(m_model.GetFixedRowCount());
    m_cols.SetFixedCount(m_model.GetFixedColumnCount());
}

void GridGeometry::SetClientSize(int width, int height)
{
    m_clientWidth = std::max(width, 0);
    m_clientHeight = std::max(height, 0);
}

bool GridGeometry::GetCellOrigin(int row, int col, int64_t& x, int64_t& y) const
{
    // Evaluation stops at the first failure, so x may be set while y is not. Use both only when
    // the result is true.
    return m_model.IsValid(row, col) && m_cols.Origin(col, x) && m_rows.Origin(row, y);
}

bool GridGeometry::GetCellRect(int row, int col, CellRect& rect) const
{
    int64_t x = 0;
    int64_t y = 0;
    if (!GetCellOrigin(row, col, x, y))
        return false;
    // The far edges are inclusive, hence the -1: a column at x = 50 with width 143 ends at 192. A
    // zero width gives right = left - 1, an empty rectangle.
    rect = {x, y, x + m_model.GetColumnWidth(col) - 1, y + m_model.GetRowHeight(row) - 1};
    return true;
}

CCellID GridGeometry::GetCellFromPt(int x, int y, bool allowFixed) const
{
    // Without fixed cells the answer needs a valid first scrollable cell; a grid with none yields
    // a default cell.
    if (!allowFixed && !m_model.IsValid(GetTopLeftNonFixedCell()))
        return {};
    return {m_rows.ItemAtPixel(y, allowFixed), m_cols.ItemAtPixel(x, allowFixed)};
}

CCellRange GridGeometry::GetVisibleNonFixedCellRange(CellRect* area) const
{
    const CCellID first = GetTopLeftNonFixedCell();
    const CCellRange range{first.row, first.col, m_rows.LastVisible(m_clientHeight), m_cols.LastVisible(m_clientWidth)};
    if (area) {
        // The fixed part plus the span from the first to the last visible column. With 50 fixed
        // pixels and three columns of 143 this is 479, which a client 400 wide clips to an
        // inclusive right edge of 399.
        const int64_t right =
            m_cols.FixedExtent() + m_cols.Sizes().Start(range.maxCol + 1) - m_cols.Sizes().Start(range.minCol);
        const int64_t bottom =
            m_rows.FixedExtent() + m_rows.Sizes().Start(range.maxRow + 1) - m_rows.Sizes().Start(range.minRow);
        *area = {0, 0, std::min<int64_t>(right, m_clientWidth) - 1, std::min<int64_t>(bottom, m_clientHeight) - 1};
    }
    return range;
}

bool GridGeometry::IsCellVisible(int row, int col) const
{
    int64_t x = 0;
    int64_t y = 0;
    // Only the origin is compared with the far edges, so a cell cut off there still counts as
    // visible.
    return GetCellOrigin(row, col, x, y) && x < m_clientWidth && y < m_clientHeight;
}

ScrollBarLayout GridGeometry::ResetScrollBars(int fullWidth, int fullHeight, int barWidth, int barHeight)
{
    // The fixed extents read next depend on the fixed counts, so these are refreshed first.
    Invalidate();
    ScrollBarLayout layout;
    const int64_t fixedWidth = m_cols.FixedExtent();
    const int64_t fixedHeight = m_rows.FixedExtent();
    if (fullWidth <= fixedWidth || fullHeight <= fixedHeight) {
        m_rows.SetBar(false, 0);
        m_cols.SetBar(false, 0);
        return layout;
    }
    const int64_t virtualWidth = m_cols.NonFixedExtent();
    const int64_t virtualHeight = m_rows.NonFixedExtent();
    // The vertical bar stays in place, disabled while it cannot scroll, so
    // its width is always taken: cells it covers are reached by scrolling.
    layout.verticalShown = true;
    // Since the vertical bar's width is always taken, the horizontal decision does not depend on
    // the vertical one, and a single pass settles both. With 500 full pixels, a 17 pixel bar, 50
    // fixed and 572 of scrollable columns, 433 remain, so the horizontal bar is needed with page
    // 433 and maximum 139.
    const int64_t usableWidth = fullWidth - barWidth;
    layout.horizontal = usableWidth - fixedWidth < virtualWidth;
    const int64_t usableHeight = fullHeight - (layout.horizontal ? barHeight : 0);
    layout.vertical = usableHeight - fixedHeight < virtualHeight;

    // A bar scrolls until the last item's end meets the client's end.
    const int64_t pageWidth = std::max<int64_t>(0, usableWidth - fixedWidth);
    // The full size exceeds the fixed cells, but taking off a bar can still make the rest
    // negative, hence the floor at 0.
    const int64_t pageHeight = std::max<int64_t>(0, usableHeight - fixedHeight);
    if (layout.horizontal) {
        layout.horizontalPage = static_cast<int>(pageWidth);
        layout.horizontalMax = static_cast<int>(std::max<int64_t>(0, virtualWidth - pageWidth));
    }
    if (layout.vertical) {
        layout.verticalPage = static_cast<int>(pageHeight);
        layout.verticalMax = static_cast<int>(std::max<int64_t>(0, virtualHeight - pageHeight));
    }
    m_cols.SetBar(layout.horizontal, layout.horizontalMax);
    m_rows.SetBar(layout.vertical, layout.verticalMax);
    return layout;
}

namespace {

// Line steps that bring `target` from outside [first, last] to the near edge:
// one per visible item between.
bool StepTowards(ScrollAxis& axis, int target, int first, int last)
{
    const AxisSizes& sizes = axis.Sizes();
    // From last = 10 to target = 13 with no hidden items this makes 3 steps. A negative last gives
    // no item to count from.
    if (target > last && last >= 0)
        return axis.LinesForward(sizes.VisibleBefore(target + 1) - sizes.VisibleBefore(last + 1));
    if (target < first)
        return axis.LinesBack(sizes.VisibleBefore(first) - sizes.VisibleBefore(target));
    return false;
}

} // namespace

bool GridGeometry::EnsureVisible(int row, int col)
{
    if (!m_model.IsValid(row, col))
        return false;
    // Taken once before any movement; stepping the columns does not alter the row bounds used
    // afterwards.
    const CCellRange visible = GetVisibleNonFixedCellRange();
    bool moved = false;
    if (col >= m_cols.FixedCount())
        moved |= StepTowards(m_cols, col, visible.minCol, visible.maxCol);
    if (row >= m_rows.FixedCount())
        moved |= StepTowards(m_rows, row, visible.minRow, visible.maxRow);

    // A cell cut off at the far edge scrolls on until it ends inside the
    // client, or until it comes first when it is larger than the view.
    moved |= m_cols.ShowWhole(col, m_clientWidth);
    // The |= operator always evaluates its right side, so the rows are moved even when the columns
    // already were.
    moved |= m_rows.ShowWhole(row, m_clientHeight);
    return moved;
}

} // namespace tables
