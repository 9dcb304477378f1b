#include "graph/DuplicateGraphName.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* source;
    std::vector<std::string> names; // all graph windows, the source among them
    const char* expected;
};

TEST(DuplicateGraphName, NumbersTheCopyAfterTheBaseOfTheSourceName)
{
    const Case cases[] = {
        {"Currents 3", {"Currents 1", "Currents 3"}, "Currents 2"},
        {"Currents", {"Currents"}, "Currents1"},
        {"Graph2", {"Graph1", "Graph2"}, "Graph3"},
        {"Graph2", {"graph1", "GRAPH2", "Other"}, "Graph3"},
        // A number beyond the count of names that begin with the base blocks nothing.
        {"Graph7", {"Graph7"}, "Graph1"},
        // The number is the decimal number read from the reversed name.
        {"Field1e2", {"Field1e2"}, "Field1"},
        {"Field 7", {"Field 7"}, "Field 1"},
        // Only a decimal number: letters that read back as a word of the
        // C library or a hexadecimal number stay in the base.
        {"Graph fni", {"Graph fni"}, "Graph fni1"},
        {"Nan", {"Nan"}, "Nan1"},
        {"ABx0", {"ABx0"}, "ABx1"},
        // Only a number that ends the name counts, and "Field 1x" is no number.
        {"Field 2", {"Field 1x", "Field 2"}, "Field 1"},
        {"", {"", "1"}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(DuplicateGraphName(c.source, c.names), c.expected);
    }
}

} // namespace
