#pragma once
// The memory display of the time-limits dialog: the amount of data, the
// memory the program uses and the available physical memory, with the two
// warnings and the limits at which a run is stopped to ask the user.
#include <cstdint>
#include <limits>
#include <string>

#include "frame/ProgressTick.h"

namespace frame {

// Available physical memory the system reports as this value is not known:
// it is shown as "> 4194303" kB and never warns.
constexpr uint64_t kUnknownAvailableMemory = std::numeric_limits<uint64_t>::max();

struct MemoryDisplay {
    std::string amount;    // data amount, kB
    std::string used;      // memory the program uses, kB
    std::string available; // available physical memory, kB
    // Available memory is short: no more than the stored model data and
    // under a quarter of the total.
    bool memoryWarning = false;
    // Data or used memory above 1400 MiB.
    bool dataWarning = false;
    // A run is stopped and the user asked: with the memory warning, under
    // 150 MiB available; with the data warning, above 1700 MiB.
    bool memoryCritical = false;
    bool dataCritical = false;
};

// `figures.estimatedBytes` is the amount of data; `processBytes` 0 means the
// process's memory is not known, and the amount stands for it.
MemoryDisplay EvaluateMemory(const MemoryFigures& figures);

} // namespace frame
