/*
 * Runs GenerateUniqueCurveName over a table of name lists and checks the number it returns: the
 * smallest one above the start value that no listed name already takes with the prefix, compared
 * without regard to case.
 */
#include "core/UniqueCurveName.h"

#include <gtest/gtest.h>

TEST(GenerateUniqueCurveName, SmallestFreeNumberAboveStart)
{
    struct Case {
        std::vector<std::string_view> names;
        std::string_view prefix;
        // The result is strictly greater than this. With -1 the number 0 becomes possible, and the
        // bare prefix takes it: "data" in the list gives 1, its absence gives 0.
        int start;
        int extra;
        int expected;
    } cases[] = {
        {{}, "A", 0, 0, 1},
        {{}, "A", -1, 0, 0},
        {{"A2", "A1"}, "A", 0, 0, 3},
        {{"A1", "A3"}, "A", 0, 0, 2},
        {{"A1", "A3"}, "A", 2, 0, 4}, // A3 is taken although beyond the two names
        {{"a5", "A1", "A2", "A3", "A4"}, "A", 0, 0, 6},
        {{"A05", "A5x", "A", "A1e0"}, "A", 0, 0, 1},
        {{"A1.0"}, "A", 0, 0, 2}, // the first token is A1
        {{"A1", "A2", "A3+sin(x)"}, "A", 0, 0, 4},
        {{"A1", "A2", " (A3) and more"}, "A", 0, 0, 4},
        {{"A99"}, "A", 0, 0, 1}, // beyond the number of names
        {{"x", "data"}, "data", -1, 0, 1},
        {{"data", "data1"}, "data", -1, 0, 2},
        {{"data1", "data"}, "data", -1, 0, 2},
        {{"y"}, "data", -1, 0, 0},
        {{"F1", "f2", "G3"}, "F", 0, 0, 3},
        {{"A1"}, "A", 0, 1, 2},
    };
    for (const Case& c : cases) {
        std::string names;
        for (std::string_view name : c.names)
            names += std::string(name) + ";";
        EXPECT_EQ(GenerateUniqueCurveName(c.prefix, c.start, c.extra, c.names), c.expected)
            << names << " prefix " << c.prefix << " start " << c.start;
    }
}
