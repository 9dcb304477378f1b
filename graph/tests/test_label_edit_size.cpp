/*
 * Checks the sizes of a label's edit field when editing starts, when lines are added, while typing
 * and on a paste. A fixed-width measure function makes the expected pixels easy to work out by
 * hand.
 */
#include "graph/LabelEditSize.h"

#include <gtest/gtest.h>

namespace {

using label::EditFrame;
using label::EditSize;

// Seven pixels a character, new lines 16 pixels high.
int measure(std::string_view text)
{
    return 7 * static_cast<int>(text.size());
}

// A line is 16 high, and the frame adds 6 to the text's width and 8 to its height.
constexpr EditFrame kFrame{16, 6, 8};

} // namespace

TEST(LabelEditSize, EditingStartsAtTheTextsSizeAtLeastEightLettersWide)
{
    // "abcdef" takes 42 pixels, less than the minimum of 56, so the width is 56 + 6 = 62; the
    // height is 32 + 8 = 40.
    EXPECT_EQ(label::StartEditSize({"ab", "abcdef"}, 32, measure, 56, kFrame), (EditSize{62, 40}));
    EXPECT_EQ(label::StartEditSize({"a long first line"}, 16, measure, 56, kFrame), (EditSize{125, 24}));
    EXPECT_EQ(label::StartEditSize({"ab", "a fallback letter"}, 35, measure, 56, kFrame), (EditSize{125, 43}))
        << "as high as the lines are laid out";
}

TEST(LabelEditSize, NewLinesGrowTheHeightOnlyByTheLinesThatHaveNoRoom)
{
    const struct {
        const char* what;
        int height, textHeight, newLines, expected;
    } cases[] = {
        {"Enter at the bottom of a full label", 24, 16, 1, 40},
        {"Enter with a free line below", 40, 16, 1, 40},
        {"part of a line free grows to fit", 30, 16, 1, 40},
        {"two new lines, one free", 40, 16, 2, 56},
        {"lines hidden below show without new ones", 24, 48, 0, 56},
        {"a cut last line shows whole", 50, 48, 0, 56},
        {"a taller line of a fallback font shows whole", 24, 19, 0, 27},
    };
    // The height needed is the text's height plus 16 for each new line plus 8: two new lines under
    // 16 give 16 + 32 + 8 = 56.
    for (const auto& c : cases)
        EXPECT_EQ(label::HeightForNewLines(c.height, c.textHeight, c.newLines, kFrame), c.expected) << c.what;
}

TEST(LabelEditSize, TypingWidensToTheCaretsLineAndNeverNarrows)
{
    // The trailing space counts: 13 * 7 + 6 = 97.
    EXPECT_EQ(label::WidthForLine(62, "a line of 13 ", measure, kFrame), 97);
    EXPECT_EQ(label::WidthForLine(62, "short", measure, kFrame), 62);
}

TEST(LabelEditSize, APasteMakesRoomForTheLinesItMakes)
{
    // In the first case "the widest line" gives 15 * 7 + 6 = 111, and two breaks give 16 + 32 + 8
    // = 56; "\r\n" counts as one break.
    const EditSize oneLine{62, 24};
    const struct {
        const char* what;
        label::PasteSite site;
        const char* pasted;
        EditSize expected;
    } cases[] = {
        {"three lines into one widen to the widest and add two",
         {"ab", "cd", 0, 16},
         "x\r\nthe widest line\r\ny",
         {111, 56}},
        {"the first piece joins the text before, the last the text after",
         {"before ", " after", 0, 16},
         "first\nlast",
         {90, 40}},
        {"one piece joins both sides", {"0123456", "789", 0, 16}, "abcdef", {118, 24}},
        {"replacing two selected line breaks by one adds no line", {"", "", 2, 48}, "a\r\nb", {62, 24}},
        {"narrow text keeps the size", {"", "", 0, 16}, "ab", {62, 24}},
        {"new lines go below a taller line", {"", "", 0, 19}, "a\nb", {62, 43}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label::SizeForPaste(oneLine, c.site, c.pasted, measure, kFrame), c.expected) << c.what;
}
