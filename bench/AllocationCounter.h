#pragma once
// Counts the bytes a program holds through operator new, for benchmarks that
// report peak memory. Linking AllocationCounter.cpp replaces the global
// operator new and delete of the whole program.

#include <cstddef>

namespace bench {

// Bytes held now.
std::size_t liveBytes();
// The most bytes held since the last call of resetPeakBytes().
std::size_t peakBytes();
void resetPeakBytes();

} // namespace bench
