// The texts of the spectral component dialogs: choice lines, aligned yield
// lines, shortened names and a new quantum yield.
#include <gtest/gtest.h>

#include "FakeField.h"
#include "editor/SpectralComponents.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;

// The blanks fill each name up to the longest one, counted in characters. "Visible light" has 13,
// so "UV" gets 11 and "λ 532 nm" with 8 gets 5; counting its 9 bytes would give 4 and shift the
// column.
TEST(SpectralComponents, YieldLinesStartTheirYieldsInOneColumn)
{
    const YieldLines list = MakeYieldLines({"UV", "Visible light", "λ 532 nm"}, {0.5, 1.0, 1e-3});
    ASSERT_EQ(list.lines.size(), 3u);
    EXPECT_EQ(list.blanks, (std::vector<int>{11, 0, 5}));
    EXPECT_EQ(list.lines[0], "  1: UV:             0.5                   ");
    EXPECT_EQ(list.lines[1], "  2: Visible light:  1                     ");
    EXPECT_EQ(list.lines[2], "  3: λ 532 nm:       0.001                 ");
    // A changed yield is written again with the same blanks.
    EXPECT_EQ(YieldLine(0, "UV", list.blanks[0], 0.25), "  1: UV:             0.25                  ");
    // The index counts from 0 and the number shown from 1, right-aligned to two places.
    EXPECT_EQ(ActiveComponentLine(9, "UV"), "10: UV");
    EXPECT_EQ(ActiveComponentLine(0, "UV"), " 1: UV");
}

TEST(SpectralComponents, LongNamesAreShortenedByCharacters)
{
    // 33 characters is the longest name kept whole. One more cuts it to 30 plus the three dots,
    // which is 33 again.
    const std::string fits(33, 'a');
    EXPECT_EQ(ShortenComponentName(fits), fits);
    EXPECT_EQ(ShortenComponentName(fits + "b"), std::string(30, 'a') + "...");
    // Characters, not bytes: a name of 34 two-byte letters keeps 30 of them.
    std::string greek;
    for (int i = 0; i < 34; ++i)
        greek += "λ";
    std::string kept;
    for (int i = 0; i < 30; ++i)
        kept += "λ";
    EXPECT_EQ(ShortenComponentName(greek), kept + "...");
}

TEST(SpectralComponents, ANewYieldIsStoredOnlyWhenValidAndDifferent)
{
    EXPECT_EQ(YieldValueText(0.5), "0.5");
    // Yields are written with up to 15 significant digits, without trailing zeros.
    EXPECT_EQ(YieldValueText(1.0 / 3.0), "0.333333333333333");
    // A decimal comma reads like a point, so "0,5" equals the stored 0.5 and counts as unchanged
    // even in a modified field.
    struct Case {
        const char* text;
        bool modified;
        int result;
        double yield;
        const char* message;
    } cases[] = {
        {"0.5", false, yieldentry::Unchanged, 0.5, nullptr},
        {"0,5", true, yieldentry::Unchanged, 0.5, nullptr},
        {"0.75", true, yieldentry::Stored, 0.75, nullptr},
        {"-1", true, yieldentry::Refused, 0.5, "Quantum yield can not be less than 0."},
        {"x", true, yieldentry::Refused, 0.5, "Quantum yield: Incorrect number format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // New boxes and a new yield for each case keep a message or a stored value from leaking
        // into the next one.
        ScriptedMessageBoxes boxes;
        double yield = 0.5;
        FakeField edit(c.text, c.modified);
        EXPECT_EQ(ReadNewYield(nullptr, edit, yield), c.result);
        EXPECT_EQ(yield, c.yield);
        // This must stop the test on a mismatch, since shown[0] is read next.
        ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.shown[0].text, c.message);
        }
    }
}
