#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct MemoryStatus {
    uint64_t totalPhysical = 0;     // bytes of RAM
    uint64_t availablePhysical = 0; // bytes the system can still give without swapping
};

// Path of the running program file and the folder that holds it (no trailing slash).
std::string programPath();
std::string programFolder();

MemoryStatus systemMemory();
// Resident bytes of this process.
uint64_t processMemoryBytes();
// Processors this process may run on.
int processorCount();
// The processor runs fused multiply-add, and AVX2 vector instructions
// (x86-64; false elsewhere).
bool processorHasFma();
bool processorHasAvx2();

// A monotonic high-resolution counter and its ticks per second.
int64_t highResolutionCounter();
int64_t highResolutionFrequency();

} // namespace platform
