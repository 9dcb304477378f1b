/*
 * Checks the title text, the shared choice tables, command routing and the menu layouts as plain
 * data, without opening a window. Menus come as lists of entries with ids; CommandMenuText and
 * CommandPrompt turn an id into its words. Places in a bar are counted back from its last item,
 * Help, so the checks do not depend on how many items stand in front. The tests share no objects,
 * so their order does not matter.
 */
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/FormatTables.h"
#include "frame/FrameTitle.h"
#include "frame/MenuLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using namespace frame;

// The child part needs both a title and a false last argument; when either fails, number and title
// are dropped together, so no stray "1: " is left. An empty file name takes its separator with it,
// as in "Curvidor - 2: Graph2".
TEST(FrameTitle, GraphPartOnlyForNormalChildWithTitle)
{
    EXPECT_EQ(BuildFrameTitle("Curvidor", "", 0, "", false), "Curvidor");
    EXPECT_EQ(BuildFrameTitle("Curvidor", "a.kpf", 0, "", false), "Curvidor - a.kpf");
    EXPECT_EQ(BuildFrameTitle("Curvidor", "", 2, "Graph2", false), "Curvidor - 2: Graph2");
    EXPECT_EQ(BuildFrameTitle("Curvidor", "a.kpf", 1, "Graph1", false), "Curvidor - a.kpf - 1: Graph1");
    EXPECT_EQ(BuildFrameTitle("Curvidor", "a.kpf", 1, "Graph1", true), "Curvidor - a.kpf");
    EXPECT_EQ(BuildFrameTitle("Curvidor", "", 1, "Graph1", true), "Curvidor");
    EXPECT_EQ(BuildFrameTitle("Curvidor", "a.kpf", 1, "", false), "Curvidor - a.kpf");
    // A title with printf conversions is shown as typed.
    EXPECT_EQ(BuildFrameTitle("Curvidor", "%s%n.kpf", 1, "%d", false), "Curvidor - %s%n.kpf - 1: %d");
}

// Values and texts run in parallel: index i of both describes the same choice, so entries are
// checked by place as well as by count.
TEST(FormatTables, HoldTheSharedChoices)
{
    FormatTables tables;
    tables.Load();
    EXPECT_EQ(tables.palette.count, 13);
    // Blue is 0xFF0000 because red sits in the lowest byte and blue in the third, as in a Windows
    // COLORREF. Read as RGB the same number would be red.
    EXPECT_EQ(tables.palette.values[1], 0xFF0000);
    EXPECT_EQ(tables.palette.texts[1], "Blue");
    EXPECT_EQ(tables.palette.texts[12], "White");
    EXPECT_EQ(tables.WhiteColorIndex(), 12);
    EXPECT_EQ(tables.lineWidths.count, 10);
    EXPECT_EQ(tables.lineWidths.texts[9], "10");
    EXPECT_EQ(tables.lineStyles.count, 5);
    EXPECT_EQ(tables.lineStyles.texts[4], "Dash-dot-dot");
    EXPECT_EQ(tables.markerShapes.texts[5], "Cross");
    EXPECT_EQ(tables.markerFills.texts[1], "Solid");
    EXPECT_EQ(tables.markerSizes.count, 9);
    EXPECT_EQ(tables.markerSizes.values[8], 9);
    // Value and text differ here: the ninth size is stored as 9 and shown as 18, so the text
    // cannot stand in for the value.
    EXPECT_EQ(tables.markerSizes.texts[8], "18");
    EXPECT_EQ(tables.outlineWidths.count, 4);
    EXPECT_EQ(tables.thinLineStep, 200);
}

// With white at 0 and 2 the later one wins. A palette without white gives 0 as well, so a result
// of 0 does not prove that white was found.
TEST(FormatTables, WhiteIndexIsTheLastWhiteOrZero)
{
    FormatTables tables;
    tables.palette.Append(0xFFFFFF, "White");
    tables.palette.Append(0x000000, "Black");
    tables.palette.Append(0xFFFFFF, "White again");
    EXPECT_EQ(tables.WhiteColorIndex(), 2);
    // A fresh table drops the three colours appended above; with them still there, the white at
    // index 2 would be found again.
    tables.palette = FormatTable();
    tables.palette.Append(0x000000, "Black");
    EXPECT_EQ(tables.WhiteColorIndex(), 0);
}

