/*
 * Turns raw memory figures into the three display texts and the warning and stop flags; a stop
 * flag is set only together with its warning.
 */
#include "frame/MemoryWatch.h"

#include "platform/TextFormat.h"

namespace frame {

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;
constexpr uint64_t kDataWarning = 1400 * kMiB;
constexpr uint64_t kDataCritical = 1700 * kMiB;
constexpr uint64_t kMemoryCritical = 150 * kMiB;
constexpr double kLowShareOfTotal = 0.25;

std::string Kilobytes(uint64_t bytes)
{
    // Adding 512 rounds to the nearest kB: 1535 bytes show as 1, 1536 as 2.
    return platform::formatText("%20u ", {(bytes + 512) / 1024});
}

} // namespace

MemoryDisplay EvaluateMemory(const MemoryFigures& figures)
{
    MemoryDisplay display;
    const uint64_t amount = figures.estimatedBytes;
    const uint64_t used = figures.processBytes ? figures.processBytes : amount;
    display.amount = Kilobytes(amount);
    display.used = Kilobytes(used);
    const uint64_t available = figures.availablePhysical;
    if (available == kUnknownAvailableMemory) {
        display.available = "       > 4194303 ";
    } else {
        display.available = Kilobytes(available);
        // Both tests must hold, and a total of 0 gives no warning. With 8 GiB in all, exactly 2
        // GiB available is not yet low.
        display.memoryWarning = available <= figures.storedBytes && figures.totalPhysical > 0 &&
            static_cast<double>(available) < kLowShareOfTotal * static_cast<double>(figures.totalPhysical);
    }
    // Whole MiB, rounded down.
    display.memoryCritical = display.memoryWarning && available / kMiB < kMemoryCritical / kMiB;
    // Either figure alone sets the flag; exactly 1400 MiB does not.
    display.dataWarning = amount > kDataWarning || used > kDataWarning;
    display.dataCritical = display.dataWarning && (amount > kDataCritical || used > kDataCritical);
    return display;
}

} // namespace frame
