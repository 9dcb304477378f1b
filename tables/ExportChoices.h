#pragma once
// The choices of the model data export dialog without its widgets: which
// buttons are set and enabled, how a click changes them so that the choice
// stays whole, the export mode they make, and what the dialog asks for next.
#include <array>

#include "tables/ButtonStates.h"
#include <cstddef>
#include <cstdint>

namespace modeldata {

// What the export writes.
enum ExportMode : int32_t {
    kExportNothing = -1,
    kExportShown = 0,           // the active graph's functions (a coordinate graph's at its current time)
    kExportShownAllTimes = 1,   // a coordinate graph's functions at every stored time
    kExportAllFt = 2,           // every f(t) function
    kExportAllFxCurrent = 3,    // every f(x,t) function at the active graph's current time
    kExportAllFtFxCurrent = 4,  // 2 and 3
    kExportAllFxAllTimes = 5,   // every f(x,t) function at every stored time
    kExportAllFtFxAllTimes = 6, // 2 and 5
};

struct ExportSituation {
    bool coordinateGraph = false; // the active graph shows f(x,t) functions (the dialog with 1071 and 1072)
    bool graphOpen = false;       // a graph window is open (the active one is taken)
    int32_t shownFunctions = 0;   // model functions the active graph shows
    bool hasCurrentTime = false;  // the active graph has a current stored time
    int32_t timeCount = 0;        // stored time values
    int32_t ftCount = 0;          // f(t) functions of the model
    int32_t fxCount = 0;          // f(x,t) functions
};

class ExportChoices {
public:
    enum Button : int {
        Shown = 1065,         // the functions plotted in the active graph
        AllFt = 1069,         // every f(t) function
        AllFx = 1073,         // every f(x,t) function
        FxCurrent = 1068,     // ... at the current time
        FxAllTimes = 1070,    // ... at every time
        ShownCurrent = 1071,  // the plotted f(x,t) functions at the current time
        ShownAllTimes = 1072, // ... at every time
    };
    static constexpr std::array<Button, 7> kButtons = {Shown,      AllFt,        AllFx,        FxCurrent,
                                                       FxAllTimes, ShownCurrent, ShownAllTimes};
    using State = ButtonStates<Button, 7>::State;

    explicit ExportChoices(const ExportSituation& situation);

    const State& state(Button button) const { return m_states.state(button); }
    // The user clicked `button`; check boxes toggle, radio buttons are set.
    void Click(Button button);
    // The export mode (ExportMode) the buttons make, -1 for none.
    int32_t Mode() const;

private:
    void Set(Button button, bool checked) { m_states.Set(button, checked); }
    void Enable(Button button, bool enabled) { m_states.Enable(button, enabled); }
    void ClearShownChoice();
    void OnShown();
    void OnAllFt();
    void OnAllFx();

    ExportSituation m_situation;
    ButtonStates<Button, 7> m_states{kButtons};
};

// What the export asks for next for `mode`: a file for the f(t) table, a
// file for one profile table, or a folder for several files.
enum class ExportTarget { FtFile, ProfileFile, Folder, None };
ExportTarget TargetOf(int32_t mode, bool coordinateGraph, bool singleGroup);

} // namespace modeldata
