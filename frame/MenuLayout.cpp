/*
 * Builds the menu bar for each kind of child window, derives the graph options popup from that
 * bar, and looks up the texts of single commands. A bar holds its popup titles as loaded text but
 * its commands only as numbers, whose texts come from the three lookup functions at the end. The
 * texts go through the platform's string table, which RegisterMenuStrings supplies once with the
 * English defaults; the bar and the lookups run it before they load anything. The graph options
 * popup is found by counting from the end of the bar, so the order of the bar's items matters.
 */
#include "frame/MenuLayout.h"

#include "frame/CommandIds.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <utility>

namespace frame {

namespace {

// One row per command. An empty string means the command has no text of that sort; a null pointer
// is not allowed, since registration reads the first character of each text.
struct CommandText {
    // The number the popup lists use too. Where a row has a plain number instead of a cmd
    // constant, the lists below must repeat the same number, or the entry finds no text.
    int id;
    // `&` marks the mnemonic letter, and the part after the tab names the shortcut. The text only
    // shows the shortcut; nothing here binds the key.
    const char* menu;
    const char* tip;
    // Independent of the menu text: the four recent-file rows have a prompt but an empty menu
    // text.
    const char* prompt;
};

// Menu texts, toolbar tips and status-bar prompts of the commands, in the
// built-in English (registered by command identifier).
const CommandText kCommandTexts[] = {
    {cmd::NewProject, "&New project\tCtrl+N", "New project", "Close the current project and start a new one"},
    {cmd::OpenProject, "&Open project...\tCtrl+O", "Open project", "Open a project file"},
    {cmd::CloseProject, "&Close project", "", "Close the current project"},
    {cmd::SaveProject, "&Save project\tCtrl+S", "Save project", "Save the project"},
    {cmd::SaveProjectAs, "Save project &as...", "", "Save the project under a new name"},
    {cmd::NewTimeGraph, "New graph of &time functions f(t)", "New graph of time functions f(t)",
     "Open a new graph window of time functions f(t)"},
    {cmd::NewCoordinateGraph, "New graph of coordinate functions f(&x,t=const)",
     "New graph of coordinate functions f(x,t=const)", "Open a new graph window of coordinate functions f(x,t=const)"},
    {cmd::ExportModelData, "&Export model data to text files...\tCtrl+E", "", "Export the model data to text files"},
    {cmd::ImportModelData, "&Import model data from text files...\tCtrl+I", "", "Import model data from text files"},
    {cmd::RecentFileFirst, "", "", "Open this project"},
    {cmd::RecentFileFirst + 1, "", "", "Open this project"},
    {cmd::RecentFileFirst + 2, "", "", "Open this project"},
    {cmd::RecentFileFirst + 3, "", "", "Open this project"},
    {cmd::AppExit, "&Quit", "", "Quit the program; asks whether to save the project"},
    {cmd::ViewToolBar, "&Toolbar", "", "Show or hide the toolbar"},
    {cmd::ViewStatusBar, "&Status bar", "", "Show or hide the status bar"},
    {cmd::OpenInformationWindow, "Open info&rmation window\tCtrl+T", "Information window",
     "Open the information window"},
    {cmd::UpdateAllGraphs, "&Update all graphs\tCtrl+U", "", "Update all graphs"},
    {cmd::UpdateFormulaCurves, "Update formula curves", "Update curves", "Update formula curves"},
    {cmd::WindowCascade, "&Cascade", "", "Arrange the windows so that they overlap"},
    {cmd::WindowTileHorizontally, "&Tile horizontally", "", "Arrange the windows one above the other"},
    {cmd::WindowTileVertically, "&Tile vertically", "", "Arrange the windows side by side"},
    {cmd::Formulas, "Formulas...", "", "Open the list of formulas"},
    {cmd::Subroutines, "Subroutines...", "", "Open the list of subroutines"},
    {cmd::GlobalParameters, "Global parameters...", "", "Open the list of global parameters"},
    {cmd::Arrays, "Arrays...", "", "Open the list of arrays"},
    {cmd::UserDllFunctions, "User DLL functions...", "", "Open the list of functions of user libraries"},
    {cmd::ElementaryAnalysis, "Elementary analysis", "", "Open the elementary analysis of the current curve"},
    {cmd::NonlinearFitting, "Nonlinear fitting", "", "Open the nonlinear least squares fitting"},
    {cmd::Smoothing, "Smoothing", "", "Open the smoothing of curves"},
    {cmd::FreeCurves, "Free curves...", "Free curves", "Open the list of free curves"},
    {cmd::Options, "Options...", "", "Set the defaults of graphs, formulas and programs"},
    {cmd::UserInterfaceLanguage, "User interface language...", "", "Choose the user interface language"},
    {cmd::ModelFunctionFile, "Model function file...", "", "Choose the library of the model"},
    {cmd::ParameterEditorFile, "Parameter editor file...", "", "Choose the program that edits the model parameters"},
    {cmd::ModelParameters, "Model parameters...", "Model parameters", "Edit the model parameters"},
    {cmd::TimeLimits, "Time limits and amount of data...", "", "Set the time limits and the amount of stored data"},
    {cmd::AdditionalTimes, "Additional times...", "", "Set additional times at which the model data are stored"},
    {cmd::FxPrecision, "Set precision of f(x,t) function values...", "",
     "Set the precision in which f(x,t) function values are stored"},
    {cmd::StartSimulation, "&Start simulation", "Start simulation", "Start or stop the simulation"},
    {cmd::DeleteModelData, "Delete model data", "", "Delete the stored model data"},
    {cmd::UserManual, "Curvidor user manual", "", "Open the user manual of Curvidor"},
    {cmd::ModelManual, "Open the kinetic equation solver user manual", "", "Open the user manual of the model"},
    {cmd::AppAbout, "&About Curvidor...", "About Curvidor", "Show the program's version and build date"},
    {cmd::FilePrint, "&Print...\tCtrl+P", "", "Print the active window"},
    {cmd::FilePrintPreview, "Print Pre&view", "", "Show the pages as they will be printed"},
    {cmd::CreateTextLabel, "Create a text label", "Create a text label", "Create a text label in the active graph"},
    {cmd::AddVerticalLine, "Add a vertical line", "Add a vertical line", "Add a vertical line to the active graph"},
    {cmd::AddHorizontalLine, "Add a horizontal line", "Add a horizontal line",
     "Add a horizontal line to the active graph"},
    {cmd::DrawFreeLine, "Draw a free-form line", "Draw a free-form line", "Draw a free-form line in the active graph"},
    // Entries of the programming popup that depend on the active child.
    {cmd::InitializeArray, "Initialize array", "", "Set the elements of the array to their initial values"},
    {cmd::ArrayProperties, "Array properties...", "", "Set the name, size and type of the array"},
    {cmd::ArrayViewOptions, "Array view options...", "", "Set how the array is shown"},
    {cmd::ApplyArrayValues, "Apply current array element values", "", "Apply the element values shown"},
    {cmd::LocalParameters, "Local parameters...", "", "Open the list of local parameters of the program"},
    {cmd::CurveFormatAndName, "Curve format and name...", "", "Set the format and the name of the formula's curve"},
    {cmd::NameAndFormalParameters, "Name and formal parameters...", "",
     "Set the name and the formal parameters of the subroutine"},
    {cmd::EditorOptions, "Editor options...", "", "Set the font size and the status bar of the editor"},
    {cmd::ToggleFormulaTitles, "Show graph number and formula ID", "",
     "Show the graph number and the formula ID in the window title"},
    {cmd::Compile, "Compile", "", "Compile the program"},
    {cmd::ApplyCodeChanges, "Apply code changes", "", "Apply the code changes and update the curves"},
    {cmd::ShowProgrammingTools, "Show programming tools dialog", "", "Show or hide the programming tools dialog"},
    {cmd::ActivateGraphWindow, "Activate graph window", "", "Activate the graph window"},
    {cmd::OpenTableWindow, "Open table window", "", "Open the data table window of the graph"},
    // Edit popups of the child windows.
    {32785, "&Copy image to clipboard\tCtrl+C", "Copy the contents of the active graph window to clipboard as a bitmap",
     "Copy the contents of the active graph window to clipboard as a bitmap"},
    {32800, "Export curve data to a text file...", "", "Export the data of the current curve to a text file"},
    {cmd::ImportFreeCurves, "Import &free curve data from text files...\tCtrl+F", "",
     "Import free curve data from text files"},
    {cmd::ImportLinkedFreeCurves, "Import free curve data and &link it to an X dataset...\tCtrl+L", "",
     "Import free curve data and link it to an X dataset"},
    {32854, "Copy\tCtrl+C", "", "Copy the selected cells"},
    {cmd::EditUndo, "&Undo\tCtrl+Z", "", "Undo the last action"},
    {cmd::EditRedo, "&Redo\tCtrl+Y", "", "Redo the action undone"},
    {cmd::EditCut, "Cu&t\tCtrl+X", "", "Cut the selection to the clipboard"},
    {cmd::EditCopy, "&Copy\tCtrl+C", "", "Copy the selection to the clipboard"},
    {cmd::EditPaste, "&Paste\tCtrl+V", "", "Insert the clipboard contents"},
    {cmd::EditClear, "&Delete\tDel", "", "Delete the selection"},
    {cmd::EditFind, "&Find...\tCtrl+F", "", "Find a text"},
    {cmd::EditFindNext, "Find &Next\tF3", "", "Find the next occurrence of the text"},
    {cmd::EditReplace, "R&eplace...\tCtrl+H", "", "Replace a text with another"},
    {cmd::EditSelectAll, "Select &All\tCtrl+A", "", "Select the whole text"},
    // Graph options popup of a graph window and of its data table.
    {cmd::CreateFreeCurves, "Create free curves...", "", "Create free curves"},
    {32859, "Create free curves and link them to an existing X set", "",
     "Create free curves and link them to an existing X set"},
    {32810, "Create a formula...", "", "Open the program window of the selected formula, or of a new one"},
    {cmd::SelectFunctions, "Select f(t) functions...", "", "Select the model functions shown in the graph"},
    {cmd::SelectFixedXFunctions, "Select f(x=const,t) functions...", "",
     "Select the f(x=const,t) functions shown in the graph"},
    {32850, "X datasets...", "", "Open the list of X datasets of the graph"},
    {32786, "Margins and axis options...", "", "Set margins and axis options"},
    {1124, "Axis and slider limits...", "", "Set the axis limits and the slider limits"},
    {1058, "Rescale both axes", "", "Rescale both axes to the data"},
    {cmd::AddLegend, "Add legend", "", "Add a legend to the graph"},
    {cmd::DeleteLegend, "Delete legend", "", "Delete the legend of the graph"},
    {cmd::ShowTimeMarker, "Show current time marker", "", "Show or hide the current time marker"},
    {cmd::ShowAllData, "Show all data", "[Data table] Show all data",
     "Fill the data table with all data associated with the active graph window"},
    {cmd::ShowPlottedData, "Show only the data visible in the graph", "[Data table] Show plotted data only",
     "Fill the table with the data corresponding to the visible points"},
    {32804, "D&uplicate graph window", "Create a window that is an exact copy of the active graph window",
     "Create a window that is an exact copy of the active graph window"},
};

// The titles of the popups, numbered in kPopupTitles.
namespace popupTitle {
// These numbers are used both to register a title and to load it, so each must stay unique within
// the kPopupTitles block. They say nothing about the order of the popups in a bar.
constexpr uint32_t File = 1;
constexpr uint32_t Edit = 2;
constexpr uint32_t View = 3;
constexpr uint32_t Graph = 4;
constexpr uint32_t TableAndGraph = 5;
constexpr uint32_t Window = 6;
constexpr uint32_t Programming = 7;
constexpr uint32_t Tools = 8;
constexpr uint32_t SimulationOptions = 9;
constexpr uint32_t Help = 10;
} // namespace popupTitle

// A new popup title needs a constant above and a row here; popup() loads the title by the same
// pair of block and number.
const platform::StringEntry kPopupTitleTexts[] = {
    {platform::DialogTextId(kPopupTitles, popupTitle::File), "&File"},
    {platform::DialogTextId(kPopupTitles, popupTitle::Edit), "&Edit"},
    {platform::DialogTextId(kPopupTitles, popupTitle::View), "&View"},
    {platform::DialogTextId(kPopupTitles, popupTitle::Graph), "&Graph"},
    {platform::DialogTextId(kPopupTitles, popupTitle::TableAndGraph), "T&able and graph"},
    {platform::DialogTextId(kPopupTitles, popupTitle::Window), "&Window"},
    {platform::DialogTextId(kPopupTitles, popupTitle::Programming), "&Programming"},
    {platform::DialogTextId(kPopupTitles, popupTitle::Tools), "&Tools"},
    {platform::DialogTextId(kPopupTitles, popupTitle::SimulationOptions), "Si&mulation options"},
    {platform::DialogTextId(kPopupTitles, popupTitle::Help), "&Help"},
};

// The text of the command `id` in the block `block`, empty when it has none.
std::string commandText(uint32_t block, int id)
{
    // Registers first, so a lookup works even when no menu bar has been built yet. After the first
    // call this costs only the check of the once flag.
    RegisterMenuStrings();
    // The block keeps the three texts of a command apart: the same `id` gives its menu text, tip
    // or prompt depending on `block`.
    return platform::loadString(platform::DialogTextId(block, static_cast<uint32_t>(id)));
}

// Wraps command numbers as menu entries in the given order. A 0, which the lists put between
// groups of commands, is passed on as an entry with id 0, so the result is as long as the list.
std::vector<MenuEntry> entries(const std::vector<int>& ids)
{
    std::vector<MenuEntry> list;
    for (int id : ids)
        list.push_back(MenuEntry{id});
    return list;
}

// Makes a bar item that opens a popup. The title is loaded on the spot, so the strings must be
// registered before; MenuBarLayout sees to that. The entries keep only their numbers.
MenuBarItem popup(uint32_t title, const std::vector<int>& ids)
{
    // The closing 0 is the item's own command: an item with a popup has none.
    return MenuBarItem{platform::loadString(platform::DialogTextId(kPopupTitles, title)), entries(ids), 0};
}

// The File popup; a window that prints adds its print entries.
MenuBarItem filePopup(bool printing = false)
{
    // The list ends with a 0, so the next group can follow directly, whether that is the print
    // group or the recent files. The local name hides the function entries() here; popup() does
    // the conversion.
    std::vector<int> entries{cmd::NewProject,      cmd::OpenProject,        cmd::CloseProject,
                             cmd::SaveProject,     cmd::SaveProjectAs,      0,
                             cmd::NewTimeGraph,    cmd::NewCoordinateGraph, 0,
                             cmd::ExportModelData, cmd::ImportModelData,    0};
    // The print group brings its own closing 0, so the recent files stay set apart and no two
    // zeros meet in either case.
    if (printing)
        entries.insert(entries.end(), {cmd::FilePrint, cmd::FilePrintPreview, 0});
    // The recent files take four consecutive command numbers from RecentFileFirst on; a longer
    // list would need further numbers and prompt rows in kCommandTexts.
    entries.insert(entries.end(),
                   {cmd::RecentFileFirst, cmd::RecentFileFirst + 1, cmd::RecentFileFirst + 2, cmd::RecentFileFirst + 3,
                    0, cmd::AppExit});
    return popup(popupTitle::File, entries);
}

// Shared by the bars of all child kinds, so a change here shows in each of them.
MenuBarItem viewPopup()
{
    return popup(popupTitle::View,
                 {cmd::ViewToolBar, cmd::ViewStatusBar, 0, cmd::OpenInformationWindow, cmd::UpdateAllGraphs,
                  cmd::UpdateFormulaCurves});
}

// The Edit popup of the text windows (information window, program
// editors): the text editing commands with find and replace.
MenuBarItem textEditPopup()
{
    return popup(popupTitle::Edit,
                 {cmd::EditUndo, cmd::EditRedo, 0, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditClear, 0,
                  cmd::EditFind, cmd::EditFindNext, cmd::EditReplace, 0, cmd::EditSelectAll});
}

// The Edit popup of the data table and array windows. Its copy command 32854 has a row of its own
// in kCommandTexts, with the prompt for copying cells instead of a text selection.
MenuBarItem gridEditPopup()
{
    return popup(popupTitle::Edit, {32854, 57637, 0, 57642});
}

// The part every bar shares, from the Window popup to Help.
void appendTail(std::vector<MenuBarItem>& bar)
{
    // Six items are appended here, and they all lie behind the graph popup. GraphOptionsPopup
    // steps back over them by kGraphOptionsBeforeHelp, so adding or removing one here means
    // adjusting that constant as well.
    bar.push_back(
        popup(popupTitle::Window,
              {cmd::WindowCascade, cmd::WindowTileHorizontally, cmd::WindowTileVertically, 0, cmd::DuplicateGraph}));
    bar.push_back(popup(popupTitle::Programming,
                        {cmd::Formulas, cmd::Subroutines, cmd::GlobalParameters, cmd::Arrays, cmd::UserDllFunctions}));
    bar.push_back(popup(popupTitle::Tools,
                        {cmd::ElementaryAnalysis, cmd::NonlinearFitting, cmd::Smoothing, 0, cmd::FreeCurves, 0,
                         cmd::Options, cmd::UserInterfaceLanguage}));
    bar.push_back(popup(popupTitle::SimulationOptions,
                        {cmd::ModelFunctionFile, cmd::ParameterEditorFile, cmd::ModelParameters, cmd::TimeLimits,
                         cmd::AdditionalTimes, cmd::FxPrecision}));
    // Not a popup but a command placed directly in the bar: no title, no entries, and the command
    // number in the place where popup() puts 0. It still counts as one item when the bar is
    // stepped through from its end.
    bar.push_back(MenuBarItem{"", {}, cmd::StartSimulation});
    bar.push_back(popup(popupTitle::Help, {cmd::UserManual, 0, cmd::AppAbout}));
}

} // namespace

// Hands the command texts and popup titles to the string table on the first call; later calls do
// nothing. Callers can therefore run it before each lookup without keeping track of whether it has
// run.
void RegisterMenuStrings()
{
    // call_once also covers several threads: one fills the table while the others wait until it is
    // done. Should the filling throw, the flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        // A text a command lacks (a tip, a prompt) gets no entry and stays
        // empty.
        std::vector<platform::StringEntry> texts;
        // Each row gives up to three entries, one per block under the same number. CloseProject,
        // for example, has no tip and gives two; a recent-file row gives only its prompt.
        for (const CommandText& command : kCommandTexts) {
            const auto id = static_cast<uint32_t>(command.id);
            // The braced list needs pairs of one and the same type, so the three block constants
            // must share their type and the three texts theirs.
            for (const auto& [block, text] : {std::pair{kMenuTexts, command.menu}, std::pair{kCommandTips, command.tip},
                                              std::pair{kCommandPrompts, command.prompt}}) {
                // Tests the first character, so an empty text is left out.
                if (*text)
                    texts.push_back({platform::DialogTextId(block, id), text});
            }
        }
        platform::addBuiltInStrings(texts);
        // The titles go in within the same single step, because popup() loads them right after
        // registration.
        platform::addBuiltInStrings(kPopupTitleTexts);
    });
}

