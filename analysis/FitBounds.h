#pragma once
// The bounds of a varied parameter as the engine sees them: a normalized
// coordinate u, mapped from the raw value x so that both stages of the fit
// keep the parameter within its bounds.
#include "core/FitRecords.h"

namespace analysis {

class ParameterScale {
public:
    enum class Bounds { None, Lower, Upper, Both };

    ParameterScale() = default;
    // From the record's bounds; `scale` is s (1 when not normalized).
    ParameterScale(const PARMFITDATA& record, double scale);

    Bounds bounds() const { return m_bounds; }
    double scale() const { return m_s; }
    double normalize(double x) const;
    double raw(double u) const;
    bool outOfBounds(double u) const;

private:
    Bounds m_bounds = Bounds::None;
    double m_a = 0.0; // low slot: L, or (U - L) / 2 with both bounds
    double m_b = 0.0; // high slot: U, or (U + L) / 2 with both bounds
    double m_s = 1.0;
};

ParameterScale::Bounds BoundsOf(const PARMFITDATA& record);

// Why a parameter cannot start a fit.
enum class BoundsCheck { Valid, Undefined, Outside };
BoundsCheck CheckStartValue(const PARMFITDATA& record, double value);

// The warnings a normalized parameter can give instead of its scale.
enum class NormalizationWarning { None, AtLowerBound, AtUpperBound, ZeroUnbounded };

// The scale s of a parameter with "normalize" set: lower bound only, the
// distance of the initial value from L; upper only, its distance from U;
// none, the magnitude of the initial value; both, (U - L) / 2. (A distance,
// not a difference: an initial value on the wrong side of its bound would
// turn the scale negative and every value within the bounds out of them.) An initial value equal
// to its only bound (both rounded to 14 digits), or an unbounded initial
// value of exactly 0, gives no scale: `warning` says which, and the caller
// fits the parameter unnormalized.
double NormalizationScale(const PARMFITDATA& record, NormalizationWarning& warning);

} // namespace analysis
