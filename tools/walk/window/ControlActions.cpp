/*
 * Acts on the controls of a window as a user would, with mouse and keys. A step finds its
 * candidates in the map, picks one at random, and where it uses the mouse checks that the point
 * really reaches the widget; then it logs the action and sends the input. A step that finds
 * nothing to do returns false and has logged and sent nothing. The map is a snapshot that is not
 * read again within a step, so what an action opens is left to a later one. Closing a window and
 * answering a message box fall back to a key press, so they always send something.
 */
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/common/WalkRandom.h"
#include "tools/walk/common/WalkTexts.h"
#include "tools/walk/window/KeyNames.h"
#include "tools/walk/window/ScreenActions.h"
#include "tools/walk/window/ScreenTargets.h"
#include "tools/walk/x11/XInput.h"

#include <algorithm>
#include <array>
#include <cctype>

using widget_map::Kind;
using widget_map::Map;
using namespace screen;

namespace {

enum class ButtonRole { Accepts, Rejects, Other };

// Judges a button by its text alone. The comparison is exact and minds case, which is why both
// "OK" and "Ok" are listed: "Save" accepts, but "Save As" is Other, as is any text in neither
// list.
ButtonRole RoleOf(const widget_map::Widget& button)
{
    const std::string text = Shown(button.text);
    for (const char* accepts : {"OK", "Ok", "Yes", "Open", "Save", "Choose"}) {
        if (text == accepts)
            return ButtonRole::Accepts;
    }
    for (const char* rejects : {"Cancel", "Close", "No"}) {
        if (text == rejects)
            return ButtonRole::Rejects;
    }
    return ButtonRole::Other;
}

// Gives the first match in the order of Find, or -1. Tool buttons are not looked at, whatever
// their text.
int ButtonWithRole(const Map& map, int window, ButtonRole role)
{
    for (int button : Find(map, window, Kind::Button)) {
        if (RoleOf(map.widgets[static_cast<size_t>(button)]) == role)
            return button;
    }
    return -1;
}

// Clicks at `point` when the widget's window shows there; false when not.
bool ClickIfReached(ScreenContext& context, const Map& map, int widget, Point point, const std::string& action,
                    int button = 1)
{
    if (!Reaches(context.input, map, widget, point))
        return false;
    context.log.Action(action);
    context.input.Click(point.x, point.y, button);
    return true;
}

// The rectangle covers only the part of the widget that shows, so for a half hidden widget this is
// the middle of the visible half.
bool ClickCenter(ScreenContext& context, const Map& map, int widget, const std::string& action)
{
    const widget_map::Rect& rect = map.widget(widget).rect;
    return ClickIfReached(context, map, widget, {rect.centerX(), rect.centerY()}, action);
}

std::string In(const Map& map, int widget)
{
    return "in '" + TitleOf(map, widget) + "' ";
}

bool Toggle(ScreenContext& context, const WindowTarget& target)
{
    std::vector<int> boxes = Find(target.map, target.window, Kind::CheckBox);
    for (int radio : Find(target.map, target.window, Kind::RadioButton))
        boxes.push_back(radio);
    if (boxes.empty())
        return false;
    const int box = context.random.Pick(boxes);
    const widget_map::Rect& rect = target.map.widget(box).rect;
    // Aims at the box itself, near the left edge. The widget can be much wider than its text, and
    // Qt ignores a click beyond the text: with x 100 and width 400 the click goes to 106, where
    // the centre, 300, could miss.
    return ClickIfReached(context, target.map, box, {rect.x + 6, rect.centerY()},
                          In(target.map, box) + "click " + Describe(target.map, box));
}

// Opens a combo box's list; the next step chooses in it.
bool OpenComboBox(ScreenContext& context, const WindowTarget& target)
{
    const std::vector<int> combos = Find(target.map, target.window, Kind::ComboBox);
    if (combos.empty())
        return false;
    const int combo = context.random.Pick(combos);
    const widget_map::Rect& rect = target.map.widget(combo).rect;
    // Aims at the arrow at the right end, since a click in the middle of an editable combo box
    // only places the cursor in its text. With x 100 and width 120 this is 212.
    return ClickIfReached(context, target.map, combo, {rect.x + rect.width - 8, rect.centerY()},
                          In(target.map, combo) + "open the list of " + Describe(target.map, combo));
}

bool SwitchTab(ScreenContext& context, const WindowTarget& target)
{
    std::vector<int> tabs;
    for (int bar : Find(target.map, target.window, Kind::TabBar)) {
        for (int entry : EntriesOf(target.map, bar))
            tabs.push_back(entry);
    }
    if (tabs.empty())
        return false;
    const widget_map::Entry& tab = target.map.entry(context.random.Pick(tabs));
    // A tab is an entry and not a widget, so the reach is tested against the tab bar that owns it.
    return ClickIfReached(context, target.map, tab.owner, {tab.rect.centerX(), tab.rect.centerY()},
                          In(target.map, tab.owner) + "click the tab '" + Shown(tab.text) + "'");
}

// A click, a double click or a right click in a list, table or grid.
bool ClickInView(ScreenContext& context, const WindowTarget& target)
{
    const std::vector<int> views = Find(target.map, target.window, Kind::ItemView);
    if (views.empty())
        return false;
    const int view = context.random.Pick(views);
    const Point at = RandomPoint(context.random, target.map.widget(view).rect);
    // Tested here and not through ClickIfReached, which knows no double click.
    if (!Reaches(context.input, target.map, view, at))
        return false;
    const int gesture = context.random.Between(0, 9);
    // The values 0 to 5 click, 6 to 8 double click and 9 right clicks. The branches below repeat
    // these limits, so change both together or the log will name another gesture than the one
    // sent.
    const char* name = gesture < 6 ? "click" : gesture < 9 ? "double click" : "right click";
    context.log.Action(In(target.map, view) + name + " in " + Describe(target.map, view) + " at " + At(at));
    if (gesture < 6)
        context.input.Click(at.x, at.y);
    else if (gesture < 9)
        context.input.DoubleClick(at.x, at.y);
    else
        context.input.Click(at.x, at.y, 3);
    return true;
}

bool PressButton(ScreenContext& context, const WindowTarget& target)
{
    // Buttons that accept or reject are left out, so that this step does not close the window by
    // them; CloseWindow does that.
    std::vector<int> buttons = Find(target.map, target.window, [](const widget_map::Widget& widget) {
        return (widget.kind == Kind::Button || widget.kind == Kind::ToolButton) && !IsClosingButton(widget);
    });
    if (buttons.empty())
        return false;
    const int button = context.random.Pick(buttons);
    return ClickCenter(context, target.map, button, In(target.map, button) + "press " + Describe(target.map, button));
}

// A button or a label's field by the Alt key of its mnemonic, as a hand
// that knows the dialog does.
bool PressMnemonic(ScreenContext& context, const WindowTarget& target)
{
    // Labels count as well, because in Qt the mnemonic of a label moves the focus to the field it
    // belongs to.
    std::vector<int> marked = Find(target.map, target.window, [](const widget_map::Widget& widget) {
        return (widget.kind == Kind::Button || widget.kind == Kind::CheckBox || widget.kind == Kind::RadioButton ||
                widget.kind == Kind::Label) &&
            Mnemonic(widget.text) != 0;
    });
    if (marked.empty())
        return false;
    const int widget = context.random.Pick(marked);
    const char letter = Mnemonic(target.map.widget(widget).text);
    // Only the logged name is put in upper case; the key goes out as Mnemonic gives it. A letter
    // 'f' is logged as "Alt+F". There is no reach test, since a key press has no point on the
    // screen.
    PressKey(context, std::string(1, letter), XInput::Alt,
             std::string("Alt+") + static_cast<char>(std::toupper(letter)),
             "for " + Describe(target.map, widget) + " " + In(target.map, widget));
    return true;
}

bool MoveSlider(ScreenContext& context, const WindowTarget& target)
{
    const std::vector<int> sliders = Find(target.map, target.window, Kind::Slider);
    if (sliders.empty())
        return false;
    const int slider = context.random.Pick(sliders);
    const Point from = RandomPoint(context.random, target.map.widget(slider).rect);
    const Point to = RandomPoint(context.random, target.map.widget(slider).rect);
    // Only the start has to reach the slider: once the button is down, X keeps sending the
    // pointer's events to the window where it was pressed.
    if (!Reaches(context.input, target.map, slider, from))
        return false;
    context.log.Action(In(target.map, slider) + "drag " + Describe(target.map, slider));
    context.input.Drag(from.x, from.y, to.x, to.y);
    return true;
}

bool PressKeyInWindow(ScreenContext& context, const WindowTarget& target)
{
    const std::span<const walk_texts::KeyChord> keys = walk_texts::WindowKeys();
    const walk_texts::KeyChord& chord = keys[context.random.Below(keys.size())];
    // Escape and Enter close dialogs: the closing steps do that on purpose.
    const std::optional<XChord> x = ChordOfKey(chord.key, chord.modifiers);
    // A chord without an X key ends the step as well. No other chord is drawn in its place, so the
    // caller has to accept false here although the window could take keys.
    if (chord.key == Qt::Key_Escape || chord.key == Qt::Key_Return || !x)
        return false;
    PressKey(context, x->key, x->modifiers, chord.name, "in '" + TitleOf(target.map, target.window) + "'");
    return true;
}

bool FillAField(ScreenContext& context, const WindowTarget& target)
{
    const std::vector<int> fields =
        Find(target.map, target.window, [](const widget_map::Widget& widget) { return IsTyped(widget); });
    if (fields.empty())
        return false;
    return FillField(context, target.map, context.random.Pick(fields));
}

// What a number field refuses typed into a field, and a button tapped at once.
bool RefuseThenPress(ScreenContext& context, const WindowTarget& target)
{
    // Only widgets of kind Field are taken, not the text editors, as the entry is meant for a
    // number field.
    const std::vector<int> fields =
        Find(target.map, target.window, [](const widget_map::Widget& widget) { return widget.kind == Kind::Field; });
    // Closing buttons are not filtered out here, so the refused entry can be followed at once by
    // OK or Cancel.
    const std::vector<int> buttons = Find(target.map, target.window, Kind::Button);
    if (fields.empty() || buttons.empty())
        return false;
    return RefuseThenTap(context, target.map, context.random.Pick(fields), context.random.Pick(buttons));
}

// The numbers add up to 102, not 100, so "fill a field" with 34 is a third of the whole. The array
// size has to follow when a step is added or removed: too large a size would leave an empty step
// at the end.
constexpr std::array<ScreenStep, 10> kControlSteps = {{
    {"fill a field", 34, FillAField},
    {"refuse an entry, then press a button", 5, RefuseThenPress},
    {"tick a box", 12, Toggle},
    {"open a combo box", 9, OpenComboBox},
    {"switch tabs", 6, SwitchTab},
    {"click in a list or grid", 12, ClickInView},
    {"press a button", 12, PressButton},
    {"press an Alt key", 4, PressMnemonic},
    {"move a slider", 3, MoveSlider},
    {"press a key", 5, PressKeyInWindow},
}};

} // namespace

