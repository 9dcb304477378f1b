#pragma once
// What a program under the window walk shows on the screen, as the widget map
// tells it: its top-level windows and the widgets in them with their places
// in screen coordinates, the entries of menus, menu bars and tab bars, and
// which window is active, modal or a popup. The map server in the program
// writes it (tools/walk/widgetmap/), the window walk reads it, both through
// this text form: one record a line, fields apart by tabs, texts escaped.
// No Qt: the walk's side needs none.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace widget_map {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// What a widget is to a user's hand.
enum class Kind {
    Window,     // a top-level window
    Field,      // a line of text to type into
    TextEditor, // several lines of text to type into
    CheckBox,
    RadioButton,
    Button,
    ToolButton,
    ComboBox,
    TabBar,
    ItemView, // a list, table or tree, or any other scrolled area
    Slider,
    ScrollBar,
    MenuBar,
    Menu,
    SubWindow, // a window in the main window's area
    Label,
    Other,
};
const char* KindName(Kind kind);

struct Widget {
    int parent = -1; // the index of the enclosing widget; -1 for a window
    Kind kind = Kind::Other;
    std::string className;
    std::string objectName;
    std::string text; // a button's or label's text, a window's title, a field's contents
    Rect rect;
    bool enabled = true;
    // The widget that has the focus within its window (the one that gets it
    // when the window is active).
    bool focusInWindow = false;
    // Windows only: the window system's id, and what kind of window.
    uint64_t windowId = 0;
    bool modal = false;
    bool popup = false;
    bool messageBox = false;
    // A sub-window: the height of its title bar.
    int titleHeight = 0;
};

// An entry of a menu, a menu bar or a tab bar.
struct Entry {
    int owner = -1; // the menu, menu bar or tab bar
    Rect rect;
    std::string text; // with the '&' before a mnemonic
    std::string shortcut;
    bool enabled = true;
    bool separator = false;
    bool submenu = false;
    bool highlighted = false;
};

// A file dialog: what it asks for and the filter it shows.
struct FileDialog {
    int window = -1;
    bool save = false;
    bool folders = false;
    std::string filter;
};

struct Map {
    std::string program;
    int processId = 0;
    int activePopup = -1;
    int activeModal = -1;
    int activeWindow = -1;
    int focus = -1;
    // How many key and button presses the program's window thread has taken
    // from the window system since it started.
    uint64_t inputTaken = 0;
    std::vector<Widget> widgets;
    std::vector<Entry> entries;
    std::vector<FileDialog> fileDialogs;

    const Widget& widget(int index) const { return widgets[static_cast<size_t>(index)]; }
    const Entry& entry(int index) const { return entries[static_cast<size_t>(index)]; }

    // The top-level window that holds widget `index`.
    int windowOf(int index) const;
    // True when widget `index` lies inside widget `ancestor` (or is it).
    bool within(int index, int ancestor) const;
    // The nearest enclosing widget (or the widget itself) named `name`; -1.
    int namedAncestor(int index, const std::string& name) const;
};

// The text form. A map ends with a line "end".
std::string Write(const Map& map);
// Reads what Write wrote; nothing when the text is no map.
std::optional<Map> Read(const std::string& text);

// The lines by which the two sides talk: the program's first line names it,
// the walk asks for a map by a line of its own.
inline constexpr const char* kRequest = "map\n";
inline constexpr const char* kEnd = "end\n";

} // namespace widget_map
