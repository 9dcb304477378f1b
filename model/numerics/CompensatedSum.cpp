#include "model/numerics/CompensatedSum.h"

#include <cmath>

namespace drift {
namespace {

bool isNegative(double v) { return v < 0.0; }

bool signsDiffer(double a, double b) { return isNegative(a) != isNegative(b); }

// Splitting constant of the method: d = (0.46 v - v) + v drops the low bits
// of v so that (b - d) - (v - d) is exact where b - v would round.
double splitPoint(double v) { return (0.46 * v - v) + v; }

} // namespace

void KahanAdd(double* S, double* C, double x) {
  const double y = x - *C;
  const double t = *S + y;
  *C = (t - *S) - y;
  *S = t;
}

void CompensatedAdd(double x, double* S, double* C) {
  const bool xIsSmaller = std::fabs(x) <= std::fabs(*S);
  const double a = xIsSmaller ? x : *S;
  const double b = xIsSmaller ? *S : x;

  const double c = a + b;
  double e;
  if (signsDiffer(a, b)) {
    e = b - c;
  } else {
    const double d = splitPoint(c);
    e = (b - d) - (c - d);
  }
  const double r = (a + e) + *C;
  *S = r + c;
  if (signsDiffer(r, c)) {
    *C = r + (c - *S);
  } else {
    const double d = splitPoint(*S);
    *C = r + ((c - d) - (*S - d));
  }
}

} // namespace drift
