/*
 * Holds the working state of a dialog that picks which part of an array a grid shows. A choice or
 * typed number changes m_view or m_counts and ends in Recompute, which hands both to
 * NormalizeArrayView; the text and enabled queries then read the outcome. m_stored keeps the
 * settings last applied: Apply compares against it to decide whether the grid must be rebuilt and
 * then brings it up to date, and PutBack returns to earlier settings. The array is held by
 * reference and must outlive the object.
 */
#include "program/ArrayViewOptionsLogic.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace program {

namespace {

// Below the int32_t maximum of 2147483647, so a value capped here can be cast safely; a double
// because it is compared with typed numbers.
constexpr double kLimit = 2000000000.0;

// Turns a typed one-based position into a rounded zero-based index: 3.6 becomes 2.6, then 3, which
// the edits show as 4. The negated comparison also sends NaN to 0, and the cap comes before the
// cast because casting a double beyond int32_t is undefined.
int32_t ZeroBased(double typed)
{
    const double value = typed - 1.0;
    if (!(value >= 0.0))
        return 0;
    return static_cast<int32_t>(std::min(std::floor(value + 0.5), kLimit));
}

// The grid's smallest and largest cell sizes in pixels.
constexpr int kSmallestColumnWidth = 20;
constexpr int kSmallestRowHeight = 10;
constexpr int kLargestCellSize = 200;

// A typed cell size within the grid's sizes; `cells` of it along one axis
// stay within the limit.
int SizeWithin(double typed, int smallest, int64_t cells)
{
    // std::clamp would let NaN through to the integer cast, so it is replaced first.
    const double size = std::isnan(typed) ? smallest : std::clamp(typed, double(smallest), double(kLargestCellSize));
    // With 50,000,000 cells the limit is 40, so a typed 100 becomes 40. This limit wins over
    // `smallest`; only a size of 1 is kept as the floor.
    const int64_t limit = int64_t(kLimit) / std::max<int64_t>(cells, 1);
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(size), std::max<int64_t>(limit, 1)));
}

int64_t TypedCount(double typed)
{
    // NaN and anything below 1 count as 1. At the top, numbers too large to cast all become one
    // more than kLimit, so they still read as beyond it.
    if (!(typed >= 1.0))
        return 1;
    return typed < kLimit + 1.0 ? static_cast<int64_t>(std::floor(typed + 0.5)) : int64_t(kLimit) + 1;
}

} // namespace

double ArrayViewOptionsLogic::TypedNumber(std::string_view text)
{
    double value = 0.0;
    platform::parseDecimal(text, value);
    return value;
}

ArrayViewOptionsLogic::ArrayViewOptionsLogic(const formula::ARRAYDATA& array, const ARRAYVIEWDATA& stored)
    : m_array(array)
    , m_stored(stored)
    , m_view(stored)
{
    // The counts come from the stored ranges and must be set before Recompute passes them to the
    // normaliser.
    TakeCounts();
    Recompute();
}

void ArrayViewOptionsLogic::TakeCounts()
{
    // Both ends are included, so start 2 and end 5 make 4 values; the subtraction is widened to 64
    // bits so it cannot overflow.
    for (int i = 0; i < 2; ++i)
        m_counts[i] = shown(i) ? int64_t(m_view.end[i]) - m_view.start[i] + 1 : 1;
}

bool ArrayViewOptionsLogic::shown(int i) const
{
    // Stored settings may name a dimension this array does not have; such an index counts as not
    // shown, and Recompute resets it to -1.
    return m_view.shownIndex[i] >= 0 && m_view.shownIndex[i] < m_array.dimensionCount;
}

bool ArrayViewOptionsLogic::flag(int i, Flag flag) const
{
    switch (flag) {
    case Flag::Start: return m_view.startFixed[i] != 0;
    case Flag::End: return m_view.endFixed[i] != 0;
    case Flag::Count: return m_view.countFixed[i] != 0;
    case Flag::UseMaximum: return m_view.useMaximum[i] != 0;
    }
    return false;
}

bool ArrayViewOptionsLogic::startEnabled(int i) const
{
    return shown(i) && m_view.startFixed[i];
}

bool ArrayViewOptionsLogic::endEnabled(int i) const
{
    return shown(i) && m_view.endFixed[i];
}

bool ArrayViewOptionsLogic::countBoxesEnabled(int i) const
{
    // With both start and end given the number of values follows from them, so neither count box
    // takes input.
    return shown(i) && !(m_view.startFixed[i] && m_view.endFixed[i]);
}

bool ArrayViewOptionsLogic::countEnabled(int i) const
{
    return countBoxesEnabled(i) && m_view.countFixed[i];
}

std::string ArrayViewOptionsLogic::startText(int i) const
{
    return shown(i) ? std::to_string(int64_t(m_view.start[i]) + 1) : std::string();
}

std::string ArrayViewOptionsLogic::endText(int i) const
{
    return shown(i) ? std::to_string(int64_t(m_view.end[i]) + 1) : std::string();
}

