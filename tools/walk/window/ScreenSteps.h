#pragma once
// The steps of the window walk: what it finds in front of it on the screen
// (an open popup, a modal dialog, else the main window with its windows, its
// time bar and the tool windows beside it) and the catalogue of what a user
// does there, as tables of kinds of step with weights. A step reads the
// widget maps of the programs under the walk, logs what it does before it
// does it, and acts through keys and the mouse of the X server.
#include "tools/walk/common/DialogCourse.h"
#include "tools/walk/common/WidgetMap.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class WalkLog;
class WalkRandom;
class WalkSandbox;
class XInput;

struct ScreenContext {
    XInput& input;
    WalkRandom& random;
    WalkLog& log;
    const WalkSandbox& sandbox;
    // The map of the program the walk started, and those of the programs it
    // started in turn (the parameter editor), as they were before this step.
    widget_map::Map program;
    std::vector<widget_map::Map> others;
    // The course through each dialog, by its window's id.
    std::map<uint64_t, DialogCourse> dialogs;
    // The shortcuts the program's menus showed, as they show them.
    std::vector<std::string> shortcuts;
    // A step that lets time pass asks the walk for a pause (ms).
    int pause = 0;
    // A fault the walk saw itself (a dialog that cannot be closed).
    std::string fault;
};

// A window of one of the programs: the map it is in and its index there.
struct WindowTarget {
    const widget_map::Map& map;
    int window;
};

// One step of the catalogue of what is in front.
void TakeScreenStep(ScreenContext& context);
// One step of the end: close what is open, then the main window. False once
// nothing is left to close (the program is closing).
bool TakeClosingStep(ScreenContext& context);

// The surfaces' catalogues, for the walk's own use between them: kinds of
// step with their weights; a kind that finds nothing to act on in the
// window returns false.
struct ScreenStep {
    const char* name;
    int weight;
    bool (*run)(ScreenContext& context, const WindowTarget& window);
};
std::span<const ScreenStep> ControlSteps();
std::span<const ScreenStep> MainWindowSteps();
std::span<const ScreenStep> PopupSteps();
void DialogStep(ScreenContext& context, const WindowTarget& dialog);
// Notes the shortcuts an open menu shows, for later steps to press.
void LearnShortcuts(ScreenContext& context, const WindowTarget& menu);
