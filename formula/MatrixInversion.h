#pragma once
// Inversion of a square matrix in place by Gauss-Jordan elimination with full
// pivoting, for the built-in Invert and the nonlinear fitting.

#include <cstdint>

namespace formula {

// Inverts the n x n matrix `a` in place and sets `determinant` to det a.
// Element (i, j), 1-based, lies at a[(i - 1) + n * (j - 1)]; a matrix stored
// by rows is inverted just as well (the inverse of the transpose is the
// transpose of the inverse). `rowPivots` and `columnPivots` are work arrays of
// n entries that receive the 1-based row and column of each pivot.
// A singular matrix (a zero pivot) gives determinant 0 and leaves `a` partly
// transformed; nothing else reports it.
void GaussJordanSolve(double* a, int n, double& determinant, std::int32_t* rowPivots, std::int32_t* columnPivots);

} // namespace formula
