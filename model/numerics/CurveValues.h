#pragma once
// Y values of a curve or profile stored as doubles or floats by a precision
// flag (1 double, 0 float). Values are read as doubles; a value written into
// a float array is rounded to float.

#include <cstdint>

namespace drift {

inline double ReadCurveValue(const void* values, int isDouble, int k)
{
    return isDouble ? static_cast<const double*>(values)[k] : static_cast<const float*>(values)[k];
}

inline void WriteCurveValue(void* values, int isDouble, int k, double v)
{
    if (isDouble)
        static_cast<double*>(values)[k] = v;
    else
        static_cast<float*>(values)[k] = static_cast<float>(v);
}

} // namespace drift
