#pragma once
// The "Array view options" dialog without its widgets: which dimensions the
// window shows as index No. 1 and No. 2, the range of each (start, end,
// number of values, with the flags that say which are given), the fixed
// values of the other dimensions, the cell limit, and what Apply changes.
#include "core/ViewRecords.h"
#include "formula/ArrayData.h"
#include "program/ArraySlice.h"

#include <string>
#include <string_view>

namespace program {

class ArrayViewOptionsLogic {
public:
    enum class Flag { Start, End, Count, UseMaximum };

    ArrayViewOptionsLogic(const formula::ARRAYDATA& array, const ARRAYVIEWDATA& stored);

    const ARRAYVIEWDATA& working() const { return m_view; }
    bool shown(int i) const;
    // The dimension of index No. i + 1, -1 none.
    int dimension(int i) const { return shown(i) ? m_view.shownIndex[i] : -1; }
    bool flag(int i, Flag flag) const;
    // Which edits and boxes of index No. i + 1 take input.
    bool startEnabled(int i) const;
    bool endEnabled(int i) const;
    bool countEnabled(int i) const;
    bool countBoxesEnabled(int i) const;
    // The texts the edits show (empty for an index not shown).
    std::string startText(int i) const;
    std::string endText(int i) const;
    std::string countText(int i) const;
    std::string maximumCellsText() const { return std::to_string(m_view.maximumCells); }
    // The index grid's cell of dimension d: the range or the fixed value.
    std::string dimensionText(int d) const;
    bool dimensionReadOnly(int d) const;

    // The user's choices; each recomputes.
    void ChooseIndex(int i, int dimensionOrNone);
    void ClickFlag(int i, Flag flag, bool on);
    // A number typed into one of the dialog's fields or cells: the decimal
    // number that starts the text, 0 when none does.
    static double TypedNumber(std::string_view text);
    // Typed numbers (text that is no number counts as 0), one-based as shown.
    void TypeStart(int i, double value);
    void TypeEnd(int i, double value);
    void TypeCount(int i, double value);
    void TypeMaximumCells(double value);
    void TypeFixedValue(int d, double value);
    // A typed column width and row height within the grid's smallest and
    // largest cell sizes, and within what the shown counts allow (so that
    // the grid's whole width and height stay countable).
    int ColumnWidthFor(double typed, bool transpose) const;
    int RowHeightFor(double typed, bool transpose) const;
    // A size shown in the column width (`column`) or row height edit, lowered
    // to what the shown counts allow; the edit shows it after a recompute.
    int64_t SizeWithinCounts(int64_t shown, bool column, bool transpose) const;

    // Apply: the settings as the window is to show them, with index No. 1
    // the lower dimension. `structural` when the grid must be rebuilt.
    struct Applied {
        ARRAYVIEWDATA view;
        bool structural = false;
    };
    Applied Apply(bool transpose, bool recalculateOnEdit, int columnWidth, int rowHeight);
    // The window could not show what Apply gave: `previous` (the window's
    // settings before) comes back as the working and stored copy, with the
    // column width, row height and "Automatically recalculate formulas on
    // edit" of that Apply. Returns the settings the window takes instead.
    ARRAYVIEWDATA PutBack(const ARRAYVIEWDATA& previous);

private:
    // The shown counts from the working copy's ranges.
    void TakeCounts();
    void Recompute();

    const formula::ARRAYDATA& m_array;
    ARRAYVIEWDATA m_stored;
    ARRAYVIEWDATA m_view;
    ShownCounts m_counts = {1, 1};
};

} // namespace program
