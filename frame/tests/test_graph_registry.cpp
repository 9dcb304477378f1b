/*
 * Drives the table that numbers graph views and tracks the active graph, the one before it and the
 * graphs that share a time or x range. A number is a place in the table, so removing a graph
 * renumbers the later ones, and the member lists and active numbers must follow. syncDefaults()
 * sums up each list: 0 when no graph follows, 1 when all do, 2 when some do. AddGraph takes the
 * view, the wanted number, and whether it is a time graph, follows in time and follows in x. The
 * last test stands apart and fits a time into slider limits.
 */
#include "frame/GraphRegistry.h"

#include <gtest/gtest.h>

#include <array>

using namespace frame;

namespace {

// Stand-ins for graph views: the registry only keeps and compares them.
std::array<int, 8> g_views;
// Gives a distinct address for each i from 0 to 7. No CView lives there, so the pointer may be
// compared but must not be dereferenced.
CView* view(int i)
{
    return reinterpret_cast<CView*>(&g_views[static_cast<size_t>(i)]);
}

// Passing graphCount() as the wanted number asks for the next place, and the result is the number
// really given. Each new graph becomes active and the one active until then becomes the previous:
// after the third, 2 and 1.
TEST(GraphRegistry, NewGraphsAreNumberedInOrderAndBecomeActive)
{
    GraphRegistry graphs;
    EXPECT_EQ(graphs.AddGraph(view(0), graphs.graphCount(), true, false, false), 0);
    EXPECT_EQ(graphs.AddGraph(view(1), graphs.graphCount(), false, false, false), 1);
    EXPECT_EQ(graphs.AddGraph(view(2), graphs.graphCount(), true, false, false), 2);
    EXPECT_EQ(graphs.graphCount(), 3);
    EXPECT_EQ(graphs.timeGraphCount(), 2);
    EXPECT_EQ(graphs.CoordinateGraphCount(), 1);
    EXPECT_EQ(graphs.activeGraph(), 2);
    EXPECT_EQ(graphs.previousGraph(), 1);
    EXPECT_EQ(graphs.GraphView(1), view(1));
    EXPECT_EQ(graphs.GraphNumber(view(2)), 2);
    EXPECT_EQ(graphs.GraphNumber(view(5)), -1);
}

TEST(GraphRegistry, ClosingAGraphMovesTheLaterOnesDownAPlace)
{
    GraphRegistry graphs;
    for (int i = 0; i < 4; ++i)
        graphs.AddGraph(view(i), graphs.graphCount(), true, true, false);
    ASSERT_EQ(graphs.activeGraph(), 3);
    ASSERT_EQ(graphs.previousGraph(), 2);
    // Graphs 2 and 3 move down to 1 and 2, so active 3 turns into 2 and previous 2 into 1, still
    // meaning the same views. The last two arguments end up in syncDefaults() as autoState and
    // shiftWindow.
    graphs.RemoveGraph(1, 0, 1);
    EXPECT_EQ(graphs.graphCount(), 3);
    EXPECT_EQ(graphs.timeGraphCount(), 3);
    EXPECT_EQ(graphs.GraphView(1), view(2));
    EXPECT_EQ(graphs.GraphView(2), view(3));
    EXPECT_EQ(graphs.timeSyncMembers(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(graphs.activeGraph(), 2);
    EXPECT_EQ(graphs.previousGraph(), 1);
    EXPECT_EQ(graphs.syncDefaults().autoState, 0);
    EXPECT_EQ(graphs.syncDefaults().shiftWindow, 1);

    // The active graph goes: the previous one takes its place.
    graphs.RemoveGraph(2, 1, 0);
    EXPECT_EQ(graphs.activeGraph(), 1);
    // Removing place 0 twice empties the table, because the remaining graph moves down to 0 after
    // the first call.
    graphs.RemoveGraph(0, 1, 0);
    graphs.RemoveGraph(0, 1, 0);
    EXPECT_EQ(graphs.graphCount(), 0);
    EXPECT_EQ(graphs.activeGraph(), -1);
    EXPECT_TRUE(graphs.timeSyncMembers().empty());
}

// A project may number its graphs with gaps: the numbers stay while graphs
// follow them, and the table ends with its last graph.
TEST(GraphRegistry, NumbersAProjectLeftWithoutAGraphGoWithTheLastGraphAfterThem)
{
    GraphRegistry graphs;
    graphs.AddGraph(view(0), 0, true, false, false);
    graphs.AddGraph(view(1), 3, true, false, false);
    // Numbers 0 and 3 make four places, of which 1 and 2 are empty: views() counts places,
    // graphCount() counts graphs.
    ASSERT_EQ(graphs.views().size(), 4u);
    EXPECT_EQ(graphs.graphCount(), 2);
    graphs.RemoveGraph(3, 1, 0);
    // Places 1 and 2 have no graph behind them any more and go along with 3.
    EXPECT_EQ(graphs.views(), std::vector<CView*>{view(0)});
    graphs.RemoveGraph(0, 1, 0);
    EXPECT_TRUE(graphs.views().empty());
    EXPECT_EQ(graphs.AddGraph(view(2), graphs.graphCount(), true, false, false), 0);
}

TEST(GraphRegistry, SyncStatesTellWhetherAllSomeOrNoGraphsFollow)
{
    GraphRegistry graphs;
    // With no graphs at all the state starts as "all follow", and a first graph that follows keeps
    // it at 1.
    ASSERT_EQ(graphs.syncDefaults().tSyncAll, 1);
    graphs.AddGraph(view(0), 0, true, true, false);
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 1);
    graphs.AddGraph(view(1), 1, false, false, true); // a coordinate graph, x-synchronised only
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 2);
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 1);
    EXPECT_EQ(graphs.xSyncMembers(), (std::vector<int32_t>{1}));
    graphs.AddGraph(view(2), 2, true, false, true); // time graphs never join the x-sync list
    EXPECT_EQ(graphs.xSyncMembers(), (std::vector<int32_t>{1}));
    // The x state looks at coordinate graphs alone. The one there is follows, so it stays 1
    // although a time graph was added.
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 1);
    graphs.RemoveGraph(0, 1, 0);
    // The one time follower is gone and neither of the two graphs left follows, so 2 becomes 0.
    // The x member 1 is now number 0.
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 0);
    EXPECT_EQ(graphs.xSyncMembers(), (std::vector<int32_t>{0}));
    graphs.RemoveGraph(0, 1, 0);
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 1); // no coordinate graph left: unchanged
}

