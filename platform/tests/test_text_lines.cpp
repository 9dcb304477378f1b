/*
 * Checks the text cutting helpers by comparing the pieces they return with expected lists. A small
 * helper drives the line cutter to its end and copies what it yields, so that whole texts can be
 * compared at once.
 */
#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    platform::LineCutter cutter(text);
    for (std::string_view line; cutter.next(line);)
        lines.emplace_back(line);
    return lines;
}

} // namespace

TEST(TextLines, EveryPlatformsLineEndEndsALine)
{
    EXPECT_EQ(Lines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Lines("a\n\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Lines("\r\n"), (std::vector<std::string>{""}));
    EXPECT_TRUE(Lines("").empty());
}

TEST(TextLines, RunsOfDelimitersSeparateFieldsAndEdgesMakeNone)
{
    std::vector<std::string_view> fields;
    platform::CutFields(" \t1  2\t\t3 \t", " \t", fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"1", "2", "3"}));
    // The vector still holds the three fields of the call above, so an empty result also proves
    // that old fields are cleared.
    platform::CutFields("\t \t", " \t", fields);
    EXPECT_TRUE(fields.empty());
}

TEST(TextLines, FileStemDropsFolderAndExtension)
{
    EXPECT_EQ(platform::FileStem("/a/b.c/data.txt"), "data");
    EXPECT_EQ(platform::FileStem("noext"), "noext");
    EXPECT_EQ(platform::FileStem("x_t0= 1.5000000000000e+000.txt"), "x_t0= 1.5000000000000e+000");
}
