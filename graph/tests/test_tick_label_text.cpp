/*
 * Checks how a tick value is split into the pieces of an axis label: the main text, a times sign,
 * a ten, a raised exponent and a suffix. A format is parsed first, and the label is made from the
 * parsed form together with the kind of axis.
 */
#include "graph/TickLabelText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double value;
    const char* format;
    TickLabelKind kind;
    // For a linear label, true keeps the exponent in the main text (1.20E6) and false splits it
    // off (1.20, times, ten, raised 6). The log label with a ten raises its decade even when this
    // is true.
    bool exponentWithE;
    const char* main;
    bool timesSign;
    bool ten;
    const char* exponent;
    const char* suffix;
};

TEST(TickLabelText, WritesEachKindOfLabelInItsPieces)
{
    using K = TickLabelKind;
    const Case cases[] = {
        {0.5, "%.6g", K::Linear, false, "0.5", false, false, "", ""},
        {-2, "%.6g", K::Linear, false, "-2", false, false, "", ""},
        {0.25, "%7.3f %%", K::Linear, false, "0.250", false, false, "", " %"},
        {3, "t = %.3g s", K::Linear, false, "t = 3", false, false, "", " s"},
        // A decimal exponent: in the label's own letters, or as x 10 with it raised.
        {1.2e6, "%.2E", K::Linear, true, "1.20E6", false, false, "", ""},
        {1.2e6, "%.2E", K::Linear, false, "1.20", true, true, "6", ""},
        {2.5e-7, "%.3g", K::Linear, false, "2.5", true, true, "-7", ""},
        {1e-5, "%g", K::Linear, true, "1e-5", false, false, "", ""},
        // The log10(|y|) axis: "10" with the decade raised, or one line.
        {3, "%.10g", K::LogWithTen, false, "", false, true, "3", ""},
        {-2, "%.10g", K::LogWithTen, true, "", false, true, "-2", ""},
        {3, "10 ^ %.10g", K::LogPlain, false, "10 ^ 3", false, false, "", ""},
        {1e20, "%.10g", K::LogPlain, false, "1e+020", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.format);
        std::optional<AxisLabelFormat> format = ParseAxisLabelFormat(c.format);
        // An unreadable format gives no value, and the next line dereferences it.
        ASSERT_TRUE(format);
        TickLabelText label = MakeTickLabelText(c.value, *format, c.kind, c.exponentWithE);
        EXPECT_EQ(label.main, c.main);
        EXPECT_EQ(label.timesSign, c.timesSign);
        EXPECT_EQ(label.ten, c.ten);
        EXPECT_EQ(label.exponent, c.exponent);
        EXPECT_EQ(label.suffix, c.suffix);
    }
}

TEST(TickLabelText, BlanksOfAWidthAreNotPartOfTheLabel)
{
    std::optional<AxisLabelFormat> format = ParseAxisLabelFormat("%10.2e");
    ASSERT_TRUE(format);
    // The width 10 pads the number with leading blanks; these go, as do the plus sign and leading
    // zeros of the exponent.
    TickLabelText label = MakeTickLabelText(1500, *format, TickLabelKind::Linear, true);
    EXPECT_EQ(label.main, "1.50e3");
}

} // namespace
