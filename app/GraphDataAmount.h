#pragma once
// The curve data that the open graph windows keep, for the amount of data
// shown by "Time limits and amount of data..." and watched during a run.
#include <cstdint>

namespace frame {
class CMainFrame;
}

// The sum of GraphDataBytes over the graph windows of `frame`, with
// `storedTimes` stored time values of the model.
uint64_t GraphWindowsDataBytes(const frame::CMainFrame& frame, int32_t storedTimes);
// The sum of FreeCurveBytes over the graph windows of `frame`.
uint64_t GraphWindowsFreeCurveBytes(const frame::CMainFrame& frame);
