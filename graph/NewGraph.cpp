/*
 * Prepares a new graph in two steps that share a slider state. FillNewGraphLimits completes that
 * state from the model, keeping time and X limits that already span a range. InitNewGraph then
 * copies it into the view state together with the project's defaults and the sync settings. The
 * slider must be filled before it goes into the settings, otherwise limits that are still empty
 * end up as the fallback 0 to 1.
 */
#include "graph/NewGraph.h"

#include "core/ModelHost.h"
#include "core/SettingsRecords.h"
#include "graph/AxisLimits.h"

#include <algorithm>
#include <mutex>

namespace {

// The project keeps the X axis record first and the Y axis record second.
constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kYAxis = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);
// The legend font, then the project's options in curveIdOptions.
constexpr size_t kLegendFont = static_cast<size_t>(GraphFontKind::Second);
constexpr size_t kCurveIdsInLegend = 0, kIdsInEditorTitle = 1, kHideNewCurvesLimit = 2;

bool empty(const double (&limits)[2])
{
    // Equal limits count as empty, and the negation makes NaN limits empty too.
    return !(limits[1] > limits[0]);
}

// Limits that keep max above min, whatever the frame had.
AxisLimits ordered(const double (&limits)[2], double multiplier)
{
    return MakeAxisLimits(limits[0], limits[1], multiplier).value_or(AxisLimits{0, 1});
}

// Whether the store holds node coordinates of some record in use at some time.
bool nodesStored(const MODELRECORD& model, int firstRecord)
{
    // The model's own record count is held to the size of the array before it bounds the loop.
    const int records = std::clamp<int>(model.nRecords, 0, kModelRecordCount);
    for (int r = firstRecord; r < records; ++r) {
        const DynArray<int32_t>& counts = model.records[r].nodeCounts;
        for (int32_t i = 0; i < counts.count; ++i) {
            if (counts.data[i] > 0)
                return true;
        }
    }
    return false;
}

} // namespace

void InitNewGraph(GraphViewState& s, const NewGraphSettings& settings)
{
    s.m_isTimeGraph = settings.timeGraph ? 1 : 0;
    s.m_curves.SetModelFamily(settings.familyCount);
    s.InitModelSlots(0);
    s.m_tSync = settings.sync.tSyncAll == 1 ? 1 : 0;
    // Only a coordinate graph can follow a common X window; a time graph has time on its X axis.
    s.m_xSync = !settings.timeGraph && settings.sync.xSyncAll == 1 ? 1 : 0;
    s.m_autoTimeWindow = settings.sync.autoState == 1 ? 1 : 0;
    s.m_shiftTimeWindow = settings.sync.shiftWindow == 1 ? 1 : 0;

    const DefaultSettings& project = settings.project;
    const GraphFontBlock& legendFont = project.fonts[kLegendFont];
    s.m_legendFontName = std::string(FixedTextView(legendFont.faceName));
    s.m_legendFontSize = legendFont.size;
    s.m_legendBorder = legendFont.border;
    s.m_xAxis = project.axis[kXAxis];
    s.m_yAxis = project.axis[kYAxis];
    s.m_hideNewCurvesLimit = project.curveIdOptions[kHideNewCurvesLimit];
    s.m_showCurveIdsInLegend = project.curveIdOptions[kCurveIdsInLegend];
    s.m_showIdsInEditorTitle = project.curveIdOptions[kIdsInEditorTitle];
    s.m_timeMultiplier = project.timeMultiplier;
    // Time is the X axis here, so it takes the time multiplier. This must come before the X limits
    // below, which are checked with the axis multiplier.
    if (settings.timeGraph)
        s.m_xAxis.multiplier = s.m_timeMultiplier;

    const frame::SliderState& slider = settings.slider;
    const AxisLimits x = ordered(settings.timeGraph ? slider.timeLimits : slider.xLimits, s.m_xAxis.multiplier);
    s.m_xMin = x.min;
    s.m_xMax = x.max;
    s.m_currentTime = slider.currentTime;
    const AxisLimits y = ordered(slider.yLimits, s.m_yAxis.multiplier);
    s.m_yMin = y.min;
    s.m_yMax = y.max;
    // Derived from the Y limits just put in order. The result is checked with multiplier 1, not
    // the axis's own, and becomes -1 to 1 when refused.
    const AxisLimits decades = LogLimitsFromLimits(y, s.m_dataExtents[2], s.m_dataExtents[3]);
    const AxisLimits log = MakeAxisLimits(decades.min, decades.max, 1).value_or(AxisLimits{-1, 1});
    s.m_logYLimits = {log.min, log.max};
    s.m_sliderMin = slider.sliderLimits[0];
    s.m_sliderMax = slider.sliderLimits[1];
}

void FillNewGraphLimits(ModelHost& host, bool tSync, frame::SliderState& slider)
{
    double min = 0, max = 0;
    host.GetModelTimeRange(min, max, tSync);
    if (empty(slider.timeLimits)) {
        std::lock_guard<platform::RecursiveLock> guard(host.dataLock());
        const HOSTSERVICES& services = host.model().services;
        // Bounded by the array as well as by nTimes, so the index below stays inside: nTimes 12
        // with 10 elements reads element 9.
        const int32_t stored = std::clamp(services.nTimes, 0, std::max(services.times.count, 0));
        // Starts at the last stored time, or at the model's next time while nothing is stored.
        slider.currentTime = stored > 0 ? services.times.data[stored - 1] : services.tNext + services.tNextInc;
        slider.timeLimits[0] = min;
        slider.timeLimits[1] = max;
    }
    // Every new graph's slider spans the model's times, as the first one's
    // does, and its current time lies on it.
    slider.sliderLimits[0] = min;
    slider.sliderLimits[1] = max;
    // Also pulls in a current time kept from earlier: 120 becomes 100 on a slider of 0 to 100.
    // std::clamp needs min not above max.
    slider.currentTime = std::clamp(slider.currentTime, min, max);
    // Held to the end, because the coordinates, the node counts and the stored extent are all read
    // from the model below.
    std::lock_guard<platform::RecursiveLock> guard(host.dataLock());
    if (!empty(slider.xLimits))
        return;
    const MODELRECORD& model = host.model();
    const HOSTSERVICES& services = model.services;
    // The two coordinates may come in either order.
    double low = std::min(services.coord1, services.coord2);
    double high = std::max(services.coord1, services.coord2);
    // The stored extent counts only when nodes exist, and with a shared grid record 0 is not
    // searched for them. It can only widen the range: coordinates 10 and 0 with an extent of -2 to
    // 8 give -2 to 10.
    if (services.nTimes > 0 && nodesStored(model, host.store().gridSharing() ? 1 : 0)) {
        low = std::min(low, services.xMin);
        high = std::max(high, services.xMax);
    }
    slider.xLimits[0] = low;
    slider.xLimits[1] = high;
}
