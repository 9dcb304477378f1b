/*
 * Fits the shown ranges of an array view to the array's shape and cell limit, then maps grid cells
 * to array elements so that they can be read, written and labelled. At most two dimensions are
 * shown as ranges, and the rest stay at one fixed value. NormalizeArrayView settles the ranges,
 * and an ArraySlice reads them from the same view. CellText and SetCellText reach an element
 * through CellPosition, which gets its indices from CellIndices. Indices are 0-based internally,
 * and 1 is added when header and title texts are made.
 */
#include "program/ArraySlice.h"

#include "formula/ArrayHandle.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ArrayDefinition.h"
#include "program/ArrayStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace program {

namespace {

// A single shown index has -1 in its second slot, and an array without dimensions fails the upper
// bound, so later code can use shownIndex[i] as a subscript once this returns true.
bool IndexShown(const ARRAYVIEWDATA& view, const formula::ARRAYDATA& array, int i)
{
    return view.shownIndexCount > 0 && view.shownIndex[i] >= 0 && view.shownIndex[i] < array.dimensionCount &&
        view.shownIndex[i] < formula::kMaxArrayDimensions;
}

// The cast truncates, so adding 0.5 rounds halves up for values that are not negative, the only
// kind LimitCells passes.
int64_t Round(double value)
{
    return static_cast<int64_t>(value + 0.5);
}

// Clamps one shown index to extent E; returns its count.
int64_t NormalizeIndex(ARRAYVIEWDATA& view, int i, int64_t extent, int64_t typedCount)
{
    int64_t start = view.start[i];
    int64_t end = view.end[i];
    int64_t count = 0;
    // A fixed start is the anchor and the end follows from it. With extent 10, start 7 and a typed
    // count of 5, the end would be 11, so it becomes 9 and the count 3.
    if (view.startFixed[i]) {
        start = std::clamp<int64_t>(start, 0, extent - 1);
        if (view.endFixed[i]) {
            end = std::clamp<int64_t>(end, start, extent - 1);
            count = end - start + 1;
        } else if (view.useMaximum[i]) {
            end = extent - 1;
            count = extent - start;
        } else {
            count = std::clamp<int64_t>(typedCount, 1, extent);
            end = start + count - 1;
            if (end >= extent) {
                end = extent - 1;
                count = extent - start;
            }
        }
    } else if (view.useMaximum[i]) {
        start = 0;
        end = std::clamp<int64_t>(end, 0, extent - 1);
        count = end + 1;
    } else {
        // Here the end is the anchor and the start is counted back. With end 2 and a typed count
        // of 5 the start would be -2, so it becomes 0 and the count 3.
        end = std::clamp<int64_t>(end, 0, extent - 1);
        count = std::clamp<int64_t>(typedCount, 1, extent);
        start = end - count + 1;
        if (start < 0) {
            start = 0;
            count = end + 1;
        }
    }
    view.start[i] = static_cast<int32_t>(start);
    view.end[i] = static_cast<int32_t>(end);
    return count;
}

// Which of the two counts give way to the cell limit: 1 only No. 1, 2 only
// No. 2, 3 both.
int Shrinking(const ARRAYVIEWDATA& view, bool shown1, bool shown2, int64_t n1, int64_t n2)
{
    // An index pinned by both start and end keeps its range while the other is given by a count or
    // the maximum, and a typed count outranks a maximum in the same way. An index with one value
    // has nothing to give up. When no rule decides, both shrink.
    auto startAndEnd = [&](int i) { return view.startFixed[i] && view.endFixed[i]; };
    auto countOrMaximum = [&](int i) { return view.countFixed[i] || view.useMaximum[i]; };
    const bool two = shown1 && shown2;
    if ((shown1 && !shown2) ||
        (two && ((startAndEnd(1) && countOrMaximum(0)) || (view.countFixed[1] && view.useMaximum[0]) || n2 == 1)))
        return 1;
    if ((shown2 && !shown1) ||
        (two && ((startAndEnd(0) && countOrMaximum(1)) || (view.countFixed[0] && view.useMaximum[1]) || n1 == 1)))
        return 2;
    return 3;
}

void LimitCells(const ARRAYVIEWDATA& view, bool shown1, bool shown2, int64_t& n1, int64_t& n2)
{
    const int64_t m = std::max<int64_t>(view.maximumCells, 1);
    // The product is compared in double because two extents of up to 32 bits each can multiply
    // past the int64_t range.
    if (static_cast<double>(m) >= static_cast<double>(n1) * static_cast<double>(n2))
        return;
    const double g = static_cast<double>(m) / (static_cast<double>(n1) * static_cast<double>(n2));
    double d1 = static_cast<double>(n1);
    double d2 = static_cast<double>(n2);
    switch (Shrinking(view, shown1, shown2, n1, n2)) {
    case 1: d1 *= g; break;
    case 2: d2 *= g; break;
    // The square root on each side scales the product by g while keeping the proportions of the
    // two counts.
    default: d1 *= std::sqrt(g); d2 *= std::sqrt(g);
    }
    // A count can't drop below 1, so the other one absorbs the rest. With limit 100, n1 = 10, n2 =
    // 500 and only No. 1 shrinking, d1 is 0.2, so n1 becomes 1 and n2 becomes 0.2 * 500 = 100.
    if (d1 < 1.0) {
        n1 = 1;
        n2 = std::max<int64_t>(Round(d1 * d2), 1);
    } else if (d2 < 1.0) {
        n2 = 1;
        n1 = std::max<int64_t>(Round(d1 * d2), 1);
    } else {
        n1 = std::max<int64_t>(Round(d1), 1);
        n2 = std::max<int64_t>(Round(d2), 1);
        // Both references are bound before either count changes, so they keep naming the same two
        // counts even if their order by size changes below.
        int64_t& larger = n1 >= n2 ? n1 : n2;
        int64_t& smaller = n1 >= n2 ? n2 : n1;
        larger = std::max<int64_t>(Round(static_cast<double>(m) / static_cast<double>(smaller)), 1);
        // Rounding may overshoot the limit. For 50 x 20 cells and limit 100, the scaled counts
        // round to 16 and 6, and the larger is recomputed as 17. As 102 is too many, the smaller
        // drops to 5 and the larger becomes 20. The last decrement suffices because rounding adds
        // at most half a unit.
        if (larger * smaller > m) {
            if (smaller > 1)
                --smaller;
            else
                --larger;
            larger = std::max<int64_t>(Round(static_cast<double>(m) / static_cast<double>(smaller)), 1);
            if (larger * smaller > m && larger > 1)
                --larger;
        }
    }
}

} // namespace

