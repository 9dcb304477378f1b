#pragma once
// The choices of the model data import dialog without its widgets: what
// the import replaces (the current project's data, or a new project), which
// model the data belong to (the current one, or a new one made of the
// files) and which files a new model is read from.
#include <array>

#include "tables/ButtonStates.h"
#include <cstddef>

namespace modeldata {

struct ImportSituation {
    bool modelPresent = false; // a model library is loaded, or the store has a record
    bool projectEmpty = true;  // not modified, no graph window, no information text
    bool hasFt = false;        // the model has f(t) functions
    bool hasFx = false;        // and f(x,t) functions
};

class ImportChoices {
public:
    enum Button : int {
        Replace = 1015,      // "Replace the data of the current project"
        NewProject = 1018,   // "Create a new project"
        CurrentModel = 1013, // "Imported data correspond to the current model"
        NewModel = 1014,     // "Imported data correspond to a new model"
        BothKinds = 1019,    // a time-function file, then a folder
        OnlyFx = 1020,       // a folder only
        OnlyFt = 1021,       // a time-function file only
    };
    static constexpr std::array<Button, 7> kButtons = {Replace,   NewProject, CurrentModel, NewModel,
                                                       BothKinds, OnlyFx,     OnlyFt};
    using State = ButtonStates<Button, 7>::State;

    explicit ImportChoices(const ImportSituation& situation);

    const State& state(Button button) const { return m_states.state(button); }
    void Click(Button button);

    bool replacesProjectData() const { return state(Replace).checked; }
    bool currentModel() const { return state(CurrentModel).checked; }
    bool readsTimeFunctionFile() const { return state(BothKinds).checked || state(OnlyFt).checked; }
    bool readsFolder() const { return state(BothKinds).checked || state(OnlyFx).checked; }

private:
    void Set(Button button, bool checked) { m_states.Set(button, checked); }
    void Enable(Button button, bool enabled) { m_states.Enable(button, enabled); }
    // The kinds of the current model's functions choose the files.
    void ChooseKindsOfModel();
    void SetKind(Button kind);

    ImportSituation m_situation;
    ButtonStates<Button, 7> m_states{kButtons};
};

} // namespace modeldata
