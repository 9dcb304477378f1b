#pragma once
// The slice of a user array that its window shows: the window settings
// (ARRAYVIEWDATA) made fresh for an array and kept inside its shape and cell
// limit, and the mapping between the grid's cells and the array's indices,
// with the texts the cells and the title show.
#include "core/ViewRecords.h"
#include "formula/ArrayData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace program {

// The number of shown values per shown index (1 for an index not shown).
using ShownCounts = std::array<int64_t, 2>;

// Clamps the shown ranges of `view` to the extents of `array` and its cell
// limit. `counts`, when given, holds the typed numbers of values of the
// indices whose count is given, and receives the counts.
void NormalizeArrayView(ARRAYVIEWDATA& view, const formula::ARRAYDATA& array, ShownCounts* counts = nullptr);

// Fresh window settings of the array at `position`, from the template: one
// dimension shows index No. 1, more show the last two; normalised.
ARRAYVIEWDATA FreshArrayView(const ARRAYVIEWDATA& viewTemplate, const formula::ARRAYDATA& array, int position);

// The grid of one slice.
class ArraySlice {
public:
    ArraySlice(const ARRAYVIEWDATA& view, formula::ARRAYDATA& array);

    bool shown(int i) const;
    // Header rows and columns: a shown index with a range has a header.
    int headerRows() const { return m_view.transpose ? m_h1 : m_h2; }
    int headerColumns() const { return m_view.transpose ? m_h2 : m_h1; }
    int64_t rowCount() const;
    int64_t columnCount() const;

    // The 0-based indices of every dimension at a value cell; false for a
    // header cell or one outside the slice.
    bool CellIndices(int64_t row, int64_t column, std::array<uint32_t, formula::kMaxArrayDimensions>& indices) const;
    // The element position (formula/ArrayHandle.h) at a value cell.
    bool CellPosition(int64_t row, int64_t column, int64_t& position) const;
    // What a cell shows: a header's 1-based index value, a value formatted
    // with `format` (the project's number format for the element type), or
    // nothing.
    std::string CellText(int64_t row, int64_t column, std::string_view format) const;
    // Stores a typed text into the element at a value cell: integer types by
    // the base-10 string-to-long conversion, floating-point ones by the
    // string-to-double one; with commaAsPoint every comma reads as a point.
    // Text that is not a number stores 0. False for no value cell.
    bool SetCellText(int64_t row, int64_t column, std::string_view text, bool commaAsPoint) const;

    // "A[1 - 10, 3, 1 - 8]", with " (transposed)" when so.
    std::string Title() const;

private:
    int64_t count(int i) const;
    // The index values of No. 1 and No. 2 along rows and columns.
    int64_t index1At(int64_t row, int64_t column) const;
    int64_t index2At(int64_t row, int64_t column) const;

    const ARRAYVIEWDATA& m_view;
    formula::ARRAYDATA& m_array;
    int m_h1 = 0;
    int m_h2 = 0;
};

// The number format a value of `elementType` shows with: the second for
// 32-bit floating point, the first for every other type.
inline int NumberFormatFor(int32_t elementType)
{
    return elementType == 1 ? 1 : 0;
}

} // namespace program
