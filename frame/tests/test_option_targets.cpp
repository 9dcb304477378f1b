#include "frame/OptionTargets.h"

#include <gtest/gtest.h>

using namespace frame;
using T = OptionTarget;

namespace {

// A sheet of two graph pages (fonts-like and coordinate-like), a page
// without graph targets and the number-format page without a new-graphs box.
struct Sheet {
    Sheet(bool active, int graphs, int xGraphs, bool activeIsTimeGraph)
        : targets(active)
    {
        fonts = targets.AddPage({true, true, graphs, true});
        coordinate = targets.AddPage({true, true, xGraphs, !activeIsTimeGraph});
        titles = targets.AddPage({false, true, 0, true});
        formats = targets.AddPage({false, false, 0, true});
    }
    OptionTargets targets;
    int fonts, coordinate, titles, formats;
};

} // namespace

TEST(OptionTargets, EveryPageStartsWithNewGraphsOnly)
{
    Sheet sheet(true, 2, 1, true);
    EXPECT_EQ(sheet.targets.total(), 4);
    for (int page = 0; page < 4; ++page) {
        EXPECT_TRUE(sheet.targets.ticked(page, T::NewGraphs));
        EXPECT_FALSE(sheet.targets.ticked(page, T::CurrentGraph));
        EXPECT_EQ(sheet.targets.tickedCount(page), 1);
        EXPECT_TRUE(sheet.targets.valuesEnabled(page));
    }
    EXPECT_FALSE(sheet.targets.applyEnabled());
    EXPECT_FALSE(sheet.targets.exists(sheet.formats, T::NewGraphs));
    EXPECT_FALSE(sheet.targets.exists(sheet.titles, T::AllGraphs));
}

TEST(OptionTargets, GraphTargetsFollowTheGraphsThereAre)
{
    // No graph window open: the graph targets stay off and cannot be ticked.
    Sheet none(false, 0, 0, false);
    EXPECT_FALSE(none.targets.enabled(none.fonts, T::CurrentGraph));
    EXPECT_FALSE(none.targets.enabled(none.fonts, T::AllGraphs));
    none.targets.ValueChanged(none.fonts);
    EXPECT_FALSE(none.targets.ticked(none.fonts, T::AllGraphs));
    EXPECT_EQ(none.targets.graphsTargeted(none.fonts), OptionTargets::GraphChoice::None);

    // One graph: it is all graphs, both targets go together.
    Sheet one(true, 1, 0, true);
    one.targets.SetTarget(one.fonts, T::CurrentGraph, true);
    EXPECT_TRUE(one.targets.ticked(one.fonts, T::AllGraphs));
    EXPECT_EQ(one.targets.tickedCount(one.fonts), 3);
    one.targets.SetTarget(one.fonts, T::AllGraphs, false);
    EXPECT_FALSE(one.targets.ticked(one.fonts, T::CurrentGraph));
    // Only time graphs: the coordinate page has no graph to serve.
    EXPECT_FALSE(one.targets.enabled(one.coordinate, T::CurrentGraph));
    EXPECT_FALSE(one.targets.enabled(one.coordinate, T::AllGraphs));

    // Two graphs: all takes the current one along and holds it.
    Sheet two(true, 2, 1, true);
    two.targets.SetTarget(two.fonts, T::CurrentGraph, true);
    EXPECT_FALSE(two.targets.ticked(two.fonts, T::AllGraphs));
    EXPECT_EQ(two.targets.graphsTargeted(two.fonts), OptionTargets::GraphChoice::Active);
    two.targets.SetTarget(two.fonts, T::CurrentGraph, false);
    two.targets.SetTarget(two.fonts, T::AllGraphs, true);
    EXPECT_TRUE(two.targets.ticked(two.fonts, T::CurrentGraph));
    EXPECT_FALSE(two.targets.enabled(two.fonts, T::CurrentGraph));
    EXPECT_EQ(two.targets.graphsTargeted(two.fonts), OptionTargets::GraphChoice::All);
    two.targets.SetTarget(two.fonts, T::AllGraphs, false);
    EXPECT_TRUE(two.targets.enabled(two.fonts, T::CurrentGraph));
    EXPECT_TRUE(two.targets.ticked(two.fonts, T::CurrentGraph));
    // The active time graph is no x-graph: only "all x-graphs" is offered.
    EXPECT_FALSE(two.targets.enabled(two.coordinate, T::CurrentGraph));
    EXPECT_TRUE(two.targets.enabled(two.coordinate, T::AllGraphs));
}

