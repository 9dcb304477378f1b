/*
 * Ties column widths and row heights to the texts in the cells. Sizes live in the
 * IndividualGridModel that the constructor hands to the base class and Sized() reaches again. The
 * fitting methods measure cells, write widths and heights into that model, and only then have the
 * layout recomputed, through SizesChanged() or Geometry().Invalidate(). AutoFitMode is the shared
 * switch: storing a text looks at it to decide whether to measure at all. A size of 0 means
 * hidden, so the fitting loops must tell a hidden item from one they have just reset.
 */
#include "tables/ui/GridCtrl3.h"

#include <QFontMetrics>

namespace tables {

CGridCtrl3::CGridCtrl3(bool allowRowResize, QWidget* parent, std::pmr::memory_resource* memory)
    : CGridCtrl2(std::make_unique<IndividualGridModel>(allowRowResize, memory), parent)
{
    AllowRowResize = allowRowResize;
}

bool CGridCtrl3::Create(const QRect& rect, QWidget* parent, int id)
{
    CGridCtrl2::Create(rect, parent, id);
    Sized().ResetSizes();
    AutoFitMode = 0;
    SizesChanged();
    return true;
}

int CGridCtrl3::SetItemText(int row, int col, const std::string& text)
{
    if (CGridCtrl2::SetItemText(row, col, text) == 0)
        return 0;
    if (AutoFitMode == 0)
        return 1;
    if (!text.empty()) {
        // MeasureCell is given no text, so the new one must already be stored when it is called.
        const QSize measured = MeasureCell(row, col, MinTextWidth);
        if (GetColumnWidth(col) < measured.width()) {
            Sized().SetColumnWidth(col, measured.width());
            Geometry().Invalidate();
            // A negative mode widens the column but leaves scroll bars and repainting to the
            // caller, and the result stays 1.
            if (AutoFitMode > 0) {
                ResetScrollBars();
                viewport()->repaint();
                return 2;
            }
            return 1;
        }
    }
    if (AutoFitMode > 0)
        RedrawCell(row, col);
    return 1;
}

bool CGridCtrl3::SetItemTextNotify(int row, int col, const std::string& text)
{
    // The owner hears of the text first; storing it fits nothing.
    const int autoFit = AutoFitMode;
    AutoFitMode = 0;
    const bool stored = CGridCtrl2::SetItemTextNotify(row, col, text);
    // Puts back the caller's mode, so the suppression lasts for this one call.
    AutoFitMode = autoFit;
    return stored;
}

void CGridCtrl3::ClearCells(int minRow, int minCol, int maxRow, int maxCol)
{
    // Only cells of the grid can change, however wide the range asked for.
    minRow = std::max(minRow, 0);
    minCol = std::max(minCol, 0);
    maxRow = std::min(maxRow, GetRowCount() - 1);
    maxCol = std::min(maxCol, GetColumnCount() - 1);
    const bool ownRowHeights = Sized().AllowRowResize();
    for (int row = minRow; row <= maxRow; ++row) {
        // Hidden cells keep their text. Without own row heights this test is skipped and only
        // hidden columns are left out.
        if (ownRowHeights && GetRowHeight(row) == 0)
            continue;
        for (int col = minCol; col <= maxCol; ++col)
            if (GetColumnWidth(col) != 0)
                ClearCell(row, col, {});
    }
    Refresh();
}

int CGridCtrl3::FitColumnsToRowText(int row, bool resetScrollBars, int wrapWidth, int maxHeight)
{
    if (!IsValid(row, 0) || GetRowHeight(row) <= 0)
        return 0;
    int result = 1;
    int tallest = 0;
    for (int col = 0; col < GetColumnCount(); ++col) {
        // With a negative wrapWidth, a column 100 wide with marginX 4 lays its text out in 92.
        const int minimum = wrapWidth >= 0 ? wrapWidth : GetColumnWidth(col) - 2 * Style(KindOf(row, col)).marginX;
        const QSize size = MeasureCell(row, col, minimum);
        tallest = std::max(tallest, size.height());
        if (wrapWidth != 0 && GetColumnWidth(col) < size.width()) {
            Sized().SetColumnWidth(col, size.width());
            result = 2;
        }
    }
    // The row takes the tallest text even if it was higher before; the cap comes afterwards. With
    // tallest 60 and maxHeight 40 the row ends at 40, while a maxHeight of 0 or less sets no cap.
    Sized().SetRowHeightEntry(row, tallest);
    if (maxHeight > 0 && maxHeight < GetRowHeight(row))
        Sized().SetRowHeight(row, maxHeight);
    Geometry().Invalidate();
    if (resetScrollBars)
        ResetScrollBars();
    return result;
}

void CGridCtrl3::FitCellsToText(int rowRangeFlags, bool resetWidths)
{
    const int flags = rowRangeFlags ? rowRangeFlags : AutoSizeStyle;
    const int fixedRows = GetFixedRowCount();
    const bool ownRowHeights = Sized().AllowRowResize();
    // With 2 fixed rows out of 10, flag 1 gives rows 0 to 1, flag 2 gives rows 2 to 9, and 3 gives
    // them all.
    const int first = (flags & 1) ? 0 : fixedRows;
    int last = (flags & 2) ? GetRowCount() - 1 : fixedRows - 1;
    // Without own row heights the first non-fixed row stands for all.
    if (!ownRowHeights)
        last = std::min(last, fixedRows);
    // Heights restart at 1, not 0, because the loop below skips rows of height 0 as hidden.
    for (int row = first; row <= last; ++row)
        if (!ownRowHeights || GetRowHeight(row) > 0)
            Sized().SetRowHeightEntry(row, 1);
    for (int col = 0; col < GetColumnCount(); ++col) {
        if (GetColumnWidth(col) == 0)
            continue;
        // The reset must follow the hidden test, since the 0 written here would otherwise read as
        // a hidden column.
        if (resetWidths)
            Sized().SetColumnWidth(col, 0);
        for (int row = first; row <= last; ++row) {
            if (GetRowHeight(row) == 0)
                continue;
            const QSize size = MeasureCell(row, col, MinTextWidth);
            if (size.width() > GetColumnWidth(col))
                Sized().SetColumnWidth(col, size.width());
            if (size.height() > GetRowHeight(row))
                Sized().SetRowHeightEntry(row, size.height());
        }
    }
    SizesChanged();
}

void CGridCtrl3::FitColumnsToRows(int firstRow, int lastRow, bool resetWidths)
{
    // The range is cut to existing non-fixed rows, so header texts do not count towards the
    // widths. Row heights stay as they are.
    const int first = std::max(firstRow, GetFixedRowCount());
    const int last = std::min(lastRow, GetRowCount() - 1);
    for (int col = GetFixedColumnCount(); col < GetColumnCount(); ++col) {
        if (GetColumnWidth(col) == 0)
            continue;
        if (resetWidths)
            Sized().SetColumnWidth(col, 0);
        for (int row = first; row <= last; ++row) {
            if (GetRowHeight(row) == 0)
                continue;
            const int width = MeasureCell(row, col, MinTextWidth).width();
            if (width > GetColumnWidth(col))
                Sized().SetColumnWidth(col, width);
        }
    }
    SizesChanged();
}

void CGridCtrl3::SetRowHeightsFromFont()
{
    const QFontMetrics metrics(font());
    const int margin = std::max(Style(NormalCell).marginY, Style(FixedColumnCell).marginY);
    Sized().SetVisibleRowHeights(metrics.size(Qt::TextSingleLine, QStringLiteral("My")).height() + 2 * margin);
    SizesChanged();
}

} // namespace tables
