#pragma once
// The check that new axis and time multipliers keep every value a graph
// shows within -1e150 .. 1e150: its axis limits, its current time and its
// time slider limits. The axis and slider limits dialog and the options
// sheet run it before they hand multipliers to a graph.
#include <cstdint>
#include <string>

namespace graph {

// The stored values of a graph that its multipliers scale.
struct MultiplierLimits {
    double xMin = 0.0;
    double xMax = 0.0;
    double currentTime = 0.0;
    double sliderMin = 0.0;
    double sliderMax = 0.0;
};

enum class MultiplierRefusal {
    None,
    AxisLimits,   // 2556
    CurrentTime,  // 2644
    SliderLimits, // 2640
};

// Checks the X multiplier (none when not above 0) against the X limits,
// then the time multiplier (none when not above 0) against the current time
// and the slider limits; the first value that would leave the range refuses.
MultiplierRefusal CheckMultipliers(const MultiplierLimits& limits, double xMultiplier, double timeMultiplier);

// The message of a refusal, in the active language.
std::string MultiplierRefusalText(MultiplierRefusal refusal);

} // namespace graph