// The span stays valid for the whole run, since the table it points to is a constant of this file.
std::span<const ScreenStep> ControlSteps()
{
    return kControlSteps;
}

// Does one random mouse gesture on `target`. `area` matters only for the drags, which end at a
// random point of it; only the start is tested for reach.
bool Gesture(ScreenContext& context, const Map& map, int target, int area)
{
    const Point at = RandomPoint(context.random, map.widget(target).rect);
    if (!Reaches(context.input, map, target, at))
        return false;
    // The position in this list is the case number below, and the weights add up to 100: click 32,
    // right click 22, double click 14, drag 20, shift click 6, drag with Ctrl 6.
    constexpr std::array<int, 6> kWeights = {32, 22, 14, 20, 6, 6};
    const size_t gesture = context.random.Weighted(kWeights);
    const std::string name = Describe(map, target) + " in '" + TitleOf(map, target) + "' at " + At(at);
    switch (gesture) {
    case 0:
        context.log.Action("click " + name);
        context.input.Click(at.x, at.y);
        break;
    case 1:
        context.log.Action("right click " + name);
        context.input.Click(at.x, at.y, 3);
        break;
    case 2:
        context.log.Action("double click " + name);
        context.input.DoubleClick(at.x, at.y);
        break;
    case 4:
        context.log.Action("shift click " + name);
        context.input.Click(at.x, at.y, 1, XInput::Shift);
        break;
    // Takes both 3, the plain drag, and 5, the drag with Ctrl.
    default: {
        const Point to = RandomPoint(context.random, map.widget(area).rect);
        const bool withControl = gesture == 5;
        context.log.Action(std::string(withControl ? "drag with Ctrl " : "drag ") + name + " to " + At(to));
        context.input.Drag(at.x, at.y, to.x, to.y, withControl ? unsigned{XInput::Control} : 0u);
        break;
    }
    }
    return true;
}

