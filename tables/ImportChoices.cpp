/*
 * Keeps the checked and enabled states of the import dialog's buttons consistent. The constructor
 * picks the starting choice from the situation and Click changes it from there. The kinds of file
 * are locked to the model's functions while the current model is chosen, and free once the user
 * turns to a new one.
 */
#include "tables/ImportChoices.h"

#include <algorithm>

namespace modeldata {

ImportChoices::ImportChoices(const ImportSituation& situation)
    : m_situation(situation)
{
    if (situation.modelPresent) {
        Set(Replace, true);
        Set(CurrentModel, true);
        ChooseKindsOfModel();
        return;
    }
    Enable(CurrentModel, false);
    Set(NewModel, true);
    Set(BothKinds, true);
    if (!situation.projectEmpty) {
        Set(Replace, true);
        return;
    }
    Set(NewProject, true);
    for (Button b : {Replace, NewProject, NewModel})
        Enable(b, false);
}

void ImportChoices::SetKind(Button kind)
{
    for (Button b : {BothKinds, OnlyFx, OnlyFt})
        Set(b, b == kind);
}

void ImportChoices::ChooseKindsOfModel()
{
    const ImportSituation& s = m_situation;
    // A model with neither kind leaves the checks as they were.
    if (s.hasFt && s.hasFx)
        SetKind(BothKinds);
    else if (s.hasFx)
        SetKind(OnlyFx);
    else if (s.hasFt)
        SetKind(OnlyFt);
    for (Button b : {BothKinds, OnlyFx, OnlyFt})
        Enable(b, false);
}

void ImportChoices::Click(Button button)
{
    // This also keeps the current model out of reach when none is present, since the constructor
    // disabled it.
    if (!state(button).enabled)
        return;
    switch (button) {
    case Replace:
    case NewProject:
        Set(Replace, button == Replace);
        Set(NewProject, button == NewProject);
        break;
    case CurrentModel:
        Set(CurrentModel, true);
        Set(NewModel, false);
        ChooseKindsOfModel();
        break;
    case NewModel:
        Set(CurrentModel, false);
        Set(NewModel, true);
        for (Button b : {BothKinds, OnlyFx, OnlyFt})
            Enable(b, true);
        SetKind(BothKinds);
        break;
    default: SetKind(button); break;
    }
}

} // namespace modeldata
