/*
 * Multiplies a graph's stored limits and times by the proposed multipliers and reports the first
 * group whose product falls outside the range that can be shown. The stored values themselves stay
 * as they are. A caller passes the result to MultiplierRefusalText to get the message for the
 * user.
 */
#include "graph/Multipliers.h"

#include "frame/DialogStrings.h"
#include "graph/AxisLimits.h"
#include "platform/StringTable.h"

#include <cmath>

namespace graph {

namespace {

// NaN products leave the range too.
bool outside(double value, double multiplier)
{
    const double shown = value * multiplier;
    return !(shown >= -kLargestShownValue && shown <= kLargestShownValue);
}

} // namespace

MultiplierRefusal CheckMultipliers(const MultiplierLimits& limits, double xMultiplier, double timeMultiplier)
{
    // With xMax 1e100 and a multiplier of 1e60 the product 1e160 passes 1e150, so the axis limits
    // refuse.
    if (xMultiplier > 0 && (outside(limits.xMin, xMultiplier) || outside(limits.xMax, xMultiplier)))
        return MultiplierRefusal::AxisLimits;
    // Negated so that a NaN multiplier also counts as none.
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
    frame::RegisterDialogStrings();
    switch (refusal) {
    case MultiplierRefusal::AxisLimits: return platform::loadString(frame::ids::AxisMultiplierTooLarge);
    case MultiplierRefusal::CurrentTime: return platform::loadString(frame::ids::CurrentTimeTooLarge);
    case MultiplierRefusal::SliderLimits: return platform::loadString(frame::ids::SliderLimitsTooLarge);
    case MultiplierRefusal::None: break;
    }
    // Reached for None, which has no message.
    return {};
}

} // namespace graph
