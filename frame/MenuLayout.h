#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace frame {

// The menus take their texts by identifier, like a dialog whose controls are
// the commands: the menu text of command `id` is DialogTextId(kMenuTexts, id),
// its toolbar tip DialogTextId(kCommandTips, id), its status-bar prompt
// DialogTextId(kCommandPrompts, id); the popups' titles are numbered in
// kPopupTitles.
constexpr uint32_t kMenuTexts = 4100;
constexpr uint32_t kCommandTips = 4101;
constexpr uint32_t kCommandPrompts = 4102;
constexpr uint32_t kPopupTitles = 4103;

// Registers the English texts of the menus with the module's string table;
// safe to call more than once.
void RegisterMenuStrings();

// The kind of the active child window; each kind has its own menu bar.
enum class ChildKind { None, Graph, Information, DataTable, ProgramEditor, Array };

// One entry of a popup: a command, or a separator (id 0).
struct MenuEntry {
    int id = 0;
};

// A top-level item of a menu bar: a popup with entries, or (id != 0 and no
// title) a command placed directly on the bar.
struct MenuBarItem {
    std::string title;
    std::vector<MenuEntry> entries;
    int commandId = 0;
    bool isPopup() const { return commandId == 0; }
};

// The menu bar of a child kind. Every bar ends in the same tail: Programming,
// Tools, Simulation options, the command "Start simulation" and Help, so the
// frame finds those popups by counting back from Help.
std::vector<MenuBarItem> MenuBarLayout(ChildKind kind);

// The graph options popup of a child kind (Graph or DataTable) as it shows for
// the active graph: a graph of time functions offers "Select f(x=const,t)
// functions..." and, in the graph window's popup, the current-time marker; a
// graph of coordinate functions offers neither. The graph window's popup
// offers "Delete legend" in place of "Add legend" while the graph shows its
// legend.
std::vector<MenuEntry> GraphOptionsPopup(ChildKind kind, bool timeGraph, bool legendShown);

// The menu text of a command in the active language ("&New project\tCtrl+N"),
// empty when the command has none.
std::string CommandMenuText(int id);
// The short tip of a command for its toolbar button, empty when it has none.
std::string CommandTip(int id);
// The prompt the status bar shows while the pointer rests on the command's
// menu item or toolbar button.
std::string CommandPrompt(int id);

// Positions counted back from the Help popup.
constexpr int kSimulationOptionsBeforeHelp = 2;
constexpr int kProgrammingBeforeHelp = 4;
constexpr int kGraphOptionsBeforeHelp = 6;
// Fixed sizes of the popups the frame rewrites.
constexpr int kProgrammingFixedItems = 5;
constexpr int kSimulationOptionsItems = 6;
constexpr int kHelpItemsWithoutModelManual = 3;

} // namespace frame