std::string ArrayViewOptionsLogic::countText(int i) const
{
    return shown(i) ? std::to_string(m_counts[i]) : std::string();
}

std::string ArrayViewOptionsLogic::dimensionText(int d) const
{
    for (int i = 0; i < 2; ++i) {
        if (dimension(i) != d)
            continue;
        const std::string start = std::to_string(int64_t(m_view.start[i]) + 1);
        // A range of zero-based 2 to 5 reads "3 - 6"; a single value is shown without the dash.
        return m_view.start[i] == m_view.end[i] ? start : start + " - " + std::to_string(int64_t(m_view.end[i]) + 1);
    }
    return std::to_string(int64_t(m_view.fixedValues[d]) + 1);
}

bool ArrayViewOptionsLogic::dimensionReadOnly(int d) const
{
    return dimension(0) == d || dimension(1) == d;
}

// Brings the working copy into a consistent state after a change: clears what belongs to an index
// not shown, counts the shown ones and lifts an end that lies before its start, all before the
// normaliser sees the view.
void ArrayViewOptionsLogic::Recompute()
{
    for (int i = 0; i < 2; ++i) {
        if (shown(i))
            continue;
        m_view.shownIndex[i] = -1;
        m_view.startFixed[i] = m_view.endFixed[i] = m_view.countFixed[i] = m_view.useMaximum[i] = 0;
        m_counts[i] = 1;
    }
    m_view.shownIndexCount = (shown(0) ? 1 : 0) + (shown(1) ? 1 : 0);
    for (int i = 0; i < 2; ++i)
        if (shown(i) && m_view.end[i] < m_view.start[i])
            m_view.end[i] = m_view.start[i];
    // An index shown alone as No. 2 keeps its range while the normaliser
    // reads the indices by count.
    NormalizeArrayView(m_view, m_array, &m_counts);
}

void ArrayViewOptionsLogic::ChooseIndex(int i, int d)
{
    const int other = 1 - i;
    // Choosing the dimension already set, or one the array lacks, changes nothing.
    if (d == dimension(i) || (d >= 0 && d >= m_array.dimensionCount))
        return;
    // The two indices must not share a dimension. Picking the other index's dimension switches
    // this index off instead of swapping the two.
    if (d >= 0 && d == dimension(other)) {
        if (!shown(i))
            return;
        d = -1;
    }
    if (d < 0) {
        // The dimension being released gets a fixed value from its old range, the start if that
        // was given and otherwise the end. This has to happen before shownIndex is cleared, since
        // dimension(i) is -1 afterwards.
        if (shown(i))
            m_view.fixedValues[dimension(i)] = m_view.startFixed[i] ? m_view.start[i] : m_view.end[i];
        m_view.shownIndex[i] = -1;
        Recompute();
        return;
    }
    m_view.shownIndex[i] = d;
    // The template's flags, which are the same for both indices: the start
    // is given and the range runs to the extent's limit.
    m_view.startFixed[i] = 1;
    m_view.endFixed[i] = 0;
    m_view.countFixed[i] = 0;
    m_view.useMaximum[i] = 1;
    m_view.start[i] = 0;
    m_view.end[i] = 0;
    m_counts[i] = 1;
    Recompute();
}

void ArrayViewOptionsLogic::ClickFlag(int i, Flag flag, bool on)
{
    if (!shown(i))
        return;
    const uint8_t value = on ? 1 : 0;
    switch (flag) {
    case Flag::Start:
        m_view.startFixed[i] = value;
        // Switching off one end switches on the other, so a click never leaves the range without a
        // given end.
        if (!on)
            m_view.endFixed[i] = 1;
        break;
    case Flag::End:
        m_view.endFixed[i] = value;
        if (!on)
            m_view.startFixed[i] = 1;
        break;
    case Flag::Count:
        m_view.countFixed[i] = value;
        // Count and UseMaximum act as opposites: setting either one clears the other, and clearing
        // it sets the other.
        m_view.useMaximum[i] = on ? 0 : 1;
        break;
    case Flag::UseMaximum:
        m_view.useMaximum[i] = value;
        m_view.countFixed[i] = on ? 0 : 1;
        break;
    }
    Recompute();
}

void ArrayViewOptionsLogic::TypeStart(int i, double value)
{
    m_view.start[i] = ZeroBased(value);
    Recompute();
}

void ArrayViewOptionsLogic::TypeEnd(int i, double value)
{
    m_view.end[i] = ZeroBased(value);
    Recompute();
}

void ArrayViewOptionsLogic::TypeCount(int i, double value)
{
    // The count goes to m_counts, not to the view; Recompute reconciles it with start and end.
    m_counts[i] = TypedCount(value);
    Recompute();
}

void ArrayViewOptionsLogic::TypeMaximumCells(double value)
{
    // As in TypedCount, the negated test catches NaN, and the upper limit is checked before the
    // cast.
    m_view.maximumCells = !(value >= 1.0) ? 1
        : value < kLimit                  ? static_cast<int32_t>(std::floor(value + 0.5))
                                          : static_cast<int32_t>(kLimit);
    Recompute();
}

