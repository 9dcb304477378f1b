/*
 * Checks how window records are replaced when a project is saved and in what order they open
 * windows again. An order number ties the two together: 0 is the top of the stacking order, larger
 * numbers lie further down, and -1 marks a record of no open window. Saving first clears the
 * records of open windows, then adds the present ones from the top down.
 */
#include "core/project/ProjectWindowRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PRGVIEWDATA Record(int32_t order, int32_t subroutine)
{
    PRGVIEWDATA record;
    record.orderCounter = order;
    record.subroutine = subroutine;
    return record;
}

GRAPHRECORD NamedGraph(const std::string& name, int32_t stackingPosition = 0)
{
    GRAPHRECORD graph;
    graph.name = name;
    graph.stackingPosition = stackingPosition;
    return graph;
}

std::vector<std::string> GraphNames(const ProjectImage& image)
{
    std::vector<std::string> names;
    for (const GRAPHRECORD& graph : image.graphs)
        names.push_back(graph.name);
    return names;
}

} // namespace

// Saving replaces the records of the windows that were open when the file
// was read by the windows open now; records of no window stay as read.
TEST(ProjectWindowRecords, SavingKeepsOnlyTheReadRecordsOfNoWindowAndAddsTheOpenWindows)
{
    ProjectImage image;
    image.graphs = {NamedGraph("read")};
    image.infoWindow.orderCounter = 1;
    // Orders 2 and 0 belong to open windows and are dropped, even where the subroutine is -1; only
    // the order number decides.
    image.programWindows = {Record(2, 0), Record(-1, 1), Record(0, -1), Record(-1, 3)};
    ClearOpenWindowRecords(image);
    EXPECT_TRUE(image.graphs.empty());
    EXPECT_EQ(image.infoWindow.orderCounter, -1);
    EXPECT_EQ(image.programWindows, (std::vector<PRGVIEWDATA>{Record(-1, 1), Record(-1, 3)}));

    // The open windows from the top of the stacking order down.
    WINDOWPLACEMENT placement;
    placement.normalLeft = 7;
    // The last argument is the window's place in the stack and replaces whatever order the record
    // came with, such as the -1 below.
    AddGraphRecord(image, NamedGraph("top"), 0);
    AddProgramWindowRecord(image, Record(-1, 5), 1);
    AddInformationWindowRecord(image, placement, 2);
    AddGraphRecord(image, NamedGraph("bottom"), 3);
    AddProgramWindowRecord(image, Record(-1, 0), 4);
    // Each graph goes in at the front, so adding from the top down leaves the bottom one first.
    EXPECT_EQ(GraphNames(image), (std::vector<std::string>{"bottom", "top"}));
    EXPECT_EQ(image.graphs[0].stackingPosition, 3);
    EXPECT_EQ(image.graphs[1].stackingPosition, 0);
    // Open program windows keep the order they were added in, ahead of the kept records of no
    // window.
    EXPECT_EQ(image.programWindows,
              (std::vector<PRGVIEWDATA>{Record(1, 5), Record(4, 0), Record(-1, 1), Record(-1, 3)}));
    EXPECT_EQ(image.infoWindow.orderCounter, 2);
    EXPECT_EQ(image.infoWindow.placement, placement);
}

TEST(ProjectWindowRecords, WindowsOpenFromTheBottomOfTheStackingOrderProgramWindowsLast)
{
    using enum ProjectWindowKind;
    ProjectImage image;
    image.graphs = {NamedGraph("a", 3), NamedGraph("b", 0), NamedGraph("c", 7), NamedGraph("d", 3)};
    image.infoWindow.orderCounter = 5;
    image.programWindows = {Record(3, 0), Record(-1, 1), Record(0, 2), Record(7, 3), Record(5, -1)};
    using Round = std::vector<WindowToOpen>;
    // Each entry is kind, index in its own list and order number. Graphs 0 and 3 share order 3 and
    // stay in list order. Program record 1 is skipped for its -1, while record 4 opens although
    // its subroutine is -1.
    EXPECT_EQ(WindowsToOpen(image),
              (std::vector<Round>{{{Graph, 2, 7}, {Information, 0, 5}, {Graph, 0, 3}, {Graph, 3, 3}, {Graph, 1, 0}},
                                  {{Program, 3, 7}, {Program, 4, 5}, {Program, 0, 3}, {Program, 2, 0}}}));

    // A closed information window and records of no window open nothing.
    ProjectImage closed;
    closed.programWindows = {Record(-1, 0)};
    // Both rounds are returned even when they are empty.
    EXPECT_EQ(WindowsToOpen(closed), (std::vector<Round>{{}, {}}));
}
