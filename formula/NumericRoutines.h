#pragma once
// Small numeric helpers shared by the formula language, the graph windows, the
// data analysis, the data tables, the project reader and the model plug-in:
// searching an abscissa in an ascending array, choosing the ends of an x
// range, rounding, integer powers, number formatting and sorting an index
// array by 64-bit keys. All of them are pure apart from writing the arrays
// they are given, keep no static data and may run on any thread.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formula {

// The one not-a-number value that stands for "no value" in formula results,
// interpolations and aborted calculations.
inline constexpr double kNotANumber = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});

// v rounded half away from zero: floor(v + 0.5) for v >= 0, ceil(v - 0.5)
// otherwise (not-a-number stays not-a-number).
double RoundHalfAwayFromZero(double v);

// Interval of x in the ascending values[0..count-1] (count >= 1): -1 below
// values[0], count - 1 from values[count - 1] on, otherwise i with
// values[i] <= x < values[i + 1] or an index whose element equals x. The
// search starts at hint when 0 <= hint < count (else at count / 2); it bisects
// when count >= threshold and walks step by step from the start otherwise.
int LocateInSortedArray(double x, const double* values, int count, int hint, int threshold);
int LocateInSortedFloatArray(double x, const float* values, int count, int hint, int threshold);

// The double read back from `value` printed with `format` (one floating
// conversion): the value as the user sees it, so that values that print
// alike compare equal. Infinities, not-a-number and values whose format is
// unusable pass unchanged.
double PrintedValue(double value, std::string_view format);

// The point that starts (direction 0) or ends (direction != 0) an x range over
// the ascending values[0..count-1]. Values are compared as printed with
// `format` (one floating conversion), so values that print alike count as
// equal: a range starting at a repeated abscissa begins with the last point
// there, a range ending at one stops at its first point. The result lies in
// 0..count - 1; with count < 1 it is 0 for direction 0 and -1 otherwise.
int FindPointIndexByX(int direction, double x, const double* values, std::string_view format, int count);
int FindPointIndexByX(int direction, double x, const float* values, std::string_view format, int count);

// x rounded half away from zero. With a reference r, the one of the two
// integers around x that lies nearer to r (the truncated value on a tie).
// Values beyond the int32 range are clamped to it; not-a-number gives 0.
int RoundToInteger(double x, const double* ref = nullptr);

// x^n by binary powering over the bits of |n|; x^0 is 1 for every x.
double PowInt(double x, int n);

// x rounded to n significant decimal digits (the callers pass 7): the double
// nearest to those digits, so 0.1f gives 0.1.
double RoundToSignificantDigits(float x, int n);
// The same for `count` values at once, into `rounded`.
void RoundToSignificantDigits(const float* values, double* rounded, std::size_t count, int n);

// One number formatted by its magnitude a = |x| with 0 < lo <= mid <= hi:
// fmtLarge for a >= hi or 0 < a < lo, fmtMid for mid <= a < hi, fmtSmall for
// lo <= a < mid; zero is printed as +0.0 with fmtZero when one is given (not
// empty), else with fmtLarge. Not-a-number is printed with fmtLarge.
std::string FormatNumberByMagnitude(double x, double lo, double mid, double hi, std::string_view fmtSmall,
                                    std::string_view fmtMid, std::string_view fmtLarge, std::string_view fmtZero = {});

// The double read back from the text of x printed with `format` ("%-.6e" when
// empty or not a floating conversion): 0.1f becomes 0.1. Infinities and
// not-a-number pass unchanged.
double FloatToDisplayDouble(float x, std::string_view format = {});

// Sorts keys[lo..hi] ascending and moves indices[lo..hi] along with them
// (not stable: equal keys keep the order the hole partition gives them).
void QuickSortKeysWithIndices(std::int64_t* keys, int lo, int hi, std::int32_t* indices);

// indices[k] = position before sorting of the k-th smallest key; the keys end
// up sorted. Nothing is touched for count <= 0.
void SortIndicesByKey(int count, std::int64_t* keys, std::int32_t* indices);

// IEEE double constants: 1 smallest normalized number, 2 largest number,
// 3 2^-53, 4 machine epsilon 2^-52, 5 log10(2). Other indices give 0.
double MachineConstant(int i);

} // namespace formula
