#pragma once
#include <array>

// The ticks of one axis over a range of shown values (limits times the axis
// multiplier, or decades on a log10 axis).
struct AxisTicks {
    static constexpr int kMaxTicks = 100;

    int count = 0; // 0 when the range or the step allows no ticks
    double step = 0.0;
    // With 13 ticks or more only every second tick is labelled: tick i when
    // i + labelParity is even, so labels fall on even multiples of the step.
    int labelParity = 0;
    std::array<double, kMaxTicks> values{};

    bool IsLabelled(int i) const { return count < 13 || (i + labelParity) % 2 == 0; }
};

// Ticks between min and max, for a small (largeDensity false) or large tick
// density; a step below minTickStep is raised to it. A range that is not
// positive and finite, or a step that is not, gives no ticks; never more than
// kMaxTicks.
AxisTicks ComputeAxisTicks(double min, double max, bool largeDensity, double minTickStep);