// Works in two passes: each shown index is first fitted to its extent alone, then both counts are
// cut to the cell limit and the ranges rebuilt from them. A view with no shown index is left
// alone, and so is `counts`.
void NormalizeArrayView(ARRAYVIEWDATA& view, const formula::ARRAYDATA& array, ShownCounts* counts)
{
    if (view.shownIndexCount < 1)
        return;
    const bool shown[2] = {IndexShown(view, array, 0), IndexShown(view, array, 1)};
    ShownCounts n = {1, 1};
    for (int i = 0; i < 2; ++i) {
        if (!shown[i])
            continue;
        // At least 1, because the clamps in NormalizeIndex need an upper bound of 0 or more.
        const int64_t extent = std::max<uint32_t>(array.extents[view.shownIndex[i]], 1);
        const int64_t typed = counts ? (*counts)[i] : int64_t(view.end[i]) - view.start[i] + 1;
        n[i] = NormalizeIndex(view, i, extent, typed);
    }
    const ShownCounts before = n;
    LimitCells(view, shown[0], shown[1], n[0], n[1]);
    for (int i = 0; i < 2; ++i) {
        if (!shown[i])
            continue;
        // LimitCells may raise the larger count while filling the limit. With limit 100, 1000 x 30
        // and only No. 1 shrinking, it yields 3 x 33, and the 33 has to return to 30 to stay
        // inside the extent.
        n[i] = std::min(n[i], before[i]);
        // The anchored side stays put: a fixed start moves the end, otherwise the start moves
        // towards the end.
        if (view.startFixed[i])
            view.end[i] = static_cast<int32_t>(view.start[i] + n[i] - 1);
        else
            view.start[i] = static_cast<int32_t>(view.end[i] - n[i] + 1);
    }
    if (counts)
        *counts = n;
}

