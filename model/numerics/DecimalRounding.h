#pragma once
// The plug-in's own copies of the program's integer power and rounding to
// significant digits (the library links nothing of the program), giving the
// same bits: a continued run reads its single-precision profiles as the
// program shows them.
#include <cstdint>

namespace drift {

// x^k by repeated squaring over the bits of k (k >= 0); 1 for k = 0.
double PowInt(double x, int64_t k);

// x rounded to n significant digits, halves away from zero; 0, infinities
// and NaN as they are.
double RoundToSignificantDigits(float x, int n);

} // namespace drift
