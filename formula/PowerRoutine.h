#pragma once
// The power operator a^b: the C library's pow, with a shortcut for the
// exponents 2 and 3 that yields exactly what pow yields.

#include <cstddef>

namespace formula {

// pow(base, exponent) of the C library, bit for bit. The exponents 2 and 3
// take a shortcut on processors with fused multiply-add: the power is formed
// exactly (for 3: to about 2^-104 relative) and rounded once, which is the
// correctly rounded power. The library's pow is within 0.54 units in the last
// place of the exact power (0.512 for powers within 2^+-90), so it returns
// that same double whenever the exact power lies within 0.4375 units of it
// (0.486 within 2^+-90): another double is then further from the exact power
// than pow's result can be. Every other case (close to the middle between
// two doubles, a power of two with a remainder, zero, infinity, NaN, results
// outside [2^-960, 2^1000]) goes to pow itself.
double Power(double base, double exponent);

// out[i] = Power(base[i], exponent) for i < count, bit for bit; `out` must
// not overlap `base`. With the shortcut the powers are formed for all points
// first and pow runs only for those that do not round safely, which keeps
// the loop free of calls and of hard-to-predict branches.
void PowerOfBlock(const double* base, double exponent, double* out, std::size_t count);

// True where the exponents 2 and 3 take the shortcut (the processor has
// fused multiply-add); code built for it may then run the shortcut inline
// (PowerShortcut.h).
bool HasPowerShortcut();

} // namespace formula
