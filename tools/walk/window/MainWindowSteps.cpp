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
#include <string_view>
#include <vector>

using widget_map::Kind;
using widget_map::Map;
using namespace screen;

namespace {

// The menu items the walk leaves alone, by the text they show, and why.
struct LeftAlone {
    const char* text;
    const char* why;
};
constexpr LeftAlone kLeftAlone[] = {
    // The walk ends the program itself, through the main window's close box,
    // once its actions are done.
    {"Quit", "ends the program"},
};

bool IsLeftAlone(const widget_map::Entry& entry)
{
    const std::string shown = Shown(entry.text);
    return std::any_of(std::begin(kLeftAlone), std::end(kLeftAlone),
                       [&shown](const LeftAlone& left) { return shown == left.text; });
}

// A title of the menu bar by its Alt key: its menu opens, and the next step
// chooses in it.
bool OpenMenuByKey(ScreenContext& context, const WindowTarget& main)
{
    std::vector<int> titles;
    for (int entry : EntriesOf(main.map, MainMenuBar(main.map))) {
        if (Mnemonic(main.map.entry(entry).text) != 0)
            titles.push_back(entry);
    }
    if (titles.empty())
        return false;
    const widget_map::Entry& title = main.map.entry(context.random.Pick(titles));
    const char letter = Mnemonic(title.text);
    PressKey(context, std::string(1, letter), XInput::Alt,
             std::string("Alt+") + static_cast<char>(std::toupper(letter)), "for the menu '" + Shown(title.text) + "'");
    return true;
}

bool OpenMenuByClick(ScreenContext& context, const WindowTarget& main)
{
    const std::vector<int> titles = EntriesOf(main.map, MainMenuBar(main.map));
    if (titles.empty())
        return false;
    const widget_map::Entry& title = main.map.entry(context.random.Pick(titles));
    const Point at{title.rect.centerX(), title.rect.centerY()};
    if (!Reaches(context.input, main.map, title.owner, at))
        return false;
    context.log.Action("menu bar '" + Shown(title.text) + "'");
    context.input.Click(at.x, at.y);
    return true;
}

bool PressF10(ScreenContext& context, const WindowTarget&)
{
    PressKey(context, "F10", 0, "F10", "");
    return true;
}

// A shortcut the menus showed, or a key of the walk's catalogue.
bool PressShortcut(ScreenContext& context, const WindowTarget&)
{
    if (!context.shortcuts.empty() && context.random.Chance(50)) {
        const std::string& shortcut = context.random.Pick(context.shortcuts);
        if (const std::optional<XChord> chord = ChordOfShortcut(shortcut)) {
            PressKey(context, chord->key, chord->modifiers, shortcut, "");
            return true;
        }
        return false;
    }
    const std::span<const walk_texts::KeyChord> keys = walk_texts::WindowKeys();
    const walk_texts::KeyChord& key = keys[context.random.Below(keys.size())];
    const std::optional<XChord> chord = ChordOfKey(key.key, key.modifiers);
    if (!chord)
        return false;
    PressKey(context, chord->key, chord->modifiers, key.name, "");
    return true;
}

bool PressToolbarButton(ScreenContext& context, const WindowTarget& main)
{
    std::vector<int> buttons;
    for (int button : Find(main.map, main.window, Kind::ToolButton)) {
        if (main.map.namedAncestor(button, "toolBar") >= 0)
            buttons.push_back(button);
    }
    if (buttons.empty())
        return false;
    const int button = context.random.Pick(buttons);
    const widget_map::Rect& rect = main.map.widget(button).rect;
    const Point at{rect.centerX(), rect.centerY()};
    if (!Reaches(context.input, main.map, button, at))
        return false;
    context.log.Action("toolbar " + Describe(main.map, button));
    context.input.Click(at.x, at.y);
    return true;
}

std::vector<int> SubWindows(const Map& map, int main)
{
    return Find(map, main, Kind::SubWindow);
}

// The mouse in one of the main window's windows: its view, a legend, a
// label, a grid; scroll bars now and then only.
bool PointerInWindow(ScreenContext& context, const WindowTarget& main)
{
    const std::vector<int> windows = SubWindows(main.map, main.window);
    if (windows.empty())
        return false;
    const int window = context.random.Pick(windows);
    std::vector<int> targets;
    for (int widget : Find(main.map, window, [](const widget_map::Widget&) { return true; })) {
        if (widget != window && (main.map.widget(widget).kind != Kind::ScrollBar || context.random.Chance(10)))
            targets.push_back(widget);
    }
    if (targets.empty())
        return false;
    return Gesture(context, main.map, context.random.Pick(targets), window);
}

// A formula, valid or not, typed where the cursor is (a program window's
// text, a label being edited), or a click into such an editor first.
bool TypeFormula(ScreenContext& context, const WindowTarget& main)
{
    const Map& map = main.map;
    if (map.focus >= 0 && IsTyped(map.widget(map.focus)) && map.windowOf(map.focus) == main.window) {
        std::string shown = walk_texts::Formula(context.random);
        const std::string formula = shown;
        std::replace(shown.begin(), shown.end(), '\n', '|');
        context.log.Action("type '" + shown + "' into " + Describe(map, map.focus));
        context.input.Type(formula);
        return true;
    }
    std::vector<int> editors;
    for (int window : SubWindows(map, main.window)) {
        for (int editor : Find(map, window, [](const widget_map::Widget& widget) { return IsTyped(widget); }))
            editors.push_back(editor);
    }
    if (editors.empty())
        return false;
    const int editor = context.random.Pick(editors);
    const Point at = RandomPoint(context.random, map.widget(editor).rect);
    if (!Reaches(context.input, map, editor, at))
        return false;
    context.log.Action("click into " + Describe(map, editor) + " in '" + TitleOf(map, editor) + "'");
    context.input.Click(at.x, at.y);
    return true;
}

// A window's title bar clicked anywhere along it (its buttons too) or
// double clicked, or the keys that close a window and go to the next.
bool ArrangeWindows(ScreenContext& context, const WindowTarget& main)
{
    const std::vector<int> windows = SubWindows(main.map, main.window);
    if (windows.empty())
        return false;
    const int window = context.random.Pick(windows);
    const widget_map::Widget& sub = main.map.widget(window);
    const std::string title = "'" + sub.text + "'";
    constexpr std::array<int, 4> kWeights = {50, 20, 15, 15};
    switch (context.random.Weighted(kWeights)) {
    case 0:
    case 1: {
        const widget_map::Rect bar{sub.rect.x, sub.rect.y, sub.rect.width, std::max(1, sub.titleHeight)};
        const Point at = RandomPoint(context.random, bar);
        if (!Reaches(context.input, main.map, window, at))
            return false;
        const bool twice = context.random.Chance(30);
        context.log.Action(std::string(twice ? "double click" : "click") + " the title bar of " + title + " at " +
                           At(at));
        if (twice)
            context.input.DoubleClick(at.x, at.y);
        else
            context.input.Click(at.x, at.y);
        return true;
    }
    case 2: PressKey(context, "F4", XInput::Control, "Ctrl+F4", ""); return true;
    default: PressKey(context, "F6", XInput::Control, "Ctrl+F6", ""); return true;
    }
}

// The time bar of the main window; -1 when it does not show.
int TimeBar(const Map& map, int main)
{
    for (size_t i = 0; i < map.widgets.size(); ++i) {
        if (map.widgets[i].objectName == "timeBar" && map.windowOf(static_cast<int>(i)) == main)
            return static_cast<int>(i);
    }
    return -1;
}

// The time bar's Play (Stop while the animation plays); -1.
int RunButton(const Map& map, int timeBar)
{
    for (int button : Find(map, timeBar, Kind::Button)) {
        if (map.widget(button).objectName == "runButton")
            return button;
    }
    return -1;
}

// Play, or Stop while the animation plays, clicked or tapped.
bool PlayAnimation(ScreenContext& context, const WindowTarget& main)
{
    const int timeBar = TimeBar(main.map, main.window);
    const int run = timeBar < 0 ? -1 : RunButton(main.map, timeBar);
    if (run < 0)
        return false;
    const widget_map::Rect& rect = main.map.widget(run).rect;
    const Point at{rect.centerX(), rect.centerY()};
    if (!Reaches(context.input, main.map, run, at))
        return false;
    context.log.Action("click Play or Stop in the time bar");
    context.input.Click(at.x, at.y);
    return true;
}

// A time field given what it refuses, then a tap on Play (mostly), another
// control of the time bar or a graph.
bool RefuseTimeThenTap(ScreenContext& context, const WindowTarget& main)
{
    const int timeBar = TimeBar(main.map, main.window);
    if (timeBar < 0)
        return false;
    const std::vector<int> fields = Find(main.map, timeBar, Kind::Field);
    if (fields.empty())
        return false;
    int target = RunButton(main.map, timeBar);
    if (target < 0 || context.random.Chance(40)) {
        std::vector<int> others = Find(main.map, timeBar, [](const widget_map::Widget& widget) {
            return widget.kind == Kind::Button || widget.kind == Kind::CheckBox || widget.kind == Kind::Slider;
        });
        for (int window : SubWindows(main.map, main.window))
            others.push_back(window);
        if (others.empty())
            return false;
        target = context.random.Pick(others);
    }
    return RefuseThenTap(context, main.map, context.random.Pick(fields), target);
}

bool WorkTimeBar(ScreenContext& context, const WindowTarget& main)
{
    std::vector<int> targets;
    const int area = TimeBar(main.map, main.window);
    if (area < 0)
        return false;
    const std::vector<int> fields =
        Find(main.map, area, [](const widget_map::Widget& widget) { return IsTyped(widget); });
    if (!fields.empty() && context.random.Chance(70))
        return FillField(context, main.map, context.random.Pick(fields));
    for (int widget : Find(main.map, area, [](const widget_map::Widget&) { return true; })) {
        if (widget != area)
            targets.push_back(widget);
    }
    return !targets.empty() && Gesture(context, main.map, context.random.Pick(targets), area);
}

// A window of its own that is no modal dialog, of the program or of a
// program it started (the programming tools, the point dialog, the
// parameter editor): its controls are worked, or it is closed.
bool WorkToolWindow(ScreenContext& context, const WindowTarget&)
{
    std::vector<WindowTarget> windows;
    for (int window : OtherWindows(context.program))
        windows.push_back({context.program, window});
    for (const Map& other : context.others) {
        for (size_t i = 0; i < other.widgets.size(); ++i) {
            if (other.widgets[i].parent < 0 && !other.widgets[i].popup)
                windows.push_back({other, static_cast<int>(i)});
        }
    }
    if (windows.empty())
        return false;
    const WindowTarget& window = windows[context.random.Below(windows.size())];
    if (window.map.widgets[static_cast<size_t>(window.window)].modal) {
        DialogStep(context, window);
        return true;
    }
    if (context.random.Chance(15)) {
        CloseWindow(context, window, CloseWay::CloseBox);
        return true;
    }
    const std::span<const ScreenStep> steps = ControlSteps();
    return steps[context.random.Below(steps.size())].run(context, window);
}

bool LetTimePass(ScreenContext& context, const WindowTarget&)
{
    context.pause = context.random.Between(50, 800);
    context.log.Action("wait " + std::to_string(context.pause) + " ms");
    return true;
}

constexpr std::array<ScreenStep, 13> kMainWindowSteps = {{
    {"open a menu by its Alt key", 14, OpenMenuByKey},
    {"open a menu by a click", 16, OpenMenuByClick},
    {"press F10", 2, PressF10},
    {"press a shortcut", 8, PressShortcut},
    {"press a toolbar button", 8, PressToolbarButton},
    {"use the mouse in a window", 26, PointerInWindow},
    {"type a formula", 6, TypeFormula},
    {"arrange windows", 5, ArrangeWindows},
    {"work the time bar", 6, WorkTimeBar},
    {"play the animation", 4, PlayAnimation},
    {"refuse a time, then tap", 4, RefuseTimeThenTap},
    {"work a tool window", 6, WorkToolWindow},
    {"let time pass", 3, LetTimePass},
}};

// Popups: a menu's item by a click or by keys, a click in a list, Escape, a
// click outside.
bool ChooseMenuItem(ScreenContext& context, const WindowTarget& popup)
{
    std::vector<int> items;
    for (int entry : EntriesOf(popup.map, popup.window)) {
        const widget_map::Entry& item = popup.map.entry(entry);
        if (!item.separator && !IsLeftAlone(item))
            items.push_back(entry);
    }
    if (items.empty())
        return false;
    const widget_map::Entry& item = popup.map.entry(context.random.Pick(items));
    const Point at{item.rect.centerX(), item.rect.centerY()};
    if (!Reaches(context.input, popup.map, popup.window, at))
        return false;
    context.log.Action("menu '" + popup.map.widget(popup.window).text + "' > " + Shown(item.text));
    context.input.Click(at.x, at.y);
    return true;
}

bool KeysInMenu(ScreenContext& context, const WindowTarget& popup)
{
    if (popup.map.widget(popup.window).kind != Kind::Menu)
        return false;
    static constexpr std::array<const char*, 5> kKeys = {"Down", "Up", "Right", "Left", "Return"};
    const char* key = kKeys[context.random.Below(kKeys.size())];
    // Return takes the highlighted item; in a menu with an item the walk
    // leaves alone it is not pressed at all, since the map may not show yet
    // that the last arrow key highlighted that item (Up from the top of
    // File wraps to Quit).
    if (std::string_view(key) == "Return") {
        const std::vector<int> entries = EntriesOf(popup.map, popup.window);
        if (std::any_of(entries.begin(), entries.end(),
                        [&popup](int entry) { return IsLeftAlone(popup.map.entry(entry)); }))
            return false;
    }
    PressKey(context, key, 0, key, "in the menu '" + popup.map.widget(popup.window).text + "'");
    return true;
}

bool ClickInPopup(ScreenContext& context, const WindowTarget& popup)
{
    if (popup.map.widget(popup.window).kind == Kind::Menu)
        return false;
    const Point at = RandomPoint(context.random, popup.map.widget(popup.window).rect);
    context.log.Action("click in the popup " + Describe(popup.map, popup.window) + " at " + At(at));
    context.input.Click(at.x, at.y);
    return true;
}

bool EscapePopup(ScreenContext& context, const WindowTarget& popup)
{
    PressKey(context, "Escape", 0, "Escape", "in the popup " + Describe(popup.map, popup.window));
    return true;
}

bool ClickOutside(ScreenContext& context, const WindowTarget& popup)
{
    const int main = MainWindow(popup.map);
    if (main < 0)
        return false;
    const widget_map::Rect& rect = popup.map.widget(main).rect;
    context.log.Action("click outside the popup " + Describe(popup.map, popup.window));
    context.input.Click(rect.centerX(), rect.y + rect.height - 5);
    return true;
}

constexpr std::array<ScreenStep, 5> kPopupSteps = {{
    {"choose a menu item", 75, ChooseMenuItem},
    {"keys in a menu", 10, KeysInMenu},
    {"click in a list", 85, ClickInPopup},
    {"Escape", 10, EscapePopup},
    {"click outside", 3, ClickOutside},
}};

} // namespace

std::span<const ScreenStep> MainWindowSteps()
{
    return kMainWindowSteps;
}

std::span<const ScreenStep> PopupSteps()
{
    return kPopupSteps;
}

void LearnShortcuts(ScreenContext& context, const WindowTarget& popup)
{
    for (int entry : EntriesOf(popup.map, popup.window)) {
        const widget_map::Entry& item = popup.map.entry(entry);
        if (!item.shortcut.empty() && !IsLeftAlone(item) &&
            std::find(context.shortcuts.begin(), context.shortcuts.end(), item.shortcut) == context.shortcuts.end())
            context.shortcuts.push_back(item.shortcut);
    }
}