// The bar runs from File over an Edit popup, where the kind has one, to View, then the graph popup
// of a graph or data table, and last the shared tail. It is built anew on each call and handed
// over by value, so a caller may change its copy without affecting later bars.
std::vector<MenuBarItem> MenuBarLayout(ChildKind kind)
{
    // Must come before the first popup, since filePopup already loads a title.
    RegisterMenuStrings();
    // Only the data table and array bars get the print entries.
    std::vector<MenuBarItem> bar{filePopup(kind == ChildKind::DataTable || kind == ChildKind::Array)};
    // Each case adds what stands between File and the tail. A kind without a case here would get
    // just those two parts, with no View popup.
    switch (kind) {
    // With no child window open there is nothing to edit, so View follows File directly and the
    // bar has 8 items.
    case ChildKind::None: bar.push_back(viewPopup()); break;
    case ChildKind::Graph:
        bar.push_back(
            popup(popupTitle::Edit, {32785, 0, 32800, 0, cmd::ImportFreeCurves, cmd::ImportLinkedFreeCurves}));
        bar.push_back(viewPopup());
        // Must stay the last item before the tail: in this bar of 10 items it has index 3, with
        // six items behind it. The list is the fullest form of the popup; GraphOptionsPopup drops
        // or swaps the entries that do not suit a given graph.
        bar.push_back(popup(popupTitle::Graph,
                            {cmd::CreateFreeCurves, 32859, 32810, cmd::SelectFunctions, cmd::SelectFixedXFunctions, 0,
                             cmd::FreeCurves, cmd::Formulas, 32850, 0, cmd::OpenTableWindow, 0, 32786, 1124, 1058,
                             cmd::AddLegend, cmd::ShowTimeMarker}));
        break;
    case ChildKind::DataTable:
        bar.push_back(gridEditPopup());
        bar.push_back(viewPopup());
        // Stands in the same place as the Graph popup of a graph window, so one count from the end
        // finds either. It has no legend and no time marker entry.
        bar.push_back(popup(popupTitle::TableAndGraph,
                            {cmd::ActivateGraphWindow, cmd::ShowAllData, 0, cmd::CreateFreeCurves, 32859, 32810, 0,
                             cmd::SelectFunctions, cmd::SelectFixedXFunctions, 0, cmd::FreeCurves, cmd::Formulas, 32850,
                             0, 32786, 1124}));
        break;
    case ChildKind::Information:
        bar.push_back(textEditPopup());
        bar.push_back(viewPopup());
        break;
    case ChildKind::ProgramEditor:
        bar.push_back(textEditPopup());
        bar.push_back(viewPopup());
        break;
    case ChildKind::Array:
        bar.push_back(gridEditPopup());
        bar.push_back(viewPopup());
        break;
    }
    // Added last for every kind, so the distance from the end of the bar to the graph popup is the
    // same for graphs and data tables.
    appendTail(bar);
    return bar;
}

