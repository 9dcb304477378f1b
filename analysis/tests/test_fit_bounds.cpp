// Normalization of varied parameters: the mapping between raw and normalized
// values for each kind of bounds, what counts as out of bounds, the scale a
// normalized parameter gets and the start values that are refused.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/FitBounds.h"

using namespace analysis;

namespace {

// Bounds of -DBL_MAX and DBL_MAX stand for no bound on that side.
PARMFITDATA Record(double lower, double upper, double initial, bool normalized = true)
{
    PARMFITDATA record;
    record.lowerBound = lower;
    record.upperBound = upper;
    record.initialValue = initial;
    record.normalized = normalized ? 1 : 0;
    return record;
}

struct ScaleCase {
    const char* what;
    double lower, upper, initial;
    // Expected scale: the distance of the initial value from a single bound (3 - 1 = 2), half the
    // width between two bounds ((6 + 2) / 2 = 4), or the magnitude of the initial value without
    // bounds (|-4| = 4). Where that would be 0, the scale is 1 and a warning is given; 1.0 + 1e-16
    // rounds to exactly 1.0, so that case has distance 0 from its bound.
    double scale;
    NormalizationWarning warning;
    // NAN as the outside value marks a case without bounds, where no raw value lies outside. An
    // outside value equal to the bound shows that the bound itself is already excluded.
    double inside, outside; // raw values within and beyond the bounds
};

class BoundsScales : public ::testing::TestWithParam<ScaleCase> { };

TEST_P(BoundsScales, MapRoundTripAndKeepWithinBounds)
{
    const ScaleCase& c = GetParam();
    const PARMFITDATA record = Record(c.lower, c.upper, c.initial);
    NormalizationWarning warning = NormalizationWarning::None;
    const double s = NormalizationScale(record, warning);
    EXPECT_DOUBLE_EQ(s, c.scale) << c.what;
    EXPECT_EQ(warning, c.warning) << c.what;
    const ParameterScale scale(record, s);
    // The tolerance is relative to the raw value; the tiny addend keeps it above zero should a
    // case use 0.
    EXPECT_NEAR(scale.raw(scale.normalize(c.inside)), c.inside, 1e-12 * std::fabs(c.inside) + 1e-300) << c.what;
    EXPECT_FALSE(scale.outOfBounds(scale.normalize(c.inside))) << c.what;
    if (std::isfinite(c.outside)) {
        EXPECT_TRUE(scale.outOfBounds(scale.normalize(c.outside))) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fit, BoundsScales,
    ::testing::Values(
        ScaleCase{"none", -DBL_MAX, DBL_MAX, -4.0, 4.0, NormalizationWarning::None, 123.0, NAN},
        ScaleCase{"none at zero", -DBL_MAX, DBL_MAX, 0.0, 1.0, NormalizationWarning::ZeroUnbounded, 5.0, NAN},
        ScaleCase{"lower", 1.0, DBL_MAX, 3.0, 2.0, NormalizationWarning::None, 1.5, 1.0},
        ScaleCase{"lower at the bound", 1.0, DBL_MAX, 1.0 + 1e-16, 1.0, NormalizationWarning::AtLowerBound, 2.0, 0.5},
        // An initial value below its lower bound keeps a positive scale, so
        // values above the bound stay inside.
        ScaleCase{"lower, initial below", 1.0, DBL_MAX, -1.0, 2.0, NormalizationWarning::None, 7.0, 0.0},
        ScaleCase{"upper", -DBL_MAX, 10.0, 6.0, 4.0, NormalizationWarning::None, 9.9, 10.0},
        ScaleCase{"upper at the bound", -DBL_MAX, 10.0, 10.0, 1.0, NormalizationWarning::AtUpperBound, -3.0, 11.0},
        ScaleCase{"both", -2.0, 6.0, 0.0, 4.0, NormalizationWarning::None, 5.9, 6.0},
        ScaleCase{"both, below", -2.0, 6.0, 0.0, 4.0, NormalizationWarning::None, -1.9, -2.0}));

TEST(FitBounds, UnnormalizedParametersKeepTheirUnits)
{
    // Without normalization the value is still counted from the lower bound, only undivided: 4 - 1
    // = 3.
    const ParameterScale scale(Record(1.0, DBL_MAX, 3.0, false), 1.0);
    EXPECT_DOUBLE_EQ(scale.normalize(4.0), 3.0);
    EXPECT_DOUBLE_EQ(scale.raw(3.0), 4.0);
}

TEST(FitBounds, StartValuesOnOrBeyondABoundOrUndefinedAreRefused)
{
    const PARMFITDATA both = Record(0.0, 1.0, 0.5);
    EXPECT_EQ(CheckStartValue(both, 0.5), BoundsCheck::Valid);
    EXPECT_EQ(CheckStartValue(both, 0.0), BoundsCheck::Outside);
    EXPECT_EQ(CheckStartValue(both, 1.0), BoundsCheck::Outside);
    EXPECT_EQ(CheckStartValue(both, 2.0), BoundsCheck::Outside);
    EXPECT_EQ(CheckStartValue(both, NAN), BoundsCheck::Undefined);
    // An infinite value is undefined even for a parameter without bounds.
    EXPECT_EQ(CheckStartValue(Record(-DBL_MAX, DBL_MAX, 0), INFINITY), BoundsCheck::Undefined);
    // DBL_MAX equals the upper limit here, yet passes because that limit means unbounded.
    EXPECT_EQ(CheckStartValue(Record(-DBL_MAX, DBL_MAX, 0), DBL_MAX), BoundsCheck::Valid);
}

} // namespace
