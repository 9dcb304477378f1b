/*
 * Keeps a set of export buttons consistent and turns them into one export mode. The constructor
 * derives the starting choice from the situation; Click then passes a click on an enabled button
 * to its handler, which updates the shared button states. Mode reads those states, and TargetOf
 * maps the resulting mode to what is asked for next. The shown functions exclude the two
 * whole-model choices, which can be combined with each other.
 */
#include "tables/ExportChoices.h"

#include <algorithm>

namespace modeldata {

ExportChoices::ExportChoices(const ExportSituation& situation)
    : m_situation(situation)
{
    const ExportSituation& s = situation;
    // Without stored times none of the branches below sets a button, and all seven end up
    // disabled.
    const bool data = s.timeCount > 0;
    if (s.graphOpen && s.shownFunctions > 0 && data) {
        Set(Shown, true);
        // Without a current time only the export of every time is offered.
        Set(ShownCurrent, s.coordinateGraph && s.hasCurrentTime);
        Set(ShownAllTimes, s.coordinateGraph && !s.hasCurrentTime);
        Enable(ShownCurrent, s.coordinateGraph && s.hasCurrentTime);
        Enable(ShownAllTimes, s.coordinateGraph);
        // While the shown functions are the starting choice, the profile time buttons stay off
        // until OnAllFx enables them.
        Enable(FxCurrent, false);
        Enable(FxAllTimes, false);
    } else {
        Enable(Shown, false);
        Enable(ShownCurrent, false);
        Enable(ShownAllTimes, false);
    }
    if (!s.coordinateGraph) {
        Enable(ShownCurrent, false);
        Enable(ShownAllTimes, false);
    }
    if (s.ftCount > 0 && data)
        Set(AllFt, !state(Shown).checked);
    else
        Enable(AllFt, false);
    if (s.fxCount > 0 && data) {
        // With Shown set, AllFx stays enabled but unchecked, so a click can still switch to it.
        if (!state(Shown).checked) {
            Set(AllFx, true);
            const bool current = s.graphOpen && s.hasCurrentTime;
            Set(FxCurrent, current);
            Set(FxAllTimes, !current);
            Enable(FxCurrent, current);
        }
    } else {
        Enable(AllFx, false);
        Enable(FxCurrent, false);
        Enable(FxAllTimes, false);
    }
}

void ExportChoices::Click(Button button)
{
    // The handlers rely on this check: they do not test again whether there are functions or times
    // to export.
    if (!state(button).enabled)
        return;
    switch (button) {
    case Shown: OnShown(); break;
    case AllFt: OnAllFt(); break;
    case AllFx: OnAllFx(); break;
    case FxCurrent:
    case FxAllTimes:
        Set(FxCurrent, button == FxCurrent);
        Set(FxAllTimes, button == FxAllTimes);
        break;
    case ShownCurrent:
    case ShownAllTimes:
        Set(ShownCurrent, button == ShownCurrent);
        Set(ShownAllTimes, button == ShownAllTimes);
        break;
    }
}

// Shown itself stays enabled, so a click can return to it; OnShown then enables its time buttons
// again.
void ExportChoices::ClearShownChoice()
{
    Set(Shown, false);
    for (Button b : {ShownCurrent, ShownAllTimes}) {
        Set(b, false);
        Enable(b, false);
    }
}

// A second click does not clear Shown but puts its time choice back to the default: the current
// time if there is one, else every time.
void ExportChoices::OnShown()
{
    Set(Shown, true);
    if (m_situation.coordinateGraph) {
        const bool current = m_situation.hasCurrentTime;
        Enable(ShownCurrent, current);
        Enable(ShownAllTimes, true);
        Set(ShownCurrent, current);
        Set(ShownAllTimes, !current);
    }
    if (state(AllFt).enabled)
        Set(AllFt, false);
    if (state(AllFx).enabled) {
        for (Button b : {AllFx, FxCurrent, FxAllTimes})
            Set(b, false);
        Enable(FxCurrent, false);
        Enable(FxAllTimes, false);
    }
}

void ExportChoices::OnAllFt()
{
    if (!state(AllFt).checked) {
        Set(AllFt, true);
        ClearShownChoice();
        return;
    }
    // One of the two whole choices stays on.
    if (state(AllFx).checked)
        Set(AllFt, false);
}

void ExportChoices::OnAllFx()
{
    if (!state(AllFx).checked) {
        Set(AllFx, true);
        ClearShownChoice();
        Enable(FxAllTimes, true);
        const bool current = m_situation.graphOpen && m_situation.hasCurrentTime;
        Enable(FxCurrent, current);
        Set(FxCurrent, current);
        Set(FxAllTimes, !current);
        return;
    }
    if (!state(AllFt).checked)
        return; // one of the two whole choices stays on
    // FxAllTimes must be cleared along with AllFx, because Mode adds 2 for it without looking at
    // AllFx: f(t) alone would give 4 instead of 2.
    for (Button b : {AllFx, FxCurrent, FxAllTimes})
        Set(b, false);
    Enable(FxCurrent, false);
    Enable(FxAllTimes, false);
}

int32_t ExportChoices::Mode() const
{
    if (state(Shown).checked) {
        if (!m_situation.coordinateGraph || state(ShownCurrent).checked)
            return kExportShown;
        return kExportShownAllTimes;
    }
    if (!state(AllFt).checked && !state(AllFx).checked)
        return kExportNothing;
    // 2 with the f(t) table, else 1; 2 more with the profiles, and 2 more
    // when they are of every time.
    int32_t mode = state(AllFt).checked ? 2 : 1;
    if (state(AllFx).checked)
        mode += 2;
    // Both tables with every time make 2 + 2 + 2 = 6; the profiles alone at the current time make
    // 1 + 2 = 3.
    if (state(FxAllTimes).checked)
        mode += 2;
    return mode;
}

// A mode that includes every f(t) function asks for the f(t) file even when profiles go with it.
// The group count matters only for profiles at a single time.
ExportTarget TargetOf(int32_t mode, bool coordinateGraph, bool singleGroup)
{
    switch (mode) {
    case kExportShown:
        if (!coordinateGraph)
            return ExportTarget::FtFile;
        return singleGroup ? ExportTarget::ProfileFile : ExportTarget::Folder;
    case kExportAllFt:
    case kExportAllFtFxCurrent:
    case kExportAllFtFxAllTimes: return ExportTarget::FtFile;
    case kExportAllFxCurrent: return singleGroup ? ExportTarget::ProfileFile : ExportTarget::Folder;
    case kExportShownAllTimes:
    case kExportAllFxAllTimes: return ExportTarget::Folder;
    default: return ExportTarget::None;
    }
}

} // namespace modeldata