bool FillField(ScreenContext& context, const Map& map, int field)
{
    const widget_map::Rect& rect = map.widget(field).rect;
    // Stays within 10 pixels of the top, so that in a tall text editor the click lands near the
    // first line: a height of 300 gives 10, a height of 16 gives 8.
    const Point at{rect.centerX(), rect.y + std::min(rect.height / 2, 10)};
    if (!Reaches(context.input, map, field, at))
        return false;
    const std::string entry = walk_texts::FieldEntry(context.random);
    // Drawn before anything is sent, so that one log line can tell the whole action: 0 to 2 leave
    // by Tab, 3 by Return, and 4 to 9 stay in the field.
    const int leave = context.random.Between(0, 9);
    const char* leaving = leave < 3 ? ", then Tab" : leave < 4 ? ", then Return" : "";
    std::string shown = entry;
    // Keeps a text of several lines on one line of the log; the text typed keeps its line breaks.
    std::replace(shown.begin(), shown.end(), '\n', '|');
    context.log.Action(In(map, field) + "type '" + shown + "' into " + Describe(map, field) + leaving);
    context.input.Click(at.x, at.y);
    // Selects the old content, so that the typing replaces it instead of adding to it.
    context.input.Key("a", XInput::Control);
    context.input.Type(entry);
    if (leave < 3)
        context.input.Key("Tab");
    else if (leave < 4)
        context.input.Key("Return");
    return true;
}

