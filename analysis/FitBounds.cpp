/*
 * Maps a fit parameter between its raw value and a shifted, scaled coordinate in which its bounds
 * are easy to test. BoundsOf sorts a record into one of four cases, and the scale, the mapping and
 * the bounds test all branch on that case. NormalizationScale supplies the scale that a
 * ParameterScale is then built with; normalize and raw are inverses for any nonzero scale.
 */
#include "analysis/FitBounds.h"

#include <cfloat>
#include <cmath>

#include "analysis/FitMath.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

bool hasLower(const PARMFITDATA& record)
{
    // A bound of -DBL_MAX, or DBL_MAX for the upper one, means there is none.
    return record.lowerBound > -DBL_MAX;
}

bool hasUpper(const PARMFITDATA& record)
{
    return record.upperBound < DBL_MAX;
}

} // namespace

ParameterScale::Bounds BoundsOf(const PARMFITDATA& record)
{
    using Bounds = ParameterScale::Bounds;
    if (hasLower(record))
        return hasUpper(record) ? Bounds::Both : Bounds::Lower;
    return hasUpper(record) ? Bounds::Upper : Bounds::None;
}

ParameterScale::ParameterScale(const PARMFITDATA& record, double scale)
    : m_bounds(BoundsOf(record))
    , m_s(scale)
{
    const double L = record.lowerBound, U = record.upperBound;
    switch (m_bounds) {
    case Bounds::None: m_a = -DBL_MAX, m_b = DBL_MAX; break;
    case Bounds::Lower: m_a = L, m_b = DBL_MAX; break;
    case Bounds::Upper: m_a = -DBL_MAX, m_b = U; break;
    // Half the width and the centre: bounds 2 and 10 give 4 and 6. With scale 4, a raw 8 then
    // normalizes to 0.5.
    case Bounds::Both: m_a = (U - L) / 2, m_b = (U + L) / 2; break;
    }
}

double ParameterScale::normalize(double x) const
{
    switch (m_bounds) {
    case Bounds::None: return x / m_s;
    case Bounds::Lower: return (x - m_a) / m_s;
    // Measured from the upper bound, so values within it come out negative.
    case Bounds::Upper: return (x - m_b) / m_s;
    case Bounds::Both: return (x - m_b) / m_s;
    }
    return x;
}

double ParameterScale::raw(double u) const
{
    switch (m_bounds) {
    case Bounds::None: return m_s * u;
    case Bounds::Lower: return m_a + m_s * u;
    case Bounds::Upper: return m_b + m_s * u;
    case Bounds::Both: return m_b + m_s * u;
    }
    return u;
}

bool ParameterScale::outOfBounds(double u) const
{
    switch (m_bounds) {
    case Bounds::None: return false;
    // A value exactly on a bound counts as out, here and in the cases below.
    case Bounds::Lower: return u <= 0.0;
    case Bounds::Upper: return u >= 0.0;
    // The half width in scaled units: with a half width of 4 and a scale of 4, u must lie strictly
    // between -1 and 1.
    case Bounds::Both: return u <= -m_a / m_s || u >= m_a / m_s;
    }
    return false;
}

BoundsCheck CheckStartValue(const PARMFITDATA& record, double value)
{
    // Must come first, because a NaN makes both comparisons below false and would be reported as
    // valid.
    if (ClassifyDouble(value) != 0)
        return BoundsCheck::Undefined;
    if ((hasLower(record) && value <= record.lowerBound) || (hasUpper(record) && value >= record.upperBound))
        return BoundsCheck::Outside;
    return BoundsCheck::Valid;
}

double NormalizationScale(const PARMFITDATA& record, NormalizationWarning& warning)
{
    warning = NormalizationWarning::None;
    const double initial = record.initialValue;
    switch (BoundsOf(record)) {
    case ParameterScale::Bounds::Lower:
        // Compared after rounding, since a start that differs from the bound only by rounding
        // noise would give a scale near zero, and normalize divides by it.
        if (platform::roundToFourteenDigits(initial) == platform::roundToFourteenDigits(record.lowerBound)) {
            warning = NormalizationWarning::AtLowerBound;
            return 1.0;
        }
        // Puts the start at u = 1: a bound of 2 and an initial value of 5 give scale 3, and (5 -
        // 2) / 3 is 1.
        return std::fabs(initial - record.lowerBound);
    case ParameterScale::Bounds::Upper:
        if (platform::roundToFourteenDigits(initial) == platform::roundToFourteenDigits(record.upperBound)) {
            warning = NormalizationWarning::AtUpperBound;
            return 1.0;
        }
        return std::fabs(record.upperBound - initial);
    case ParameterScale::Bounds::None:
        if (initial == 0.0) {
            warning = NormalizationWarning::ZeroUnbounded;
            return 1.0;
        }
        return std::fabs(initial);
    // Does not depend on the initial value and places the two bounds at u = -1 and u = 1.
    case ParameterScale::Bounds::Both: return (record.upperBound - record.lowerBound) / 2;
    }
    return 1.0;
}

} // namespace analysis