// Takes the popup out of the full menu bar, so that the bar and the options popup share one list
// of commands, then fits it to the graph. `timeGraph` and `legendShown` matter only for graph and
// data table windows.
std::vector<MenuEntry> GraphOptionsPopup(ChildKind kind, bool timeGraph, bool legendShown)
{
    const std::vector<MenuBarItem> bar = MenuBarLayout(kind);
    // Guards the unsigned subtraction below: with a bar no longer than the constant, size - 1 -
    // kGraphOptionsBeforeHelp would wrap around to a huge index.
    if (bar.size() <= static_cast<size_t>(kGraphOptionsBeforeHelp))
        return {};
    // Counts back from Help, the last item. The entries are copied, because `bar` is const and the
    // changes below belong to this popup alone.
    std::vector<MenuEntry> entries = bar[bar.size() - 1 - kGraphOptionsBeforeHelp].entries;
    // The bars of the other kinds have no graph popup; whatever popup stands at that place is
    // returned unchanged.
    if (kind != ChildKind::Graph && kind != ChildKind::DataTable)
        return entries;
    auto fixedX = std::find_if(entries.begin(), entries.end(),
                               [](const MenuEntry& e) { return e.id == cmd::SelectFixedXFunctions; });
    // The f(x=const,t) selection is offered for graphs of time functions only. It shares its group
    // with SelectFunctions, which stays, so no empty group is left between two zeros.
    if (!timeGraph && fixedX != entries.end())
        entries.erase(fixedX);
    // Searched only after the erase above, which invalidates iterators from the erased entry on;
    // the legend entry lies behind that one.
    auto legend =
        std::find_if(entries.begin(), entries.end(), [](const MenuEntry& e) { return e.id == cmd::AddLegend; });
    // One entry serves both commands: its number is swapped in place, so its position stays the
    // same. The data table's list has no such entry, and there `legendShown` has no effect.
    if (legend != entries.end())
        legend->id = legendShown ? cmd::DeleteLegend : cmd::AddLegend;
    // The current time marker is likewise offered for time graphs only. Where the entry is
    // missing, as in the data table's list, nothing is removed.
    if (!timeGraph)
        std::erase_if(entries, [](const MenuEntry& e) { return e.id == cmd::ShowTimeMarker; });
    return entries;
}

// Returns the text with its `&` and the shortcut after the tab still in it. The recent-file
// commands have no built-in menu text, so their entries need a text from elsewhere.
std::string CommandMenuText(int id)
{
    return commandText(kMenuTexts, id);
}

// Many commands have no built-in tip, Compile for one, so a caller must be ready for an empty
// string.
std::string CommandTip(int id)
{
    return commandText(kCommandTips, id);
}

// Takes the same command number as the menu text and tip lookups; a number without a row in
// kCommandTexts has no built-in prompt.
std::string CommandPrompt(int id)
{
    return commandText(kCommandPrompts, id);
}

} // namespace frame
