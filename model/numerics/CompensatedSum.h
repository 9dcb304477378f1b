#pragma once
// Compensated summation of the simulator. Times, electrode potentials and
// surface charges of a run are kept as a pair (sum, compensation) so that
// millions of tiny increments do not vanish in the rounding of a large sum.

namespace drift {

// A double with its compensation residual; the value is sum + compensation.
struct CompensatedPair {
  double sum = 0.0;
  double compensation = 0.0;
};

// Kahan's summation step: adds x to the running sum *S with the correction
// *C. In this form *C holds the rounding excess of the last additions, so
// the sum it stands for is *S - *C (not *S + *C as for CompensatedAdd).
void KahanAdd(double* S, double* C, double x);

// Doubly compensated addition of x to the pair (*S, *C): the rounding error
// of every addition is carried in *C, so *S + *C is the running sum.
void CompensatedAdd(double x, double* S, double* C);

inline void CompensatedAdd(double x, CompensatedPair* pair) {
  CompensatedAdd(x, &pair->sum, &pair->compensation);
}

} // namespace drift
