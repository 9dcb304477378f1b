#pragma once
#include "tables/ui/GridCtrl2.h"

namespace tables {

// The grid of the data tables: one width per column and, with
// `allowRowResize`, one height per row (otherwise one per fixed row and one
// shared by all others). Sizes are not clamped; 0 hides a row or column.
// It fits columns and rows to their texts: while AutoFitMode is not 0 every
// text set widens its column when needed.
class CGridCtrl3 : public CGridCtrl2 {
    Q_OBJECT

public:
    explicit CGridCtrl3(bool allowRowResize = false, QWidget* parent = nullptr,
                        std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    bool Create(const QRect& rect, QWidget* parent, int id) override;
    // 1 when stored, 2 when the column was widened and the grid repainted
    // (AutoFitMode positive), 0 outside the grid.
    int SetItemText(int row, int col, const std::string& text) override;
    bool SetItemTextNotify(int row, int col, const std::string& text) override;
    void ClearCells(int minRow, int minCol, int maxRow, int maxCol) override;

    // Fits the columns to the texts of `row` and the row to the tallest of
    // them; wrapWidth is the smallest width a text is laid out in (negative:
    // the column's own width less its margins; 0: columns keep their
    // widths). Returns 0 for a row outside or hidden, 2 when a column was
    // widened, else 1.
    int FitColumnsToRowText(int row, bool resetScrollBars, int wrapWidth, int maxHeight);
    // Fits widths and heights to the texts of the fixed rows (flag 1) and/or
    // the other rows (flag 2); 0 takes AutoSizeStyle.
    void FitCellsToText(int rowRangeFlags, bool resetWidths);
    // Fits the non-fixed columns to their texts in rows [firstRow, lastRow].
    void FitColumnsToRows(int firstRow, int lastRow, bool resetWidths);
    // Rows as high as a line of the window's font and the cell margins.
    void SetRowHeightsFromFont();

    int MinTextWidth = 0;

protected:
    CopySkips CopySkipRules() const override { return {true, Sized().AllowRowResize()}; }

private:
    IndividualGridModel& Sized() { return static_cast<IndividualGridModel&>(MutableModel()); }
    const IndividualGridModel& Sized() const { return static_cast<const IndividualGridModel&>(Model()); }
};

} // namespace tables
