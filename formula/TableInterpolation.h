#pragma once
// Linear interpolation in a table of points (x ascending, equal neighbours
// allowed), with linear extrapolation of the first or last interval of
// non-zero width outside the table. Consecutive calls usually move a little
// along the table, so a call takes the interval of the previous one as a
// hint and walks from there; the hint is the caller's state (one per thread
// and per curve), nothing is kept here.

#include <cstdint>

namespace formula {

// The value at `x` of the table (xs[i], ys[i]), i < n, n >= 1 (n < 1 gives
// NaN). `hint`: the interval of a previous call, or negative for none (the
// walk then starts from a proportional estimate); it is clamped to 0 … n − 2.
// `intervalOut` (may be null) receives the interval e used (points e and
// e + 1), to be passed as the next hint; it is not written for n <= 1. A
// NaN x takes the first interval of non-zero width (and gives NaN there).
double InterpolateTable(const double* xs, const double* ys, int32_t n, double x, int32_t hint = -1,
                        int32_t* intervalOut = nullptr);

// A caller's hint for one table, as one object.
struct TableCursor {
    int32_t interval = -1;
    double valueAt(const double* xs, const double* ys, int32_t n, double x)
    {
        return InterpolateTable(xs, ys, n, x, interval, &interval);
    }
};

} // namespace formula
