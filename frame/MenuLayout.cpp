#include "frame/MenuLayout.h"

#include "frame/CommandIds.h"

#include <algorithm>
#include <initializer_list>

namespace frame {

namespace {

struct CommandText {
    int id;
    const char* menu;
    const char* tip;
};

// Menu texts and toolbar tips of the commands, in the built-in English.
const CommandText kCommandTexts[] = {
    {cmd::NewProject, "&New project\tCtrl+N", "New project"},
    {cmd::OpenProject, "&Open project...\tCtrl+O", "Open project"},
    {cmd::CloseProject, "&Close project", ""},
    {cmd::SaveProject, "&Save project\tCtrl+S", "Save project"},
    {cmd::SaveProjectAs, "Save project &as...", ""},
    {cmd::NewTimeGraph, "New graph of &time functions f(t)", "New graph of time functions f(t)"},
    {cmd::NewCoordinateGraph, "New graph of coordinate functions f(&x,t=const)",
     "New graph of coordinate functions f(x,t=const)"},
    {cmd::ExportModelData, "&Export model data to text files...\tCtrl+E", ""},
    {cmd::ImportModelData, "&Import model data from text files...\tCtrl+I", ""},
    {cmd::RecentFileFirst, "", ""},
    {cmd::RecentFileFirst + 1, "", ""},
    {cmd::RecentFileFirst + 2, "", ""},
    {cmd::RecentFileFirst + 3, "", ""},
    {cmd::AppExit, "&Quit", ""},
    {cmd::ViewToolBar, "&Toolbar", ""},
    {cmd::ViewStatusBar, "&Status bar", ""},
    {cmd::OpenInformationWindow, "Open info&rmation window\tCtrl+T", "Information window"},
    {cmd::UpdateAllGraphs, "&Update all graphs\tCtrl+U", ""},
    {cmd::UpdateFormulaCurves, "Update formula curves", "Update curves"},
    {cmd::WindowCascade, "&Cascade", ""},
    {cmd::WindowTileHorizontally, "&Tile horizontally", ""},
    {cmd::WindowTileVertically, "&Tile vertically", ""},
    {cmd::Formulas, "Formulas...", ""},
    {cmd::Subroutines, "Subroutines...", ""},
    {cmd::GlobalParameters, "Global parameters...", ""},
    {cmd::Arrays, "Arrays...", ""},
    {cmd::UserDllFunctions, "User DLL functions...", ""},
    {cmd::ElementaryAnalysis, "Elementary analysis", ""},
    {cmd::NonlinearFitting, "Nonlinear fitting", ""},
    {cmd::Smoothing, "Smoothing", ""},
    {cmd::FreeCurves, "Free curves...", "Free curves"},
    {cmd::Options, "Options...", ""},
    {cmd::UserInterfaceLanguage, "User interface language...", ""},
    {cmd::ModelFunctionFile, "Model function file...", ""},
    {cmd::ParameterEditorFile, "Parameter editor file...", ""},
    {cmd::ModelParameters, "Model parameters...", "Model parameters"},
    {cmd::TimeLimits, "Time limits and amount of data...", ""},
    {cmd::AdditionalTimes, "Additional times...", ""},
    {cmd::FxPrecision, "Set precision of f(x,t) function values...", ""},
    {cmd::StartSimulation, "&Start simulation", "Start simulation"},
    {cmd::DeleteModelData, "Delete model data", ""},
    {cmd::UserManual, "Curvidor user manual", ""},
    {cmd::ModelManual, "Open the kinetic equation solver user manual", ""},
    {cmd::AppAbout, "&About Curvidor...", "About Curvidor"},
    {cmd::FilePrint, "&Print...\tCtrl+P", ""},
    {cmd::FilePrintPreview, "Print Pre&view", ""},
    {cmd::CreateTextLabel, "Create a text label", "Create a text label"},
    {cmd::AddVerticalLine, "Add a vertical line", "Add a vertical line"},
    {cmd::AddHorizontalLine, "Add a horizontal line", "Add a horizontal line"},
    {cmd::DrawFreeLine, "Draw a free-form line", "Draw a free-form line"},
    // Entries of the programming popup that depend on the active child.
    {cmd::InitializeArray, "Initialize array", ""},
    {cmd::ArrayProperties, "Array properties...", ""},
    {cmd::ArrayViewOptions, "Array view options...", ""},
    {cmd::ApplyArrayValues, "Apply current array element values", ""},
    {cmd::LocalParameters, "Local parameters...", ""},
    {cmd::CurveFormatAndName, "Curve format and name...", ""},
    {cmd::NameAndFormalParameters, "Name and formal parameters...", ""},
    {cmd::EditorOptions, "Editor options...", ""},
    {cmd::ToggleFormulaTitles, "Show graph number and formula ID", ""},
    {cmd::Compile, "Compile", ""},
    {cmd::ApplyCodeChanges, "Apply code changes", ""},
    {cmd::ShowProgrammingTools, "Show programming tools dialog", ""},
    {cmd::ActivateGraphWindow, "Activate graph window", ""},
    {cmd::OpenTableWindow, "Open table window", ""},
    // Edit popups of the child windows.
    {32785, "&Copy image to clipboard\tCtrl+C", "Copy image"},
    {32800, "Export curve data to a text file...", ""},
    {cmd::ImportFreeCurves, "Import &free curve data from text files...\tCtrl+F", ""},
    {cmd::ImportLinkedFreeCurves, "Import free curve data and &link it to an X dataset...\tCtrl+L", ""},
    {32854, "Copy\tCtrl+C", ""},
    {cmd::EditUndo, "&Undo\tCtrl+Z", ""},
    {cmd::EditRedo, "&Redo\tCtrl+Y", ""},
    {cmd::EditCut, "Cu&t\tCtrl+X", ""},
    {cmd::EditCopy, "&Copy\tCtrl+C", ""},
    {cmd::EditPaste, "&Paste\tCtrl+V", ""},
    {cmd::EditClear, "&Delete\tDel", ""},
    {cmd::EditFind, "&Find...\tCtrl+F", ""},
    {cmd::EditFindNext, "Find &Next\tF3", ""},
    {cmd::EditReplace, "R&eplace...\tCtrl+H", ""},
    {cmd::EditSelectAll, "Select &All\tCtrl+A", ""},
    // Graph options popup of a graph window and of its data table.
    {cmd::CreateFreeCurves, "Create free curves...", ""},
    {32859, "Create free curves and link them to an existing X set", ""},
    {32810, "Create a formula...", ""},
    {cmd::SelectFunctions, "Select f(t) functions...", ""},
    {cmd::SelectFixedXFunctions, "Select f(x=const,t) functions...", ""},
    {32850, "X datasets...", ""},
    {32786, "Margins and axis options...", ""},
    {1124, "Axis and slider limits...", ""},
    {1058, "Rescale both axes", ""},
    {cmd::AddLegend, "Add legend", ""},
    {cmd::DeleteLegend, "Delete legend", ""},
    {cmd::ShowTimeMarker, "Show current time marker", ""},
    {cmd::ShowAllData, "Show all data", "[Data table] Show all data"},
    {cmd::ShowPlottedData, "Show only the data visible in the graph", "[Data table] Show plotted data only"},
    {32804, "D&uplicate graph window", "Create a window that is an exact copy of the active graph window"},
};

std::vector<MenuEntry> entries(const std::vector<int>& ids)
{
    std::vector<MenuEntry> list;
    for (int id : ids)
        list.push_back(MenuEntry{id});
    return list;
}

MenuBarItem popup(const char* title, const std::vector<int>& ids)
{
    return MenuBarItem{title, entries(ids), 0};
}

// The File popup; a window that prints adds its print entries.
MenuBarItem filePopup(bool printing = false)
{
    std::vector<int> entries{cmd::NewProject,      cmd::OpenProject,        cmd::CloseProject,
                             cmd::SaveProject,     cmd::SaveProjectAs,      0,
                             cmd::NewTimeGraph,    cmd::NewCoordinateGraph, 0,
                             cmd::ExportModelData, cmd::ImportModelData,    0};
    if (printing)
        entries.insert(entries.end(), {cmd::FilePrint, cmd::FilePrintPreview, 0});
    entries.insert(entries.end(),
                   {cmd::RecentFileFirst, cmd::RecentFileFirst + 1, cmd::RecentFileFirst + 2, cmd::RecentFileFirst + 3,
                    0, cmd::AppExit});
    return popup("&File", entries);
}

MenuBarItem viewPopup()
{
    return popup("&View",
                 {cmd::ViewToolBar, cmd::ViewStatusBar, 0, cmd::OpenInformationWindow, cmd::UpdateAllGraphs,
                  cmd::UpdateFormulaCurves});
}

MenuBarItem textEditPopup()
{
    return popup("&Edit", {cmd::EditUndo, 0, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, 0, cmd::EditSelectAll});
}

// The information window's Edit popup: the text editing commands with find
// and replace.
MenuBarItem informationEditPopup()
{
    return popup("&Edit",
                 {cmd::EditUndo, cmd::EditRedo, 0, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditClear, 0,
                  cmd::EditFind, cmd::EditFindNext, cmd::EditReplace, 0, cmd::EditSelectAll});
}

MenuBarItem gridEditPopup()
{
    return popup("&Edit", {32854, 57637, 0, 57642});
}

// The part every bar shares, from the Window popup to Help.
void appendTail(std::vector<MenuBarItem>& bar)
{
    bar.push_back(
        popup("&Window",
              {cmd::WindowCascade, cmd::WindowTileHorizontally, cmd::WindowTileVertically, 0, cmd::DuplicateGraph}));
    bar.push_back(popup("&Programming",
                        {cmd::Formulas, cmd::Subroutines, cmd::GlobalParameters, cmd::Arrays, cmd::UserDllFunctions}));
    bar.push_back(popup("&Tools",
                        {cmd::ElementaryAnalysis, cmd::NonlinearFitting, cmd::Smoothing, 0, cmd::FreeCurves, 0,
                         cmd::Options, cmd::UserInterfaceLanguage}));
    bar.push_back(popup("Si&mulation options",
                        {cmd::ModelFunctionFile, cmd::ParameterEditorFile, cmd::ModelParameters, cmd::TimeLimits,
                         cmd::AdditionalTimes, cmd::FxPrecision}));
    bar.push_back(MenuBarItem{"", {}, cmd::StartSimulation});
    bar.push_back(popup("&Help", {cmd::UserManual, 0, cmd::AppAbout}));
}

} // namespace

std::vector<MenuBarItem> MenuBarLayout(ChildKind kind)
{
    std::vector<MenuBarItem> bar{filePopup(kind == ChildKind::DataTable)};
    switch (kind) {
    case ChildKind::None: bar.push_back(viewPopup()); break;
    case ChildKind::Graph:
        bar.push_back(popup("&Edit", {32785, 0, 32800, 0, cmd::ImportFreeCurves, cmd::ImportLinkedFreeCurves}));
        bar.push_back(viewPopup());
        bar.push_back(popup("&Graph",
                            {cmd::CreateFreeCurves, 32859, 32810, cmd::SelectFunctions, cmd::SelectFixedXFunctions, 0,
                             cmd::FreeCurves, cmd::Formulas, 32850, 0, cmd::OpenTableWindow, 0, 32786, 1124, 1058,
                             cmd::AddLegend, cmd::ShowTimeMarker}));
        break;
    case ChildKind::DataTable:
        bar.push_back(gridEditPopup());
        bar.push_back(viewPopup());
        bar.push_back(popup("T&able and graph",
                            {cmd::ActivateGraphWindow, cmd::ShowAllData, 0, cmd::CreateFreeCurves, 32859, 32810, 0,
                             cmd::SelectFunctions, cmd::SelectFixedXFunctions, 0, cmd::FreeCurves, cmd::Formulas, 32850,
                             0, 32786, 1124}));
        break;
    case ChildKind::Information:
        bar.push_back(informationEditPopup());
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
    appendTail(bar);
    return bar;
}

std::vector<MenuEntry> GraphOptionsPopup(ChildKind kind, bool timeGraph, bool legendShown)
{
    const std::vector<MenuBarItem> bar = MenuBarLayout(kind);
    if (bar.size() <= static_cast<size_t>(kGraphOptionsBeforeHelp))
        return {};
    std::vector<MenuEntry> entries = bar[bar.size() - 1 - kGraphOptionsBeforeHelp].entries;
    if (kind != ChildKind::Graph && kind != ChildKind::DataTable)
        return entries;
    auto fixedX = std::find_if(entries.begin(), entries.end(),
                               [](const MenuEntry& e) { return e.id == cmd::SelectFixedXFunctions; });
    if (!timeGraph && fixedX != entries.end())
        entries.erase(fixedX);
    auto legend =
        std::find_if(entries.begin(), entries.end(), [](const MenuEntry& e) { return e.id == cmd::AddLegend; });
    if (legend != entries.end())
        legend->id = legendShown ? cmd::DeleteLegend : cmd::AddLegend;
    if (!timeGraph)
        std::erase_if(entries, [](const MenuEntry& e) { return e.id == cmd::ShowTimeMarker; });
    return entries;
}

std::string CommandMenuText(int id)
{
    for (const CommandText& text : kCommandTexts) {
        if (text.id == id)
            return text.menu;
    }
    return {};
}

std::string CommandTip(int id)
{
    for (const CommandText& text : kCommandTexts) {
        if (text.id == id)
            return text.tip;
    }
    return {};
}

} // namespace frame