// Targets are asked in the order they were added. The view stands before the app and handles
// command 1, so the app's handler for it must not run.
TEST(CommandRoute, FirstTargetWinsAndUnhandledCommandsAreDisabled)
{
    CCmdTarget view, app;
    int viewRuns = 0, appRuns = 0;
    view.OnCommand(1, [&] { ++viewRuns; });
    app.OnCommand(1, [&] { ++appRuns; });
    // The update handler is optional. Command 1 has none and comes out enabled, while this one has
    // a handler to run but its update switches the item off.
    app.OnCommand(
        2, [&] { ++appRuns; }, [](CCmdUI& ui) { ui.Enable(false); });
    app.OnCommand(
        3, [&] { ++appRuns; }, [](CCmdUI& ui) { ui.SetCheck(true); });
    CCommandRoute route;
    route.Add(&view);
    // A null target is passed over and does not end the route: commands 2 and 3 are still found in
    // the app behind it.
    route.Add(nullptr);
    route.Add(&app);

    EXPECT_TRUE(route.Execute(1));
    EXPECT_EQ(viewRuns, 1);
    EXPECT_EQ(appRuns, 0);
    EXPECT_FALSE(route.Execute(99));

    CCmdUI handled(1), vetoed(2), checked(3), unknown(99);
    route.Update(handled);
    route.Update(vetoed);
    route.Update(checked);
    // Nobody handles 99, so the route itself disables the item; the same lack of a handler makes
    // Execute(99) return false.
    route.Update(unknown);
    EXPECT_TRUE(handled.enabled());
    EXPECT_FALSE(vetoed.enabled());
    // The update handler of command 3 sets just the check mark; the item is enabled because a
    // target handles it.
    EXPECT_TRUE(checked.enabled());
    EXPECT_TRUE(checked.checked());
    EXPECT_FALSE(unknown.enabled());
}

TEST(MenuLayout, EveryBarEndsInTheSharedTail)
{
    for (ChildKind kind : {ChildKind::None, ChildKind::Graph, ChildKind::Information, ChildKind::DataTable,
                           ChildKind::ProgramEditor, ChildKind::Array}) {
        auto bar = MenuBarLayout(kind);
        // An ASSERT, because the indexes below are unsigned: on an empty bar size() - 1 would wrap
        // round to a huge number.
        ASSERT_GE(bar.size(), 7u);
        size_t help = bar.size() - 1;
        EXPECT_EQ(bar[help].title, "&Help");
        EXPECT_EQ(bar[help].entries.size(), size_t(kHelpItemsWithoutModelManual));
        // This bar item carries a command itself, in commandId, where its neighbours are checked
        // for their popup entries.
        EXPECT_EQ(bar[help - 1].commandId, cmd::StartSimulation);
        EXPECT_EQ(bar[help - kSimulationOptionsBeforeHelp].entries.size(), size_t(kSimulationOptionsItems));
        EXPECT_EQ(bar[help - kProgrammingBeforeHelp].title, "&Programming");
        EXPECT_EQ(bar[help - kProgrammingBeforeHelp].entries.size(), size_t(kProgrammingFixedItems));
        EXPECT_EQ(bar[0].title, "&File");
        // The windows of a grid print it.
        const bool prints = std::any_of(bar[0].entries.begin(), bar[0].entries.end(),
                                        [](const MenuEntry& entry) { return entry.id == cmd::FilePrint; });
        // The comparison works both ways: File must offer printing for the two grid kinds and must
        // lack it for the other four.
        EXPECT_EQ(prints, kind == ChildKind::DataTable || kind == ChildKind::Array) << static_cast<int>(kind);
    }
    // The graph options popups sit six before Help and are known by their first entry.
    auto graph = MenuBarLayout(ChildKind::Graph);
    const auto& graphOptions = graph[graph.size() - 1 - kGraphOptionsBeforeHelp];
    EXPECT_EQ(graphOptions.entries[0].id, cmd::CreateFreeCurves);
    EXPECT_EQ(graphOptions.entries[4].id, cmd::SelectFixedXFunctions);
    EXPECT_EQ(graphOptions.entries.size(), 17u);
    auto table = MenuBarLayout(ChildKind::DataTable);
    const auto& tableOptions = table[table.size() - 1 - kGraphOptionsBeforeHelp];
    EXPECT_EQ(tableOptions.entries[0].id, cmd::ActivateGraphWindow);
    // The popup lies at the same distance from Help as for a graph, but inside it this command is
    // at 8, not 4. Code that goes by entry places must know the child kind.
    EXPECT_EQ(tableOptions.entries[8].id, cmd::SelectFixedXFunctions);
}

