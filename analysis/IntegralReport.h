#pragma once
// The integral of a curve over the range of its analysis record: by
// trapezoids (linear interpolation), by exponential interpolation with the
// positive and negative values integrated apart, and the report bodies of
// these and of the adaptive integration of a formula. A = xMin and B = xMax
// are in stored units; X values are compared as printed with the curve's X
// number format.
#include "analysis/GraphCurves.h"
#include "core/CurveOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// Trapezoids from A to B over the points of the range, the ends
// interpolated on the segments that hold A and B.
double LinearIntegral(const CurvePoints& curve, const ANALYSISOPTIONS& record, std::string_view xFormat);

// The points of one sign of the range, with the nearest point of that sign
// outside the range on each side where the range's own points do not reach
// A or B. Every point keeps its own X and Y.
struct SignGroup {
    bool positive = true;
    std::vector<double> x; // printed values
    std::vector<double> y;
    bool coversRange = false;
    int count = 0; // points of the range, and outside points exactly at A or B
    double integral = 0.0;
};

// The groups integrated, in the order the report lists them: both when both
// reach from A to B (the larger first, the positive one on a tie), else the
// one that does; none when neither does.
std::vector<SignGroup> ExponentialIntegral(const CurvePoints& curve, const ANALYSISOPTIONS& record,
                                           std::string_view xFormat);

// Report bodies; mx and my are the graph's X and Y value multipliers.
std::string LinearIntegralBody(const ANALYSISOPTIONS& record, double integral, double mx, double my);
std::string ExponentialIntegralBody(const ANALYSISOPTIONS& record, const std::vector<SignGroup>& groups, double mx,
                                    double my);
std::string AdaptiveIntegralBody(double a, double b, double integral, double mx, double my);

// "Integral was not computed" with the explanation of an adaptive
// integration's status; empty for a status that is not an error.
std::string IntegrationFailureText(int status);

} // namespace analysis
