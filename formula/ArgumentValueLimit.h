#pragma once
// How many argument values a formula may be given by a project file or the
// clipboard: a count is taken only when its points can be had, checked
// before anything is allocated, so that a damaged or foreign count cannot
// fill the memory or hold the window for minutes.
#include <cstdint>
#include <span>

namespace formula {

// The most argument values a formula has: the largest set the program's
// own windows make (the N of an independent set), which is computed in
// seconds.
inline constexpr int64_t kMostArgumentValues = 100000001;
// What one point takes: its argument and its function value, as doubles.
inline constexpr uint64_t kBytesPerPoint = 2 * sizeof(double);

// Whether formulas of `counts` points each can be had: none above
// kMostArgumentValues, and all of them together within `availableBytes`
// (0: not known, no limit). Counts of 0 or less take nothing.
bool ArgumentValuesFit(std::span<const int64_t> counts, uint64_t availableBytes);
// Whether one formula of `count` points can be had with the physical memory
// the system can still give.
bool ArgumentValuesAvailable(int64_t count);

} // namespace formula
