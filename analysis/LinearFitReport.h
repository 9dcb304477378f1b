#pragma once
// The least-squares straight line through the points of a curve's analysis
// range, Y = A + B X, or with the record's fitLogarithm ln(Y) or ln(-Y) =
// A + B X through the larger group of same-sign values (an exponential fit);
// the points of the line a graph adds as a free curve, and the report body.
#include "analysis/GraphCurves.h"
#include "core/CurveOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace analysis {

enum class FitGroup { Plain, Positive, Negative };

struct LinearFit {
    FitGroup group = FitGroup::Plain;
    int n = 0; // fitted points
    double A = 0.0;
    double B = 0.0;
    double errorA = 0.0; // 0 for fewer than three points
    double errorB = 0.0;
    // The line evaluated at x: A + B x, or exp(A + B x) and -exp(A + B x)
    // for the positive and the negative group.
    double at(double x) const;
};

enum class FitRefusal {
    None,
    TooFewSameSign, // a logarithmic fit without two values of one sign
    NoDifferentX,   // the fitted points share one X
};

// The fit over the record's range; `refusal` says why there is none.
LinearFit FitStraightLine(const CurvePoints& curve, const ANALYSISOPTIONS& record, FitRefusal& refusal);

// The points of the fit line: the axis minimum when the line is extended,
// the range start when it lies before the first point, one point per
// distinct printed X of the fitted points, the range end after the last
// point, the axis maximum when extended. Limits are compared as printed.
struct FitLine {
    std::vector<double> x;
    std::vector<double> y;
    int firstFitted = 0; // the first and last data points on the line
    int lastFitted = 0;
};
FitLine FitLinePoints(const LinearFit& fit, const CurvePoints& curve, const ANALYSISOPTIONS& record,
                      std::string_view xFormat, double axisMin, double axisMax);

// The name of the line's free curve without the curve's name: "Linear fit: "
// and its logarithmic forms.
std::string FitCurvePrefix(FitGroup group);

// The report body; mx and my are the graph's multipliers.
std::string LinearFitBody(const LinearFit& fit, const FitLine& line, const CurvePoints& curve,
                          const ANALYSISOPTIONS& record, double mx, double my);

} // namespace analysis
