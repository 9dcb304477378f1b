#include "formula/PowerShortcut.h"

#include <cmath>

namespace formula {

double LibraryPower(double base, double exponent)
{
    // Hide the exponent from the optimiser, which would turn pow(x, 2) into
    // x * x: that product is not always the library's result.
    asm("" : "+m"(exponent));
    return std::pow(base, exponent);
}

double CheckedPower(double base, double exponent, double value, double tail)
{
    return power_shortcut::roundsSafely(value, tail) ? value : LibraryPower(base, exponent);
}

} // namespace formula
