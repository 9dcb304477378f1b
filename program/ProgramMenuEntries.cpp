/*
 * Builds menu contents as ordered lists of command identifiers, with 0 for a separator. The
 * context menu reuses the popup's list, so a change to the popup shows in both.
 */
#include "program/ProgramMenuEntries.h"

#include "frame/CommandIds.h"

namespace program {

std::vector<int> ProgramPopupEntries(bool formula, bool curvesWaiting)
{
    // The order of insertion is the order in the menu. A subroutine without waiting curves gets 9
    // entries including separators, a formula with waiting curves 13; the context menu puts three
    // more in front.
    std::vector<int> entries{cmd::LocalParameters, formula ? cmd::CurveFormatAndName : cmd::NameAndFormalParameters, 0,
                             cmd::EditorOptions};
    if (formula)
        entries.push_back(cmd::ToggleFormulaTitles);
    entries.insert(entries.end(), {0, cmd::Compile, cmd::ApplyCodeChanges});
    if (curvesWaiting)
        entries.push_back(cmd::UpdateFormulaCurves);
    entries.insert(entries.end(), {0, cmd::ShowProgrammingTools});
    if (formula)
        entries.insert(entries.end(), {cmd::ActivateGraphWindow, cmd::OpenTableWindow});
    return entries;
}

std::vector<int> ProgramContextMenuEntries(bool formula, bool curvesWaiting)
{
    std::vector<int> entries{cmd::Subroutines, cmd::Arrays, cmd::GlobalParameters};
    const std::vector<int> popup = ProgramPopupEntries(formula, curvesWaiting);
    entries.insert(entries.end(), popup.begin(), popup.end());
    return entries;
}

} // namespace program
