#pragma once
// The actions that several surfaces of the window walk share: a gesture of
// the mouse, typing into a field, closing a window, answering a message box.
// Each logs what it does before it does it.
#include "tools/walk/window/ScreenSteps.h"

// A gesture of the mouse on widget `target` (a click, a right or double
// click, a drag that may end anywhere in widget `area`, a click with Shift,
// a drag with Ctrl); false when the window lies under another there.
bool Gesture(ScreenContext& context, const widget_map::Map& map, int target, int area);

// Clicks into a field, selects what it holds and types an entry over it;
// now and then leaves it with Tab or Return, where some fields check what was
// typed.
bool FillField(ScreenContext& context, const widget_map::Map& map, int field);

// Clicks into a field, selects what it holds and types what no number field
// takes over it, then taps widget `target` (a click whose release follows its
// press at once), so that the tap comes before the field's check.
bool RefuseThenTap(ScreenContext& context, const widget_map::Map& map, int field, int target);

// A key chord by its X name, logged as `shown` with `where` after it.
void PressKey(ScreenContext& context, const std::string& key, unsigned modifiers, const std::string& shown,
              const std::string& where);

// Closes a window the way it is asked to (Return where it has no OK button,
// Escape where it has no Cancel button).
void CloseWindow(ScreenContext& context, const WindowTarget& window, CloseWay way);
// A button that ends its dialog: OK, Cancel, Close, Yes, No.
bool IsClosingButton(const widget_map::Widget& button);

// A message box's answer: one of its buttons mostly, now and then Escape,
// Return or the close box.
void AnswerMessageBox(ScreenContext& context, const WindowTarget& box);
