#pragma once
#include "platform/StringTable.h"

#include <cstdint>

namespace frame {

// Identifiers of the texts of the time-limits and precision dialogs.
namespace timeLimitsString {
constexpr uint32_t CoordinateEntry = 2113; // "Coordinate values of layer No. %d"
constexpr uint32_t ChangePrecision = 2239; // the list's popup item
// The precision dialog (180): its caption and the text of its button 8.
constexpr uint32_t PrecisionCaption = platform::DialogTextId(180);
constexpr uint32_t PrecisionChangeButton = platform::DialogTextId(180, 8);
constexpr uint32_t CurrentTimeLabel = 4100; // label of edit 1007
constexpr uint32_t InitialTimeLabel = 4101;
constexpr uint32_t StartButton = 4102;
constexpr uint32_t StopButton = 4103;
constexpr uint32_t MinimumTimeName = 4104; // names of the numbers in entry messages
constexpr uint32_t NextTimeName = 4105;
constexpr uint32_t CurrentPointName = 4106;
constexpr uint32_t FinalTimeName = 4107;
constexpr uint32_t InitialTimeName = 4108;
constexpr uint32_t MinimumTimeBound = 4109;
constexpr uint32_t ResetComputeTime = 4110;
constexpr uint32_t Attention = 4111;
constexpr uint32_t DeleteAll = 4112;
constexpr uint32_t FirstTimeKept = 4113;
constexpr uint32_t DeleteAllButFirst = 4114;
constexpr uint32_t PrecisionBeyond4GB = 4115;
constexpr uint32_t PrecisionNear2GB = 4116;
constexpr uint32_t PrecisionLowMemory = 4117;
constexpr uint32_t PrecisionProgress = 4118;
constexpr uint32_t PrecisionOutOfMemory = 4119;
constexpr uint32_t NextBelowStored = 4120;
constexpr uint32_t MinimumAboveFirstKept = 4121;
constexpr uint32_t MinimumAboveFirst = 4122;
constexpr uint32_t MemoryVerySmall = 4123;
constexpr uint32_t DataNear2GB = 4124;
} // namespace timeLimitsString

// Registers the English texts; safe to call more than once.
void RegisterTimeLimitsStrings();

} // namespace frame
