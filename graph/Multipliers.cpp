#include "graph/Multipliers.h"

#include "graph/AxisLimits.h"
#include "platform/StringTable.h"

#include <cmath>
#include <mutex>

namespace graph {

namespace {

constexpr uint32_t kAxisLimitsText = 2556;
constexpr uint32_t kCurrentTimeText = 2644;
constexpr uint32_t kSliderLimitsText = 2640;

const platform::StringEntry kMultiplierStrings[] = {
    {kAxisLimitsText, "Axis multiplier is too large: axis limits must be between -1e150 and 1e150."},
    {kCurrentTimeText, "Time multiplier is too large: the current time must be between -1e150 and 1e150."},
    {kSliderLimitsText, "Time multiplier is too large: time slider limits must be between -1e150 and 1e150."},
};

// NaN products leave the range too.
bool outside(double value, double multiplier)
{
    const double shown = value * multiplier;
    return !(shown >= -kLargestShownValue && shown <= kLargestShownValue);
}

} // namespace

MultiplierRefusal CheckMultipliers(const MultiplierLimits& limits, double xMultiplier, double timeMultiplier)
{
    if (xMultiplier > 0 && (outside(limits.xMin, xMultiplier) || outside(limits.xMax, xMultiplier)))
        return MultiplierRefusal::AxisLimits;
    if (!(timeMultiplier > 0))
        return MultiplierRefusal::None;
    if (outside(limits.currentTime, timeMultiplier))
        return MultiplierRefusal::CurrentTime;
    if (outside(limits.sliderMin, timeMultiplier) || outside(limits.sliderMax, timeMultiplier))
        return MultiplierRefusal::SliderLimits;
    return MultiplierRefusal::None;
}

std::string MultiplierRefusalText(MultiplierRefusal refusal)
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kMultiplierStrings); });
    switch (refusal) {
    case MultiplierRefusal::AxisLimits: return platform::loadString(kAxisLimitsText);
    case MultiplierRefusal::CurrentTime: return platform::loadString(kCurrentTimeText);
    case MultiplierRefusal::SliderLimits: return platform::loadString(kSliderLimitsText);
    case MultiplierRefusal::None: break;
    }
    return {};
}

} // namespace graph
