#pragma once
#include <cstdint>

namespace frame {

// Identifiers of the texts of the time-limits and precision dialogs.
namespace timeLimitsString {
constexpr uint32_t CoordinateEntry = 2113;  // "Coordinate values of layer No. %d"
constexpr uint32_t ChangePrecision = 2239;  // the list's popup item
constexpr uint32_t CurrentTimeLabel = 3980; // label of edit 1007
constexpr uint32_t InitialTimeLabel = 3981;
constexpr uint32_t StartButton = 3982;
constexpr uint32_t StopButton = 3983;
constexpr uint32_t MinimumTimeName = 3984; // names of the numbers in entry messages
constexpr uint32_t NextTimeName = 3985;
constexpr uint32_t CurrentPointName = 3986;
constexpr uint32_t FinalTimeName = 3987;
constexpr uint32_t InitialTimeName = 3988;
constexpr uint32_t MinimumTimeBound = 3989;
constexpr uint32_t ResetComputeTime = 3990;
constexpr uint32_t Attention = 3991;
constexpr uint32_t DeleteAll = 3992;
constexpr uint32_t FirstTimeKept = 3993;
constexpr uint32_t DeleteAllButFirst = 3994;
constexpr uint32_t PrecisionBeyond4GB = 3995;
constexpr uint32_t PrecisionNear2GB = 3996;
constexpr uint32_t PrecisionLowMemory = 3997;
constexpr uint32_t PrecisionProgress = 3998;
constexpr uint32_t PrecisionOutOfMemory = 3999;
constexpr uint32_t NextBelowStored = 4000;
constexpr uint32_t MinimumAboveFirstKept = 4001;
constexpr uint32_t MinimumAboveFirst = 4002;
constexpr uint32_t MemoryVerySmall = 4003;
constexpr uint32_t DataNear2GB = 4004;
} // namespace timeLimitsString

// Registers the English texts; safe to call more than once.
void RegisterTimeLimitsStrings();

} // namespace frame
