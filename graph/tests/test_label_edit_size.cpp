#include "graph/LabelEditSize.h"

#include <gtest/gtest.h>

namespace {

using label::EditFrame;
using label::EditSize;

// Seven pixels a character, lines 16 pixels high.
int measure(std::string_view text)
{
    return 7 * static_cast<int>(text.size());
}

constexpr EditFrame kFrame{16, 6, 8};

} // namespace

TEST(LabelEditSize, EditingStartsAtTheTextsSizeAtLeastEightLettersWide)
{
    EXPECT_EQ(label::StartEditSize({"ab", "abcdef"}, measure, 56, kFrame), (EditSize{62, 40}));
    EXPECT_EQ(label::StartEditSize({"a long first line"}, measure, 56, kFrame), (EditSize{125, 24}));
    EXPECT_EQ(label::StartEditSize({}, measure, 56, kFrame), (EditSize{62, 24})) << "an empty label has one line";
}

TEST(LabelEditSize, NewLinesGrowTheHeightOnlyByTheLinesThatHaveNoRoom)
{
    const struct {
        const char* what;
        int height, lineCount, newLines, expected;
    } cases[] = {
        {"Enter at the bottom of a full label", 24, 1, 1, 40},      {"Enter with a free line below", 40, 1, 1, 40},
        {"part of a line free grows to fit", 30, 1, 1, 40},         {"two new lines, one free", 40, 1, 2, 56},
        {"lines hidden below show without new ones", 24, 3, 0, 56}, {"a cut last line shows whole", 50, 3, 0, 56},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label::HeightForNewLines(c.height, c.lineCount, c.newLines, kFrame), c.expected) << c.what;
}

TEST(LabelEditSize, TypingWidensToTheCaretsLineAndNeverNarrows)
{
    EXPECT_EQ(label::WidthForLine(62, "a line of 13 ", measure, kFrame), 97);
    EXPECT_EQ(label::WidthForLine(62, "short", measure, kFrame), 62);
}

TEST(LabelEditSize, APasteMakesRoomForTheLinesItMakes)
{
    const EditSize oneLine{62, 24};
    const struct {
        const char* what;
        label::PasteSite site;
        const char* pasted;
        EditSize expected;
    } cases[] = {
        {"three lines into one widen to the widest and add two",
         {"ab", "cd", 0, 1},
         "x\r\nthe widest line\r\ny",
         {111, 56}},
        {"the first piece joins the text before, the last the text after",
         {"before ", " after", 0, 1},
         "first\nlast",
         {90, 40}},
        {"one piece joins both sides", {"0123456", "789", 0, 1}, "abcdef", {118, 24}},
        {"replacing two selected line breaks by one adds no line", {"", "", 2, 3}, "a\r\nb", {62, 24}},
        {"narrow text keeps the size", {"", "", 0, 1}, "ab", {62, 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label::SizeForPaste(oneLine, c.site, c.pasted, measure, kFrame), c.expected) << c.what;
}