// Coordinate graphs may follow in time too: graph 1 is one and counts as a member, so two of three
// give state 2 at first.
TEST(GraphRegistry, AGraphJoinsAndLeavesTheTimeSynchronisation)
{
    GraphRegistry graphs;
    graphs.AddGraph(view(0), 0, true, true, false);
    graphs.AddGraph(view(1), 1, false, true, false);
    graphs.AddGraph(view(2), 2, true, false, false);
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 2);
    graphs.SetTimeSync(2, true);
    EXPECT_EQ(graphs.timeSyncMembers(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 1);
    graphs.SetTimeSync(2, true); // a member joins once
    graphs.SetTimeSync(0, false);
    // Had the second join of graph 2 been stored, the list would read 1, 2, 2 here.
    EXPECT_EQ(graphs.timeSyncMembers(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 2);
    graphs.SetTimeSync(7, true); // no such graph
    EXPECT_EQ(graphs.timeSyncMembers().size(), 2u);
}

// Graph 1 is a time graph, so its request to join is ignored. It is left out of the state as well:
// one of the two coordinate graphs gives 2, both give 1.
TEST(GraphRegistry, XSynchronisationTakesCoordinateGraphsOnly)
{
    GraphRegistry graphs;
    graphs.AddGraph(view(0), 0, false, false, false);
    graphs.AddGraph(view(1), 1, true, false, false);
    graphs.AddGraph(view(2), 2, false, false, false);
    graphs.SetXSync(1, true);
    EXPECT_TRUE(graphs.xSyncMembers().empty());
    graphs.SetXSync(2, true);
    EXPECT_EQ(graphs.xSyncMembers(), (std::vector<int32_t>{2}));
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 2);
    graphs.SetXSync(0, true);
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 1);
    graphs.SetXSync(2, false);
    EXPECT_EQ(graphs.xSyncMembers(), (std::vector<int32_t>{0}));
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 2);
}

