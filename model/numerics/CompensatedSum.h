#pragma once
// Compensated summation of the simulator. Times, electrode potentials and
// surface charges of a run are kept as a pair (sum, compensation) so that
// millions of tiny increments do not vanish in the rounding of a large sum.

#include <cmath>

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

namespace compensated_detail {

inline bool signsDiffer(double a, double b)
{
    return (a < 0.0) != (b < 0.0);
}

// Splitting constant of the method: d = (0.46 v - v) + v drops the low bits
// of v so that (b - d) - (v - d) is exact where b - v would round.
inline double splitPoint(double v)
{
    return (0.46 * v - v) + v;
}

} // namespace compensated_detail

// Doubly compensated addition of x to the pair (*S, *C): the rounding error
// of every addition is carried in *C, so *S + *C is the running sum. Inline:
// the explicit update calls it for every concentration of every node. Both
// forms of each error term are computed and one is chosen, without a branch,
// so that a loop over nodes can run several nodes at once.
inline void CompensatedAdd(double x, double* S, double* C)
{
    using compensated_detail::signsDiffer;
    using compensated_detail::splitPoint;
    const double sum = *S;
    const bool xIsSmaller = std::fabs(x) <= std::fabs(sum);
    const double a = xIsSmaller ? x : sum;
    const double b = xIsSmaller ? sum : x;

    const double c = a + b;
    const double d = splitPoint(c);
    const double eOpposite = b - c;
    const double eAlike = (b - d) - (c - d);
    const double e = signsDiffer(a, b) ? eOpposite : eAlike;
    const double r = (a + e) + *C;
    const double total = r + c;
    const double dTotal = splitPoint(total);
    const double cOpposite = r + (c - total);
    const double cAlike = r + ((c - dTotal) - (total - dTotal));
    *C = signsDiffer(r, c) ? cOpposite : cAlike;
    *S = total;
}

inline void CompensatedAdd(double x, CompensatedPair* pair)
{
    CompensatedAdd(x, &pair->sum, &pair->compensation);
}

} // namespace drift
