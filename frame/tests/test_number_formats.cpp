/*
 * Checks that a digit count and an exponent choice turn into a printf format and are read back
 * from it unchanged, and that odd formats still read sensibly.
 */
#include "frame/NumberFormats.h"

#include <gtest/gtest.h>

using namespace frame;

TEST(NumberFormats, DigitsAndExponentMakeTheFormat)
{
    // The e form counts digits after the point, so 14 digits give .13; the g form counts
    // significant digits and keeps 14.
    struct Case {
        int digits;
        bool exponent;
        const char* format;
    } cases[] = {
        {14, true, "%-.13e"}, {14, false, "%-.14g"}, {7, false, "%-.7g"},
        {4, true, "%-.3e"},   {4, false, "%-.4g"},   {10, true, "%-.9e"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildNumberFormat({c.digits, c.exponent}), c.format);
        NumberFormatChoice read = ReadNumberFormat(c.format);
        EXPECT_EQ(read.digits, c.digits) << c.format;
        EXPECT_EQ(read.exponent, c.exponent) << c.format;
    }
}

TEST(NumberFormats, ReadingTakesWhatATextHolds)
{
    EXPECT_TRUE(ReadNumberFormat("%-.5E").exponent);
    // Five decimals plus the digit before the point make 6.
    EXPECT_EQ(ReadNumberFormat("%-.5E").digits, 6);
    EXPECT_EQ(ReadNumberFormat("%g").digits, 0);                // no digits: no list entry
    EXPECT_EQ(ReadNumberFormat("%.99999999999g").digits, 1000); // never overflows
    EXPECT_EQ(MostDigits(1), 7);
    EXPECT_EQ(MostDigits(2), 14);
    EXPECT_EQ(ExponentWhenNeededText(7), "When < 1e-4  or  >= 1e7");
}