// Types a wrong number and goes straight to `target` with no Tab or Return between, so the field
// has not been left by a key when the tap comes.
bool RefuseThenTap(ScreenContext& context, const Map& map, int field, int target)
{
    const widget_map::Rect& rect = map.widget(field).rect;
    const Point at{rect.centerX(), rect.y + std::min(rect.height / 2, 10)};
    const widget_map::Rect& targetRect = map.widget(target).rect;
    const Point tap{targetRect.centerX(), targetRect.centerY()};
    // Both points are tested before the first input; otherwise a covered target would leave the
    // wrong entry behind in a step reported as not done.
    if (!Reaches(context.input, map, field, at) || !Reaches(context.input, map, target, tap))
        return false;
    const std::string entry = walk_texts::WrongNumber(context.random);
    context.log.Action(In(map, field) + "type '" + entry + "' into " + Describe(map, field) + ", then tap " +
                       Describe(map, target));
    context.input.Click(at.x, at.y);
    context.input.Key("a", XInput::Control);
    context.input.Type(entry);
    context.input.Tap(tap.x, tap.y);
    return true;
}

// `key` is what is sent, `shown` is only its name for the log. No widget is named to the input, so
// the key goes wherever the keyboard focus is.
void PressKey(ScreenContext& context, const std::string& key, unsigned modifiers, const std::string& shown,
              const std::string& where)
{
    context.log.Action("press " + shown + (where.empty() ? "" : " " + where));
    context.input.Key(key, modifiers);
}

bool IsClosingButton(const widget_map::Widget& button)
{
    return RoleOf(button) != ButtonRole::Other;
}

// Closes the window in the way asked for. Ok and Cancel try a fitting button first and use Return
// or Escape when there is none or its centre is not reached. ClickCenter stands in the condition,
// so when that is true the click has already been made.
void CloseWindow(ScreenContext& context, const WindowTarget& target, CloseWay way)
{
    const std::string where = "in '" + TitleOf(target.map, target.window) + "'";
    switch (way) {
    case CloseWay::Ok:
        if (const int ok = ButtonWithRole(target.map, target.window, ButtonRole::Accepts);
            ok >= 0 && ClickCenter(context, target.map, ok, where + " press " + Describe(target.map, ok)))
            return;
        PressKey(context, "Return", 0, "Return", where);
        return;
    case CloseWay::Cancel:
        if (const int cancel = ButtonWithRole(target.map, target.window, ButtonRole::Rejects);
            cancel >= 0 && ClickCenter(context, target.map, cancel, where + " press " + Describe(target.map, cancel)))
            return;
        PressKey(context, "Escape", 0, "Escape", where);
        return;
    case CloseWay::Escape: PressKey(context, "Escape", 0, "Escape", where); return;
    case CloseWay::CloseBox:
        context.log.Action("close '" + TitleOf(target.map, target.window) + "' by its close box");
        // The map writer fills the window id for top-level windows only, so `target.window` has to
        // be one of them.
        context.input.CloseWindow(target.map.widget(target.window).windowId);
        return;
    }
}

void AnswerMessageBox(ScreenContext& context, const WindowTarget& box)
{
    const std::vector<int> buttons = Find(box.map, box.window, Kind::Button);
    std::string text;
    for (int label : Find(box.map, box.window, Kind::Label)) {
        // Keeps the first label that has a text, to name the box in the log; a label that shows
        // only an icon has none and is passed over.
        if (text.empty() && !box.map.widget(label).text.empty())
            text = Shown(box.map.widget(label).text);
    }
    const std::string where = "in the box '" + text.substr(0, 100) + "'";
    // Of the values 0 to 19, 0 presses Escape, 1 uses the close box, 2 presses Return and the
    // other 17 press a random button. A box without buttons gets Escape whatever was drawn.
    const int way = context.random.Between(0, 19);
    if (way == 0 || buttons.empty()) {
        PressKey(context, "Escape", 0, "Escape", where);
    } else if (way == 1) {
        context.log.Action("close the box '" + text.substr(0, 100) + "' by its close box");
        context.input.CloseWindow(box.map.widget(box.window).windowId);
    } else if (way == 2) {
        PressKey(context, "Return", 0, "Return", where);
    } else {
        const int button = context.random.Pick(buttons);
        // If something covers the button, Return answers the box instead, so that the call never
        // ends without an input.
        if (!ClickCenter(context, box.map, button, where + " press " + Describe(box.map, button)))
            PressKey(context, "Return", 0, "Return", where);
    }
}
