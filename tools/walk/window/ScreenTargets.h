#pragma once
// Finding, naming and hitting what a step acts on in a widget map.
#include "tools/walk/common/WidgetMap.h"

#include <functional>
#include <string>
#include <vector>

class WalkRandom;
class XInput;

namespace screen {

struct Point {
    int x = 0;
    int y = 0;
};

// The widgets of kind `kind` (enabled, shown) inside widget `root`.
std::vector<int> Find(const widget_map::Map& map, int root, widget_map::Kind kind);
std::vector<int> Find(const widget_map::Map& map, int root, const std::function<bool(const widget_map::Widget&)>& keep);
// The entries (of menus, menu bars, tab bars) that widget `owner` holds.
std::vector<int> EntriesOf(const widget_map::Map& map, int owner);

// The main window: the top-level window with a menu bar; -1 when none shows.
int MainWindow(const widget_map::Map& map);
// The menu bar of the main window; -1.
int MainMenuBar(const widget_map::Map& map);
// The top-level windows, but the main window and popups.
std::vector<int> OtherWindows(const widget_map::Map& map);

// A short name for the log: the class, and the name or text where it has one.
std::string Describe(const widget_map::Map& map, int widget);
// The title of the window that holds the widget.
std::string TitleOf(const widget_map::Map& map, int widget);
// A menu's text as shown: without the '&' of the mnemonic and the shortcut
// after a tab.
std::string Shown(const std::string& text);
// The letter a mnemonic gives Alt ("&File": 'f'); 0 for none.
char Mnemonic(const std::string& text);

// A place inside `rect`, or up to `beyond` pixels outside it.
Point RandomPoint(WalkRandom& random, const widget_map::Rect& rect, int beyond = 0);
std::string At(Point point);
// True when the window that holds `widget` shows at `point` (no other
// window lies over it there), so that a click there reaches it.
bool Reaches(XInput& input, const widget_map::Map& map, int widget, Point point);

// A widget that is edited by typing: a field or a text editor.
bool IsTyped(const widget_map::Widget& widget);

} // namespace screen
