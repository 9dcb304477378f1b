#pragma once
// The statistics of a curve's Y and X values over a range of points: sum,
// average, variance, standard deviations and confidence intervals at three
// levels, and the body of their report.
#include "analysis/GraphCurves.h"
#include "core/CurveOptions.h"

#include <string>

namespace analysis {

struct SampleStatistics {
    double sum = 0.0;
    double average = 0.0;
    double variance = 0.0; // of the sample, divided by n - 1
    double deviation = 0.0;
    double deviationOfAverage = 0.0;
};

// The statistics of Y (or X) at points first..last (at least two). The
// variance sums the squares of the deviations from the average, so it is
// never negative and constant values give 0.
SampleStatistics DescribeY(const CurvePoints& curve, int first, int last);
SampleStatistics DescribeX(const CurvePoints& curve, int first, int last);

// The report body for the record's range and choice of Y and X, in the
// graph's units (X times mx, Y times my).
std::string StatisticsBody(const CurvePoints& curve, const ANALYSISOPTIONS& record, double mx, double my);

} // namespace analysis
