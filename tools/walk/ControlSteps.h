#pragma once
// What a user does inside a window with controls (a dialog, a tool window
// such as the point dialog): type into a field, tick a box, choose in a
// list, switch a tab, press a button; and the four ways to close a dialog.
#include "tools/walk/WalkSteps.h"

class QAbstractButton;

// The kinds of step inside a window, without closing it on purpose (a
// button pressed may still close it).
std::span<const StepKind<QWidget>> WindowControlSteps();

// Closes a dialog the way it is asked to (Enter where it has no OK button,
// Escape where it has no Cancel button).
void CloseWindow(WalkContext& context, QWidget& window, CloseWay way);

// A button that ends its dialog: OK, Cancel, Close, Yes, No.
bool IsClosingButton(const QAbstractButton& button);