TEST(OptionTargets, ChangingAValueBeforeTouchingTheGraphTargetsTicksAllGraphs)
{
    Sheet sheet(true, 3, 0, true);
    sheet.targets.ValueChanged(sheet.fonts);
    EXPECT_TRUE(sheet.targets.ticked(sheet.fonts, T::AllGraphs));
    EXPECT_TRUE(sheet.targets.pageModified(sheet.fonts));
    EXPECT_TRUE(sheet.targets.applyEnabled());

    // Once the user unticked it, it stays so.
    sheet.targets.SetTarget(sheet.fonts, T::AllGraphs, false);
    sheet.targets.ValueChanged(sheet.fonts);
    EXPECT_FALSE(sheet.targets.ticked(sheet.fonts, T::AllGraphs));
}

TEST(OptionTargets, NoTargetLeftDisablesApplyUntilOneIsTickedAgain)
{
    // The number format page keeps its permanent project target, so a sheet
    // with it always has one.
    Sheet sheet(true, 2, 1, true);
    sheet.targets.ValueChanged(sheet.titles);
    for (int page : {sheet.fonts, sheet.coordinate, sheet.titles, sheet.formats})
        sheet.targets.SetTarget(page, T::NewGraphs, false);
    EXPECT_EQ(sheet.targets.total(), 1);
    EXPECT_TRUE(sheet.targets.applyEnabled());
    EXPECT_FALSE(sheet.targets.valuesEnabled(sheet.titles));

    OptionTargets single(true);
    int page = single.AddPage({true, true, 2, true});
    single.ValueChanged(page); // ticks all graphs and the current one
    single.SetTarget(page, T::AllGraphs, false);
    single.SetTarget(page, T::CurrentGraph, false);
    single.SetTarget(page, T::NewGraphs, false);
    EXPECT_EQ(single.total(), 0);
    EXPECT_FALSE(single.applyEnabled());
    EXPECT_FALSE(single.valuesEnabled(page));
    // A target ticked again brings Apply back for the values changed before;
    // new projects take new graphs along.
    single.SetTarget(page, T::NewProjects, true);
    EXPECT_TRUE(single.ticked(page, T::NewGraphs));
    EXPECT_EQ(single.tickedCount(page), 2);
    EXPECT_TRUE(single.applyEnabled());

    single.ClearModified();
    EXPECT_FALSE(single.applyEnabled());
    EXPECT_FALSE(single.sheetModified());
}

TEST(OptionTargets, CodeEditorTargetsFollowTheProgramsAndTheActiveProgramWindow)
{
    struct Case {
        int programs;
        bool activeWindow;
        bool allEnabled;
        bool activeAfterValueChange, allAfterValueChange;
        bool activeEnabledAfter;
    };
    // Sheets opened from a program window have no active graph: the
    // program targets do not depend on one.
    const Case cases[] = {
        {0, false, false, false, false, false}, // no program: only the defaults change
        {1, false, true, false, true, false},   // one program, no window: all of them
        {1, true, true, true, true, true},      // one program in the active window
        {3, false, true, false, true, false},
        {3, true, true, true, true, false}, // all of several take the active window along, held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.programs) + (c.activeWindow ? " with" : " without") + " active window");
        OptionTargets targets(false);
        const int page = targets.AddPage({true, true, c.programs, c.activeWindow, true});
        EXPECT_EQ(targets.enabled(page, T::CurrentGraph), c.activeWindow && c.programs > 0);
        EXPECT_EQ(targets.enabled(page, T::AllGraphs), c.allEnabled);
        targets.ValueChanged(page);
        EXPECT_EQ(targets.ticked(page, T::CurrentGraph), c.activeAfterValueChange);
        EXPECT_EQ(targets.ticked(page, T::AllGraphs), c.allAfterValueChange);
        EXPECT_EQ(targets.enabled(page, T::CurrentGraph), c.activeEnabledAfter);
        EXPECT_TRUE(targets.ticked(page, T::NewGraphs));
        EXPECT_FALSE(targets.ticked(page, T::NewProjects));
    }

    // With one program the two move together, both ways.
    OptionTargets one(false);
    const int page = one.AddPage({true, true, 1, true, true});
    one.SetTarget(page, T::CurrentGraph, true);
    EXPECT_TRUE(one.ticked(page, T::AllGraphs));
    one.SetTarget(page, T::AllGraphs, false);
    EXPECT_FALSE(one.ticked(page, T::CurrentGraph));
    // Once the user set them, a change of a value leaves them.
    one.ValueChanged(page);
    EXPECT_FALSE(one.ticked(page, T::AllGraphs));
}