void ArrayViewOptionsLogic::TypeFixedValue(int d, double value)
{
    if (d < 0 || d >= m_array.dimensionCount)
        return;
    const int64_t last = int64_t(m_array.extents[d]) - 1;
    const double index = value - 1.0;
    // Clamped to the dimension: for an extent of 5, a typed 7 gives index 6, which is beyond 4 and
    // becomes 4.
    m_view.fixedValues[d] = !(index >= 0.0) ? 0
        : index > double(last)              ? static_cast<int32_t>(last)
                                            : static_cast<int32_t>(std::floor(index + 0.5));
    Recompute();
}

int ArrayViewOptionsLogic::ColumnWidthFor(double typed, bool transpose) const
{
    // Columns run along index No. 2, or along No. 1 when transposed, so that index's count limits
    // the width.
    return SizeWithin(typed, kSmallestColumnWidth, m_counts[transpose ? 0 : 1]);
}

int ArrayViewOptionsLogic::RowHeightFor(double typed, bool transpose) const
{
    return SizeWithin(typed, kSmallestRowHeight, m_counts[transpose ? 1 : 0]);
}

int64_t ArrayViewOptionsLogic::SizeWithinCounts(int64_t shown, bool column, bool transpose) const
{
    // Columns run along index No. 2, rows along No. 1, unless transposed.
    const int64_t cells = std::max<int64_t>(m_counts[column != transpose ? 1 : 0], 1);
    // Only lowers the size: unlike ColumnWidthFor and RowHeightFor it does not raise one below the
    // grid's smallest.
    return std::min(shown, std::max<int64_t>(int64_t(kLimit) / cells, 1));
}

ArrayViewOptionsLogic::Applied ArrayViewOptionsLogic::Apply(bool transpose, bool recalculateOnEdit, int columnWidth,
                                                            int rowHeight)
{
    // Index No. 1 is the lower dimension, and an index shown alone is No. 1.
    if ((shown(0) && shown(1) && dimension(1) < dimension(0)) || (!shown(0) && shown(1))) {
        // Everything kept per index has to move together, m_counts included, or one dimension
        // would end up with the other's range or flags.
        std::swap(m_view.shownIndex[0], m_view.shownIndex[1]);
        std::swap(m_view.start[0], m_view.start[1]);
        std::swap(m_view.end[0], m_view.end[1]);
        std::swap(m_view.startFixed[0], m_view.startFixed[1]);
        std::swap(m_view.endFixed[0], m_view.endFixed[1]);
        std::swap(m_view.countFixed[0], m_view.countFixed[1]);
        std::swap(m_view.useMaximum[0], m_view.useMaximum[1]);
        std::swap(m_counts[0], m_counts[1]);
        Recompute();
    }
    m_view.transpose = transpose ? 1 : 0;
    m_view.recalculateOnEdit = recalculateOnEdit ? 1 : 0;
    Applied applied;
    const auto width = static_cast<int16_t>(columnWidth);
    const auto height = static_cast<int16_t>(rowHeight);
    // The new sizes are compared with the working copy before they are written to it below; the
    // other settings are compared with m_stored. recalculateOnEdit is left out, so changing it
    // alone does not rebuild the grid.
    applied.structural = m_view.shownIndexCount != m_stored.shownIndexCount ||
        m_view.shownIndex[0] != m_stored.shownIndex[0] || m_view.shownIndex[1] != m_stored.shownIndex[1] ||
        m_view.transpose != m_stored.transpose || width != m_view.columnWidth || height != m_view.rowHeight;
    m_view.columnWidth = width;
    m_view.rowHeight = height;
    for (int i = 0; i < 2 && !applied.structural; ++i)
        applied.structural = shown(i) && (m_view.start[i] != m_stored.start[i] || m_view.end[i] != m_stored.end[i]);
    // Only dimensions held at a fixed value matter here; for a shown one the range was compared
    // above.
    for (int d = 0; d < m_array.dimensionCount && !applied.structural; ++d)
        applied.structural = !dimensionReadOnly(d) && m_view.fixedValues[d] != m_stored.fixedValues[d];
    // Comes after all the comparisons, which need the previous settings.
    m_stored = m_view;
    applied.view = m_view;
    return applied;
}

ARRAYVIEWDATA ArrayViewOptionsLogic::PutBack(const ARRAYVIEWDATA& previous)
{
    ARRAYVIEWDATA restored = previous;
    restored.columnWidth = m_view.columnWidth;
    restored.rowHeight = m_view.rowHeight;
    restored.recalculateOnEdit = m_view.recalculateOnEdit;
    m_view = restored;
    // The counts still belong to the rejected ranges and must be taken again before Recompute uses
    // them.
    TakeCounts();
    Recompute();
    // Stored after Recompute, so that the next Apply compares against the normalised settings.
    m_stored = m_view;
    return m_view;
}

} // namespace program
