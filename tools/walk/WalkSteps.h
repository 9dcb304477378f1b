#pragma once
// The steps of the walk, one catalogue per surface it can find in front of
// it: the main frame with its windows, an open popup (a menu, a combo box's
// list), a modal dialog. Each catalogue is a table of kinds of step with the
// weight by which the walk chooses them; a step logs what it does before it
// does it, and says whether it found something to act on (when not, the walk
// chooses again).
#include "tools/walk/common/DialogCourse.h"

#include <QPointer>
#include <QWidget>

#include <span>
#include <string>
#include <vector>

class WalkLog;
class WalkRandom;
class WalkSandbox;

namespace frame {
class CMainFrame;
}

// What the walk remembers of the modal dialog in front of it.
struct DialogMemory {
    QPointer<QWidget> dialog;
    DialogCourse course;
};

// What a step works with.
struct WalkContext {
    frame::CMainFrame& frame;
    WalkRandom& random;
    WalkLog& log;
    const WalkSandbox& sandbox;
    // The dialogs open one over the other, the topmost last.
    std::vector<DialogMemory> dialogs;
    // A step that lets time pass asks the walk for a pause (ms).
    int pause = 0;
    // A fault the walk saw itself (a dialog that cannot be closed); the walk
    // ends and fails with it.
    std::string fault;
};

template <typename Target> struct StepKind {
    const char* name;
    int weight;
    bool (*run)(WalkContext& context, Target& target);
};

std::span<const StepKind<frame::CMainFrame>> FrameSteps();
std::span<const StepKind<QWidget>> PopupSteps();
// The dialog steps choose by the dialog's kind and how long the walk has
// worked in it.
void DialogStep(WalkContext& context, QWidget& dialog);

// The steps that end a walk: close what is open, one thing a step.
void ClosePopup(WalkContext& context, QWidget& popup);
void CloseDialog(WalkContext& context, QWidget& dialog);
