#include "graph/DefaultGraphName.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> otherNames;
    int graphCount;
    const char* expected;
};

TEST(FirstFreeGraphName, TakesTheSmallestNumberThatNoOtherGraphBlocks)
{
    const Case cases[] = {
        {{}, 1, "Graph1"},
        {{"Graph1", "Graph3"}, 3, "Graph2"},
        {{"Graph2"}, 2, "Graph1"},
        {{"Graph1", "Graph2"}, 3, "Graph3"},
        // Case does not matter, and only the first word counts.
        {{"graph1", "GRAPH2 of currents"}, 3, "Graph3"},
        // Words that are not "Graph" and a number block nothing.
        {{"Graph2a", "Graph 1", "Graph", "Graph1.5", "Graph+1", "Diagram1"}, 7, "Graph1"},
        // A number beyond the count of graph windows blocks nothing.
        {{"Graph5"}, 2, "Graph1"},
        {{"Graph1e300"}, 2, "Graph1"},
        // Leading blanks before the first word are skipped.
        {{"  Graph1"}, 2, "Graph2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FirstFreeGraphName(c.otherNames, c.graphCount), c.expected);
    }
}

} // namespace
