/*
 * Settles which argument values a formula is computed over. One part resolves the point count and
 * range from the axis, the linked data or the formula's own set, another refuses unusable ranges,
 * and a third builds evenly spaced values. The last two functions edit a formula record's links,
 * where the sign of a field carries meaning.
 */
#include "program/ArgumentValues.h"

#include "formula/EqData.h"
#include "program/ProgramStrings.h"

#include <cstdlib>

namespace program {

std::vector<double> IndependentSet(int n, double xMin, double xMax)
{
    if (n <= 0)
        return {};
    std::vector<double> values(static_cast<size_t>(n));
    // The loop body never runs for n = 1, which keeps the division by n - 1 away from zero. With n
    // = 5 from 0 to 1 it fills 0, 0.25, 0.5 and 0.75, and the line after it sets the last value
    // without rounding.
    for (int i = 0; i < n - 1; ++i)
        values[static_cast<size_t>(i)] = xMin + (xMax - xMin) * i / (n - 1);
    values.back() = n == 1 ? xMin : xMax;
    return values;
}

uint32_t ArgumentRangeRefusal(int n, double xMin, double xMax, bool timeGraph, bool minimumEmpty, bool maximumEmpty)
{
    // A reversed range matters only from two points on, since one point uses xMin alone.
    if (n > 1 && xMin > xMax)
        return timeGraph ? ids::WhenNTimeRange : ids::WhenNXRange;
    if (n < 1)
        return ids::NoPoints;
    if (minimumEmpty)
        return ids::MinimumEmpty;
    if (maximumEmpty)
        return ids::MaximumEmpty;
    return 0;
}

ArgumentRange ResolveArgumentRange(const ArgumentSource& source, ArgumentRange current)
{
    const bool independent = source.pointCount <= 0 && source.setCount >= 0;
    if (source.pointCount > 0 || (independent && source.mode == RangeFromAxis))
        return {std::abs(source.pointCount), source.axisMin, source.axisMax};
    if ((!independent && !source.linkUnset) || source.mode == RangeFromLinked)
        return {source.linked.count, source.linked.first, source.linked.last};
    if (independent) {
        // A set not made yet (chosen in the tools and not applied) has no
        // own values to read: the count and range typed stay.
        if (source.linkUnset || source.setCount <= 0 || source.own.count <= 0)
            return {source.setCount, current.xMin, current.xMax};
        return {source.own.count, source.own.first, source.own.last};
    }
    return current; // a linked set still to be chosen
}

std::optional<ArgumentRangeMode> IndependentSetForModelLink(formula::EQDATA& record, int mode, int count, int level)
{
    const bool linkedSet = record.xDatasetLink < 0;
    if (record.ownPointCount >= 0 || record.modelLink < level || (!linkedSet && mode != RangeFromLinked))
        return std::nullopt;
    record.xDatasetLink = linkedSet ? 1 : count;
    return linkedSet ? RangeFromLinked : RangeKept;
}

bool LinkToModelTimes(formula::EQDATA& record)
{
    // Linked to the model's data, which in a time graph are its times.
    if (record.ownPointCount <= 0 && record.xDatasetLink < 0 && record.modelLink >= 0)
        return false;
    if (record.ownPointCount > 0)
        record.ownPointCount = -record.ownPointCount;
    // Zero has no negative, so an empty set becomes -1 to count as linked; a set of 5 becomes -5.
    if (record.xDatasetLink >= 0)
        record.xDatasetLink = record.xDatasetLink > 0 ? -record.xDatasetLink : -1;
    record.modelLink = 0;
    return true;
}

} // namespace program
