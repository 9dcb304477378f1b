#pragma once
// Small numeric helpers of the fitting.
#include <cstdint>
#include <string>
#include <vector>

namespace analysis {

// 2 for a not-a-number, 1 for an infinite value, 0 for a finite one.
int ClassifyDouble(double x);

// Inverts the symmetric m x m matrix `a` (row by row) in place. The matrix
// is scaled to a unit diagonal first, so that the result does not depend on
// the units of the parameters and a large matrix of small elements is not
// taken for a singular one; false when it is singular (a diagonal element
// that is not positive, or a zero pivot), `a` then being undefined.
bool InvertCurvature(std::vector<double>& a, int m);

// Hours, minutes and seconds as "%d : %02d : %06.3f".
std::string FormatDuration(double seconds);

} // namespace analysis