TEST(GraphRegistry, SyncAllBoxesFillOrEmptyTheLists)
{
    // A click on the checked box leaves it indeterminate, which counts as unchecked.
    EXPECT_EQ(NextSyncAllState(0), 1);
    EXPECT_EQ(NextSyncAllState(1), 0);
    EXPECT_EQ(NextSyncAllState(2), 0);

    GraphRegistry graphs;
    graphs.AddGraph(view(0), 0, true, false, false);
    graphs.AddGraph(view(1), 1, false, false, false);
    graphs.AddGraph(view(2), 2, false, false, true);
    // Graph 2 is a member already and stays in once, graph 1 joins, and graph 0 stays out as a
    // time graph. The time list below takes all three.
    graphs.SetAllXSync(true);
    EXPECT_EQ(graphs.xSyncMembers(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 1);
    graphs.SetAllTimeSync(true);
    EXPECT_EQ(graphs.timeSyncMembers(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 1);
    graphs.SetAllTimeSync(false);
    graphs.SetAllXSync(false);
    EXPECT_TRUE(graphs.timeSyncMembers().empty());
    EXPECT_TRUE(graphs.xSyncMembers().empty());
    EXPECT_EQ(graphs.syncDefaults().tSyncAll, 0);
    EXPECT_EQ(graphs.syncDefaults().xSyncAll, 0);
}

// A wanted number is kept if its place is free, even when that leaves a gap, which reads as a null
// view. Otherwise the graph takes the first free place: 2 is taken, so the third one gets 1.
TEST(GraphRegistry, RestoredGraphsTakeTheirNumbersWhenThosePlacesAreFree)
{
    GraphRegistry graphs;
    EXPECT_EQ(graphs.AddGraph(view(0), 2, true, false, false), 2);
    EXPECT_EQ(graphs.GraphView(0), nullptr);
    EXPECT_EQ(graphs.AddGraph(view(1), 0, true, false, false), 0);
    EXPECT_EQ(graphs.AddGraph(view(2), 2, true, false, false), 1); // place 2 is taken
    EXPECT_EQ(graphs.AddGraph(view(3), -5, true, false, false), 3);
    // A negative or huge number also falls back to the first free place; honouring 1 << 30 would
    // need a table of over a billion places.
    EXPECT_EQ(graphs.AddGraph(view(4), 1 << 30, true, false, false), 4);
    EXPECT_EQ(graphs.graphCount(), 5);
}

// A time outside the limits is moved to the nearer one: 12 becomes 10 in 0 to 10, and -1 becomes 2
// in 2 to 10. A maximum below the minimum means that no limits are set, and the time is taken as
// it is.
TEST(GraphRegistry, WithoutGraphsTheNewestTimeIsFittedIntoTheSliderLimits)
{
    struct Case {
        double limits[2];
        double time;
        double expected;
    };
    const Case cases[] = {
        {{0, 10}, 4, 4}, {{0, 10}, 12, 10}, {{2, 10}, -1, 2}, {{0, -1}, 12, 12}, // no limits yet
    };
    for (const Case& c : cases) {
        SliderState state;
        state.sliderLimits[0] = c.limits[0];
        state.sliderLimits[1] = c.limits[1];
        FitSliderTime(state, c.time);
        EXPECT_EQ(state.currentTime, c.expected) << c.time;
    }
}

} // namespace
