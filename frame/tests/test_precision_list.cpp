/*
 * Checks the list in which stored values are set to 4 or 8 bytes. Names are shortened by character
 * count and padded to a common width, which lines up in a fixed-width font, so the choice of that
 * font is tested too. PrecisionChoice changes the caller's flags in place, and Toggle returns the
 * entries it changed.
 */
#include "frame/PrecisionList.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

TEST(PrecisionList, NamesBeyondFiftyOneCharactersAreCutToFortyEight)
{
    // 48 characters and three dots make 51 again, so a cut name is no longer than the longest
    // uncut one.
    const std::string fiftyOne(51, 'a');
    EXPECT_EQ(PrecisionEntryName(fiftyOne), fiftyOne);
    EXPECT_EQ(PrecisionEntryName(fiftyOne + "b"), std::string(48, 'a') + "...");
    // Characters, not bytes: "µ" is two bytes of UTF-8 and stays whole.
    std::string micro;
    for (int i = 0; i < 30; ++i)
        micro += "µ";
    // These 30 characters take 60 bytes, so a limit counted in bytes would have cut them.
    EXPECT_EQ(PrecisionEntryName(micro), micro);
    std::string longMicro;
    for (int i = 0; i < 52; ++i)
        longMicro += "µ";
    EXPECT_EQ(PrecisionEntryName(longMicro), longMicro.substr(0, 2 * 48) + "...");
}

TEST(PrecisionList, LinesFillNamesToTheLongestAndShowTheBytesPerValue)
{
    // Flag 1 stands for 8 bytes and 0 for 4. The longest name has 32 characters, so "n" gets 31
    // spaces and "Potential µV", with 12 characters in 13 bytes, gets 20.
    std::vector<int32_t> flags = {1, 0, 0};
    PrecisionChoice choice({"Coordinate values of layer No. 1", "n", "Potential µV"}, flags);
    EXPECT_EQ(choice.Line(0), "Coordinate values of layer No. 1:  8 B");
    EXPECT_EQ(choice.Line(1), "n:  " + std::string(31, ' ') + "4 B");
    EXPECT_EQ(choice.Line(2), "Potential µV:  " + std::string(20, ' ') + "4 B");
}

TEST(PrecisionList, ToggleFlipsOneEntryOrTheCoupledCoordinatePair)
{
    struct Case {
        const char* what;
        std::optional<PrecisionChoice::CoupledEntries> coupled;
        int toggled;
        // The toggled entry comes first and its partner second, hence {2, 0} when entry 2 is
        // toggled. A partner index outside the list is ignored, and the entry flips alone.
        std::vector<int> changed;
        std::vector<int32_t> flags;
    };
    // Record 0 with one function (entries 0, 1), record 1 (entries 2, 3).
    const Case cases[] = {
        {"uncoupled", std::nullopt, 0, {0}, {1, 0, 0, 0}},
        {"first of the pair", PrecisionChoice::CoupledEntries{0, 2}, 0, {0, 2}, {1, 0, 1, 0}},
        {"second of the pair", PrecisionChoice::CoupledEntries{0, 2}, 2, {2, 0}, {1, 0, 1, 0}},
        {"a function", PrecisionChoice::CoupledEntries{0, 2}, 1, {1}, {0, 1, 0, 0}},
        {"pair beyond the list", PrecisionChoice::CoupledEntries{0, 9}, 0, {0}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> flags(4, 0);
        PrecisionChoice choice({"a", "b", "c", "d"}, flags, c.coupled);
        EXPECT_EQ(choice.Toggle(c.toggled), c.changed) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
    }
    // A second toggle gives both the entry's new precision, even when the
    // partner had been set apart before.
    std::vector<int32_t> flags = {0, 0, 1, 0};
    PrecisionChoice choice({"a", "b", "c", "d"}, flags, PrecisionChoice::CoupledEntries{0, 2});
    choice.Toggle(0);
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 0, 1, 0}));
    choice.Toggle(2);
    EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 0}));
    // Index 4 is one past the end: nothing changes and the list of changed entries is empty.
    EXPECT_TRUE(choice.Toggle(4).empty());
}

TEST(PrecisionList, FontIsCourierNewElseLucidaConsoleElseNone)
{
    // Preference goes before the order of the list, letter case is ignored, and the name is
    // returned as the list spells it. "Courier" alone doesn't match, since the whole name counts.
    EXPECT_EQ(PrecisionListFontFamily({"DejaVu Sans", "lucida console", "COURIER NEW"}), "COURIER NEW");
    EXPECT_EQ(PrecisionListFontFamily({"DejaVu Sans", "Lucida Console", "Lucida Console"}), "Lucida Console");
    EXPECT_EQ(PrecisionListFontFamily({"DejaVu Sans", "Courier"}), std::nullopt);
}

} // namespace