ARRAYVIEWDATA FreshArrayView(const ARRAYVIEWDATA& viewTemplate, const formula::ARRAYDATA& array, int position)
{
    // The template's ranges and options carry over and may not suit this array, hence the
    // normalisation at the end. Fixed values restart at index 0.
    ARRAYVIEWDATA view = viewTemplate;
    view.arrayPosition = position;
    std::fill(std::begin(view.fixedValues), std::end(view.fixedValues), 0);
    if (array.dimensionCount <= 1) {
        view.shownIndexCount = 1;
        view.shownIndex[0] = 0;
        view.shownIndex[1] = -1;
    } else {
        view.shownIndexCount = 2;
        view.shownIndex[0] = array.dimensionCount - 2;
        view.shownIndex[1] = array.dimensionCount - 1;
    }
    NormalizeArrayView(view, array);
    return view;
}

// The slice keeps references, so the view and the array must outlive it. The header flags are
// computed only here, whereas counts are read from the view on each call, so build a new slice
// after changing a range.
ArraySlice::ArraySlice(const ARRAYVIEWDATA& view, formula::ARRAYDATA& array)
    : m_view(view)
    , m_array(array)
{
    m_h1 = shown(0) && view.start[0] < view.end[0] ? 1 : 0;
    m_h2 = shown(1) && view.start[1] < view.end[1] ? 1 : 0;
}

bool ArraySlice::shown(int i) const
{
    return IndexShown(m_view, m_array, i);
}

int64_t ArraySlice::count(int i) const
{
    return shown(i) ? std::max<int64_t>(int64_t(m_view.end[i]) - m_view.start[i] + 1, 1) : 1;
}

int64_t ArraySlice::rowCount() const
{
    // The header row holds the values of index No. 2, so its presence depends on m_h2, not m_h1.
    // Ten values of No. 1 and eight of No. 2 make 11 rows and 9 columns.
    return m_view.transpose ? count(1) + m_h1 : count(0) + m_h2;
}

int64_t ArraySlice::columnCount() const
{
    return m_view.transpose ? count(0) + m_h2 : count(1) + m_h1;
}

int64_t ArraySlice::index1At(int64_t row, int64_t column) const
{
    // Subtracting the header skips it: with a header row and start 4, grid row 1 gives index 4.
    return m_view.start[0] + (m_view.transpose ? column - m_h2 : row - m_h2);
}

int64_t ArraySlice::index2At(int64_t row, int64_t column) const
{
    return m_view.start[1] + (m_view.transpose ? row - m_h1 : column - m_h1);
}

// Every dimension first gets its fixed value, then the shown ones are overwritten from the cell.
// On false, `indices` may already be partly filled and should not be used.
bool ArraySlice::CellIndices(int64_t row, int64_t column,
                             std::array<uint32_t, formula::kMaxArrayDimensions>& indices) const
{
    if (row < headerRows() || column < headerColumns() || row >= rowCount() || column >= columnCount())
        return false;
    const int n = std::clamp(m_array.dimensionCount, 0, formula::kMaxArrayDimensions);
    for (int d = 0; d < n; ++d)
        indices[d] = static_cast<uint32_t>(std::clamp<int64_t>(m_view.fixedValues[d], 0, m_array.extents[d] - 1));
    const int64_t values[2] = {index1At(row, column), index2At(row, column)};
    for (int i = 0; i < 2; ++i) {
        if (!shown(i))
            continue;
        const int d = m_view.shownIndex[i];
        // Checked against the current extents, since the range in the view may not match the
        // array's shape.
        if (values[i] < 0 || values[i] >= m_array.extents[d])
            return false;
        indices[d] = static_cast<uint32_t>(values[i]);
    }
    return true;
}