TEST(MenuLayout, GraphOptionsPopupOffersWhatTheGraphKindShows)
{
    // Separators stay in the list as id 0, so the sizes and places below count them too.
    auto ids = [](ChildKind kind, bool timeGraph, bool legendShown) {
        std::vector<int> list;
        for (const MenuEntry& entry : GraphOptionsPopup(kind, timeGraph, legendShown))
            list.push_back(entry.id);
        return list;
    };
    // Exactly one match is asked for, so an entry that appears twice fails as a missing one does.
    auto has = [](const std::vector<int>& list, int id) { return std::count(list.begin(), list.end(), id) == 1; };

    const std::vector<int> time = ids(ChildKind::Graph, true, false);
    EXPECT_EQ(time.size(), 17u);
    EXPECT_EQ(time[3], cmd::SelectFunctions);
    EXPECT_EQ(time[4], cmd::SelectFixedXFunctions);
    EXPECT_EQ(time[15], cmd::AddLegend);
    EXPECT_EQ(time[16], cmd::ShowTimeMarker);
    // Showing the legend swaps the command at place 15 and moves nothing.
    EXPECT_EQ(ids(ChildKind::Graph, true, true)[15], cmd::DeleteLegend);

    const std::vector<int> coordinate = ids(ChildKind::Graph, false, true);
    // A coordinate graph lacks the fixed x selection and the time marker: 17 - 2 = 15 entries, and
    // the legend entry moves up from 15 to 14.
    EXPECT_EQ(coordinate.size(), 15u);
    EXPECT_EQ(coordinate[3], cmd::SelectFunctions);
    EXPECT_EQ(coordinate[4], 0) << "a separator follows the one selection entry";
    EXPECT_EQ(coordinate[14], cmd::DeleteLegend);
    EXPECT_FALSE(has(coordinate, cmd::SelectFixedXFunctions));
    EXPECT_FALSE(has(coordinate, cmd::ShowTimeMarker));

    EXPECT_TRUE(has(ids(ChildKind::DataTable, true, false), cmd::SelectFixedXFunctions));
    const std::vector<int> table = ids(ChildKind::DataTable, false, false);
    EXPECT_EQ(table.size(), 15u);
    EXPECT_TRUE(has(table, cmd::SelectFunctions));
    EXPECT_FALSE(has(table, cmd::SelectFixedXFunctions));
}

TEST(MenuLayout, EveryEntryHasTextAPromptAndNoShortcutRepeatsInOneBar)
{
    for (ChildKind kind : {ChildKind::None, ChildKind::Graph, ChildKind::Information, ChildKind::DataTable,
                           ChildKind::ProgramEditor, ChildKind::Array}) {
        // A new set for each bar: two bars may share a shortcut, since one bar is looked at by
        // itself.
        std::set<std::string> shortcuts;
        for (const MenuBarItem& item : MenuBarLayout(kind)) {
            for (const MenuEntry& entry : item.entries) {
                if (entry.id == 0 || (entry.id >= cmd::RecentFileFirst && entry.id < cmd::RecentFileFirst + 4))
                    continue;
                std::string text = CommandMenuText(entry.id);
                EXPECT_FALSE(text.empty()) << entry.id;
                EXPECT_FALSE(CommandPrompt(entry.id).empty()) << entry.id;
                size_t tab = text.find('\t');
                if (tab != std::string::npos) {
                    // The shortcut is the text after the tab, so "&Save\tCtrl+S" would give
                    // "Ctrl+S". insert().second is false when the bar already has it, which also
                    // catches one command listed twice.
                    EXPECT_TRUE(shortcuts.insert(text.substr(tab + 1)).second) << text;
                }
            }
        }
    }
}

TEST(MenuLayout, TheFilePopupGivesEachEntryAKeyOfItsOwn)
{
    // The recent files take the digits 1 to 4.
    std::set<char> keys = {'1', '2', '3', '4'};
    // Before C++23 a range-for over MenuBarLayout(...).front().entries keeps just the last
    // reference, and the temporary vector would be gone before the first pass.
    const auto layout = MenuBarLayout(ChildKind::Graph); // the loop must not outlive it
    for (const MenuEntry& entry : layout.front().entries) {
        const std::string text = CommandMenuText(entry.id);
        const size_t amp = text.find('&');
        // Separators and texts without a key are skipped; amp + 1 is tested so that an ampersand
        // at the very end is not read past.
        if (entry.id == 0 || amp == std::string::npos || amp + 1 >= text.size())
            continue;
        // Menu keys ignore case, so the letter is lowered before it goes into the set; otherwise
        // "&S" and "&s" would pass as different.
        EXPECT_TRUE(keys.insert(static_cast<char>(std::tolower(text[amp + 1]))).second) << text;
    }
}
