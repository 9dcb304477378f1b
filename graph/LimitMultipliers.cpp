/*
 * Passes multipliers accepted for one graph on to other open graphs and to the stored defaults,
 * each step only if its box is ticked. Open graphs are handled first, then the time multiplier's
 * defaults, and the X multiplier's defaults last, because a time graph has none to hand on.
 */
#include "graph/LimitMultipliers.h"

#include "core/AppSettings.h"
#include "core/SettingsRecords.h"
#include "frame/OptionsGraphs.h"

namespace graph {

namespace {

// The settings keep the X axis record first, the Y axis record second.
constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);

bool ticked(const ApplyBoxes& boxes, ApplyBox box)
{
    return boxes[static_cast<size_t>(box)].checked;
}

// Reads the whole settings copy, changes it and writes it back, so the fields that `change` leaves
// alone keep their values.
template <typename Change> void WriteCopy(AppSettings& settings, SettingCopy copy, Change change)
{
    DefaultSettings values = settings.Settings(copy);
    change(values);
    settings.SetSettings(copy, values);
}

} // namespace

void HandOnMultipliers(const ApplyBoxes& boxes, bool timeGraph, double timeMultiplier, double xMultiplier,
                       const std::vector<frame::OptionsGraph*>& others, AppSettings& settings)
{
    for (frame::OptionsGraph* graph : others) {
        if (graph->isTimeGraph()) {
            // The exact comparison spares graphs that already have this multiplier a redraw and a
            // table refill.
            if (ticked(boxes, ApplyBox::ExistingTimeGraphs) && graph->timeMultiplier() != timeMultiplier) {
                graph->SetTimeMultiplier(timeMultiplier);
                graph->Redraw();
                graph->RefillTable();
            }
            continue;
        }
        // A coordinate graph takes the time multiplier without a redraw of its own. It is set
        // before the X multiplier, so a redraw for that one already finds it in place.
        if (ticked(boxes, ApplyBox::ExistingXGraphsTime))
            graph->SetTimeMultiplier(timeMultiplier);
        if (!timeGraph && ticked(boxes, ApplyBox::ExistingXGraphs) && graph->xMultiplier() != xMultiplier) {
            graph->SetXMultiplier(xMultiplier);
            graph->Redraw();
            graph->RefillTable();
        }
    }
    const auto setTime = [timeMultiplier](DefaultSettings& values) { values.timeMultiplier = timeMultiplier; };
    if (ticked(boxes, ApplyBox::NewGraphs))
        WriteCopy(settings, SettingCopy::Project, setTime);
    if (ticked(boxes, ApplyBox::NewProjectsTime)) {
        WriteCopy(settings, SettingCopy::ProgramDefault, setTime);
        // Only the program default needs this mark; the project copy is changed without it.
        settings.setWriteDefaultsOnExit(true);
    }
    if (timeGraph)
        return;
    const auto setX = [xMultiplier](DefaultSettings& values) { values.axis[kXAxis].multiplier = xMultiplier; };
    if (ticked(boxes, ApplyBox::NewXGraphs))
        WriteCopy(settings, SettingCopy::Project, setX);
    if (ticked(boxes, ApplyBox::NewProjectsXMultiplier)) {
        WriteCopy(settings, SettingCopy::ProgramDefault, setX);
        settings.setWriteDefaultsOnExit(true);
    }
}

} // namespace graph
