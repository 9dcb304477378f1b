/*
 * Searches a widget map and turns what it finds into names for the log and points on the screen.
 * Widgets and entries are passed as indexes into the vectors of the map they were found in, so
 * they mean nothing in a later map. The main window is recognised by its menu bar, and
 * OtherWindows() builds on that. Reaches() is the one function here that asks the X server; the
 * map alone does not tell it which window lies on top.
 */
#include "tools/walk/window/ScreenTargets.h"

#include "tools/walk/common/WalkRandom.h"
#include "tools/walk/x11/XInput.h"

#include <cctype>

using widget_map::Kind;
using widget_map::Map;

namespace screen {

std::vector<int> Find(const Map& map, int root, const std::function<bool(const widget_map::Widget&)>& keep)
{
    std::vector<int> found;
    // Holders come before what they hold, so the scan can start at `root`. The root itself is a
    // candidate too, and `keep` sees only enabled widgets with a non-empty rectangle.
    for (int index = root; index < static_cast<int>(map.widgets.size()); ++index) {
        const widget_map::Widget& widget = map.widgets[static_cast<size_t>(index)];
        // Widgets follow the one that holds them.
        if (index != root && !map.within(index, root))
            continue;
        if (widget.enabled && !widget.rect.empty() && keep(widget))
            found.push_back(index);
    }
    return found;
}

std::vector<int> Find(const Map& map, int root, Kind kind)
{
    return Find(map, root, [kind](const widget_map::Widget& widget) { return widget.kind == kind; });
}

std::vector<int> EntriesOf(const Map& map, int owner)
{
    std::vector<int> entries;
    for (size_t i = 0; i < map.entries.size(); ++i) {
        if (map.entries[i].owner == owner && !map.entries[i].rect.empty())
            entries.push_back(static_cast<int>(i));
    }
    return entries;
}

int MainMenuBar(const Map& map)
{
    for (size_t i = 0; i < map.widgets.size(); ++i) {
        const widget_map::Widget& widget = map.widgets[i];
        if (widget.kind == Kind::MenuBar && !map.widgets[static_cast<size_t>(map.windowOf(static_cast<int>(i)))].popup)
            return static_cast<int>(i);
    }
    return -1;
}

int MainWindow(const Map& map)
{
    const int bar = MainMenuBar(map);
    return bar < 0 ? -1 : map.windowOf(bar);
}

std::vector<int> OtherWindows(const Map& map)
{
    const int main = MainWindow(map);
    std::vector<int> windows;
    for (size_t i = 0; i < map.widgets.size(); ++i) {
        const widget_map::Widget& widget = map.widgets[i];
        // Without a main window `main` is -1, which equals no index, so nothing but popups is left
        // out.
        if (widget.parent < 0 && static_cast<int>(i) != main && !widget.popup)
            windows.push_back(static_cast<int>(i));
    }
    return windows;
}

std::string Describe(const Map& map, int index)
{
    const widget_map::Widget& widget = map.widgets[static_cast<size_t>(index)];
    std::string name = widget.className;
    // A field is named by what it holds only where it has no name.
    std::string detail = !widget.objectName.empty() ? widget.objectName
        : IsTyped(widget)                           ? (widget.text.empty() ? "" : "holding " + widget.text)
                                                    : Shown(widget.text);
    if (detail.size() > 60)
        detail.resize(60);
    if (!detail.empty())
        name += " '" + detail + "'";
    // The parts of the main window that have names say where it lies.
    for (const char* part : {"timeBar", "toolBar"}) {
        // The search starts at the parent, so the toolbar itself is not described as being in the
        // toolbar.
        if (index >= 0 && map.namedAncestor(map.widget(index).parent, part) >= 0)
            name += std::string(" in the ") + (part == std::string("timeBar") ? "time bar" : "toolbar");
    }
    return name;
}

std::string TitleOf(const Map& map, int index)
{
    return map.widgets[static_cast<size_t>(map.windowOf(index))].text;
}

std::string Shown(const std::string& text)
{
    std::string shown;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        // "&Open\tCtrl+O" gives "Open". In "A && B" the first '&' is kept, as another follows it,
        // and the second is dropped, which gives "A & B".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        shown += text[i] == '\n' ? ' ' : text[i];
    }
    return shown;
}

char Mnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled '&' stands for the character itself, so both are passed over: "A && &Bold"
        // gives 'b'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // std::isalnum is undefined for negative values, which a plain char of a non-ASCII text
        // can have.
        const auto letter = static_cast<unsigned char>(text[i + 1]);
        return std::isalnum(letter) ? static_cast<char>(std::tolower(letter)) : 0;
    }
    return 0;
}

Point RandomPoint(WalkRandom& random, const widget_map::Rect& rect, int beyond)
{
    // x is drawn before y in a statement of its own; swapping the draws would change the walk that
    // a seed gives.
    const int x = rect.x + random.Along(rect.width, beyond);
    return {x, rect.y + random.Along(rect.height, beyond)};
}

std::string At(Point point)
{
    return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

bool Reaches(XInput& input, const Map& map, int widget, Point point)
{
    const uint64_t window = map.widgets[static_cast<size_t>(map.windowOf(widget))].windowId;
    // A window id of 0 is refused before the server is asked.
    return window != 0 && input.TopWindowAt(point.x, point.y) == window;
}

bool IsTyped(const widget_map::Widget& widget)
{
    return widget.kind == Kind::Field || widget.kind == Kind::TextEditor;
}

} // namespace screen
