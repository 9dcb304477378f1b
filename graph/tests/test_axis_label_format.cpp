#include "graph/AxisLabelFormat.h"

#include <gtest/gtest.h>

namespace {

struct Accepted {
    const char* text;
    const char* prefix;
    const char* conversion;
    const char* suffix;
};

TEST(ParseAxisLabelFormat, SplitsAValidFormatIntoItsThreeParts)
{
    const Accepted cases[] = {
        {"%7.3f %%", "", "%7.3f", " %"},
        {"%-.6g", "", "%-.6g", ""},
        {"%10.2e", "", "%10.2e", ""},
        {"%.3G", "", "%.3G", ""},
        {"%+08.2E", "", "%+08.2E", ""},
        {"% 6g", "", "% 6g", ""},
        {"t = %.4g s", "t = ", "%.4g", " s"},
        {"%%%.1f%%", "%", "%.1f", "%"},
        // Digits right after the letter are read as an exponent: the letter
        // ends the conversion, the digits begin the suffix, and the character
        // after them is passed over.
        {"%.2e5 m", "", "%.2e", "5 m"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<AxisLabelFormat> format = ParseAxisLabelFormat(c.text);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->prefix, c.prefix);
        EXPECT_EQ(format->conversion, c.conversion);
        EXPECT_EQ(format->suffix, c.suffix);
    }
}

TEST(ParseAxisLabelFormat, RefusesEverythingButOneFloatingConversion)
{
    const char* refused[] = {
        "",                                      // no conversion
        "ticks",                                 // no conversion
        "%%",                                    // a literal percent only
        "%d",                                    // integer conversion
        "%s",                                    // text conversion
        "%5.2lf",                                // length modifier
        "%.3F",                                  // upper-case F
        "%g and %g",                             // two conversions
        "%.3f %",                                // a single percent left open at the end
        "%.2e5",                                 // the exponent digits end the text
        "%infg",                                 // not a decimal number part
        "%#.3g",                                 // flag that is not part of a number
        "%.g",                                   // a point without digits is no number
        "%111111111111111111111111111111111.2f", // number part too long
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseAxisLabelFormat(text));
    }
}

} // namespace
