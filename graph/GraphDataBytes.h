#pragma once
// The bytes of curve data one graph keeps beside the model's stored data, as
// the memory display and the memory check count them: the formulas' values
// and, in time graphs, the model curves at a fixed coordinate.
#include <cstdint>

class CurveSet;

// 8 bytes per X value of every formula with its own point count and per
// computed value of every formula; in a time graph 12 bytes (a value and its
// node interval) per model curve and stored time value.
uint64_t GraphDataBytes(const CurveSet& curves, bool timeGraph, int32_t storedTimes);
// The free curves' data: 16 bytes (an X and a Y value) per point.
uint64_t FreeCurveBytes(const CurveSet& curves);