// Sums each index times its dimension's step, in 64 bits. Without storage it returns false and
// leaves `position` unchanged.
bool ArraySlice::CellPosition(int64_t row, int64_t column, int64_t& position) const
{
    std::array<uint32_t, formula::kMaxArrayDimensions> indices{};
    if (!m_array.data || !CellIndices(row, column, indices))
        return false;
    position = 0;
    for (int d = 0; d < m_array.dimensionCount; ++d)
        position += int64_t(indices[d]) * formula::ArrayDimensionStep(m_array, d);
    return true;
}

std::string ArraySlice::CellText(int64_t row, int64_t column, std::string_view format) const
{
    const bool headerRow = row < headerRows();
    const bool headerColumn = column < headerColumns();
    if (headerRow && headerColumn)
        return {};
    // Without transposition the header row counts index No. 2, the header
    // column index No. 1.
    if (headerRow)
        return std::to_string((m_view.transpose ? index1At(row, column) : index2At(row, column)) + 1);
    if (headerColumn)
        return std::to_string((m_view.transpose ? index2At(row, column) : index1At(row, column)) + 1);
    int64_t position = 0;
    double value = 0.0;
    // A cell outside the slice, an array without storage and a failed read all show as blank.
    if (!CellPosition(row, column, position) || !formula::ReadArrayElement(m_array, position, value))
        return {};
    return platform::formatDouble(value, format);
}

bool ArraySlice::SetCellText(int64_t row, int64_t column, std::string_view text, bool commaAsPoint) const
{
    int64_t position = 0;
    if (!CellPosition(row, column, position))
        return false;
    std::string typed(text);
    if (commaAsPoint)
        std::replace(typed.begin(), typed.end(), ',', '.');
    double value = 0.0;
    // Types 0 and 1 are the floating-point ones. For the others strtol stops at the first
    // character that isn't part of an integer, so "12.7" stores 12.
    if (m_array.elementType <= 1)
        // The cells show values that are not finite as "1.#INF" and the
        // like, which a cell copied and pasted back reads as it was.
        platform::parseDecimal(typed, value, {.infNanSuffixes = true});
    else
        value = static_cast<double>(std::strtol(typed.c_str(), nullptr, 10));
    return formula::WriteArrayElement(m_array, position, value);
}

std::string ArraySlice::Title() const
{
    std::string title = FieldText(m_array.name, sizeof m_array.name) + "[";
    for (int d = 0; d < m_array.dimensionCount && d < formula::kMaxArrayDimensions; ++d) {
        if (d)
            title += ", ";
        // Finds which shown index, if any, covers dimension d; -1 means the dimension is held at
        // its fixed value. A range from 0 to 9 prints as "1 - 10", and a range of one value as a
        // single number.
        int i = -1;
        for (int k = 0; k < 2; ++k)
            if (shown(k) && m_view.shownIndex[k] == d)
                i = k;
        if (i < 0)
            title += std::to_string(m_view.fixedValues[d] + 1);
        else if (m_view.start[i] < m_view.end[i])
            title += std::to_string(m_view.start[i] + 1) + " - " + std::to_string(m_view.end[i] + 1);
        else
            title += std::to_string(m_view.start[i] + 1);
    }
    title += "]";
    if (m_view.transpose && m_view.shownIndexCount > 0) {
        // The text has to be registered before loadString can find it.
        RegisterArrayStrings();
        title += platform::loadString(array_ids::Transposed);
    }
    return title;
}

} // namespace program
