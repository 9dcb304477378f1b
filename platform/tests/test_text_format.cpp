/*
 * Pins the exact text that numbers are written as and how much of a text is read as a number.
 * Formatting takes a printf-like conversion with typed arguments and gives three-digit exponents
 * and special texts such as 1.#INF. Parsing returns the count of characters used, 0 when there is
 * no number, and stores the value through a reference. The special texts go both ways:
 * ParseInfNanSuffix, and parseDecimal when asked, read them back.
 */
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using platform::formatDouble;
using platform::formatText;

TEST(TextFormat, SubstitutesConversionsByKind)
{
    EXPECT_EQ(formatText("%s must be greater than %s.", {"Time multiplier", "0"}),
              "Time multiplier must be greater than 0.");
    EXPECT_EQ(formatText("%d of %5.2f%%", {3, 1.5}), "3 of  1.50%");
    EXPECT_EQ(formatText("%s %lu", {"/bin/editor", 42ul}), "/bin/editor 42");
    EXPECT_EQ(formatText("%x", {255}), "ff");
}

TEST(TextFormat, UserTemplatesCannotReachUnpassedMemory)
{
    // More conversions than arguments, malformed ones and %n stay as text.
    EXPECT_EQ(formatText("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(formatText("%n%y 100%", {}), "%n%y 100%");
    // The argument's own type wins over the conversion letter, so text under %d is printed as text
    // and not taken for an integer.
    EXPECT_EQ(formatText("%d", {"text"}), "text");
    EXPECT_EQ(formatText("%s", {2.5}), "2.5");
    EXPECT_EQ(formatText("%s", {7}), "7");
}

TEST(TextFormat, DoublesUseThreeDigitExponentsAndRunTimeSpecialTexts)
{
    // With "%.6e", #INF fills four of the six places and zeros the other two. "1.2346e+005" has 11
    // characters, so width 12 adds one space, and padding zeros go in after the sign. A width that
    // is too small, such as 5 for "1.0e+000", cuts nothing. For NaN the sign bit picks between
    // #QNAN and #IND.
    struct Case {
        double value;
        const char* conversion;
        const char* expected;
    } cases[] = {
        {1.0, "%-.14e", "1.00000000000000e+000"},
        {-2.5e-300, "%.3e", "-2.500e-300"},
        {12345.0, "%g", "12345"},
        {1e20, "%g", "1e+020"},
        {INFINITY, "%g", "1.#INF"},
        {-INFINITY, "%.6e", "-1.#INF00e+000"},
        {std::numeric_limits<double>::quiet_NaN(), "%g", "1.#QNAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "%g", "-1.#IND"},
        {0.5, "%8.2f", "    0.50"},
        // The width counts the three-digit exponent, as the program's columns expect.
        {123456.0, "%12.4e", " 1.2346e+005"},
        {-1e-5, "%12.4e", "-1.0000e-005"},
        {123456.0, "%012.4e", "01.2346e+005"},
        {-123456.0, "%013.4e", "-01.2346e+005"},
        {1.0, "%5.1e", "1.0e+000"},
        {1e20, "%8g", "  1e+020"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDouble(c.value, c.conversion), c.expected) << c.conversion << " " << c.value;
    EXPECT_EQ(formatText("[%-12.4e]", {123456.0}), "[1.2346e+005 ]");
}

// The whole string has to be one floating conversion: text before it or a second conversion
// disqualifies it. Given a conversion of another kind, formatDouble returns an empty string.
TEST(TextFormat, OnlyOneFloatingConversionIsANumberFormat)
{
    EXPECT_TRUE(platform::isFloatingConversion("%-.14e"));
    EXPECT_TRUE(platform::isFloatingConversion("%10.3lf"));
    EXPECT_FALSE(platform::isFloatingConversion("%s"));
    EXPECT_FALSE(platform::isFloatingConversion("%e %e"));
    EXPECT_FALSE(platform::isFloatingConversion("x%e"));
    EXPECT_EQ(formatDouble(1.0, "%d"), "");
}

TEST(NumberText, ParsesLikeTheCRunTimeWhateverTheLocale)
{
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may not exist; the parser must not care either way
    double value = 0;
    EXPECT_EQ(platform::parseDouble("  2.5\t", value), 5u);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(platform::parseDouble("1e400", value), 5u);
    EXPECT_TRUE(std::isinf(value));
    EXPECT_EQ(platform::parseDouble("x", value), 0u);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(platform::parseDouble("1.#INF", value), 2u); // stops at the '#'
    EXPECT_EQ(value, 1.0);
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, DecimalNumberLengthReadsOnlyDecimalNumbers)
{
    struct Case {
        const char* text;
        size_t length;
    };
    // An exponent counts only if digits follow it, so "1e+" gives 1, and the mantissa needs at
    // least one digit, so "-.e5" gives 0. Leading blanks are counted: " -1.5e+3x" gives 8.
    const Case cases[] = {
        {"12abc", 2}, {" -1.5e+3x", 8}, {".5", 2},   {"5.", 2},    {".", 0},     {"+", 0},
        {"1e", 1},    {"1e+", 1},       {"2E7", 3},  {"0x10", 1},  {"inf", 0},   {"nan", 0},
        {"\t7", 2},   {"", 0},          {"-.e5", 0}, {"3.2.1", 3}, {"1e5e5", 3}, {"abc", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::decimalNumberLength(c.text), c.length) << '"' << c.text << '"';
}

TEST(NumberText, ParseDecimalTakesFortranExponentsAndACommaOnlyWhenAsked)
{
    struct Case {
        const char* text;
        platform::DecimalOptions options;
        size_t length;
        double value;
    };
    // The first flag admits D as an exponent letter, the second a comma as the decimal point.
    const platform::DecimalOptions plain, withD{true, false}, withComma{false, true}, both{true, true},
        suffixes{.commaAsPoint = true, .infNanSuffixes = true};
    // Only the first comma can be the point, so "1,5,3" stops after 3 characters with 1.5. A
    // suffix may be followed by zeros and an exponent, but the final 1 in "1.#INF1" spoils it, and
    // the parse falls back to "1." with length 2.
    const Case cases[] = {
        {"1.5d3", plain, 3, 1.5},
        {"1.5d3", withD, 5, 1500.0},
        {"-2D-2x", withD, 5, -0.02},
        {"3,25", plain, 1, 3.0},
        {"3,25", withComma, 4, 3.25},
        {",5", withComma, 2, 0.5},
        {"1,5,3", withComma, 3, 1.5},
        {"1,5d1", both, 5, 15.0},
        {"3,x", withComma, 2, 3.0},
        {"inf", both, 0, 0.0},
        {"0x10", both, 1, 0.0},
        {" +7.E1 ", both, 6, 70.0},
        {"1.#INF", both, 2, 1.0},
        {"-1,#INF", suffixes, 7, -INFINITY},
        {"1.#INF00000e+000", suffixes, 16, INFINITY},
        {"1.#INF1", suffixes, 2, 1.0},
        {"#INF", suffixes, 0, 0.0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(platform::parseDecimal(c.text, value, c.options), c.length) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    double nan = 0;
    EXPECT_EQ(platform::parseDecimal("-1.#IND", nan, suffixes), 7u);
    EXPECT_TRUE(std::isnan(nan));
    double huge = 0;
    EXPECT_EQ(platform::parseDecimal("-1d999", huge, withD), 6u);
    EXPECT_TRUE(std::isinf(huge) && huge < 0);
}

TEST(ParseInfNanSuffix, RecognisesTheRunTimeSuffixes)
{
    struct Case {
        const char* text;
        double number;
        int kind;
    } cases[] = {{"#INF", 1.0, platform::suffix::Infinity},    {"#inf00", -1.0, platform::suffix::Infinity},
                 {"#IND", -1.0, platform::suffix::Indefinite}, {"#QNAN", 1.0, platform::suffix::QuietNan},
                 {"#qnan0", 1.0, platform::suffix::QuietNan},  {"#IND000", 1.0, platform::suffix::Indefinite}};
    for (const Case& c : cases) {
        std::string text = c.text;
        size_t position = 0;
        int kind = -1;
        // The number parsed earlier supplies the sign, and position moves past the suffix and its
        // zeros: -1 with "#inf00" gives minus infinity and position 6.
        double value = platform::ParseInfNanSuffix(c.number, text, position, &kind);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(position, text.size()) << c.text;
        if (c.kind == platform::suffix::Infinity)
            EXPECT_EQ(value,
                      c.number < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity())
                << c.text;
        else
            EXPECT_TRUE(std::isnan(value)) << c.text;
    }
}

TEST(ParseInfNanSuffix, LeavesOtherTextsUnchanged)
{
    // These are cut short, unknown or followed by something other than zeros. The call must then
    // hand back the 2.5 it was given and leave position where it was.
    for (const char* raw : {"#INF 5", "#INFx", "#IN", "#QNA", "#XYZ", "#INF1"}) {
        std::string text = raw;
        size_t position = 0;
        int kind = -1;
        EXPECT_EQ(platform::ParseInfNanSuffix(2.5, text, position, &kind), 2.5) << raw;
        EXPECT_EQ(kind, platform::suffix::None) << raw;
        EXPECT_EQ(position, 0u) << raw;
    }
}

TEST(ParseInfNanSuffix, NanValueHasTheProgramsBitPattern)
{
    std::string text = "1.#QNAN";
    size_t position = 2;
    double value = platform::ParseInfNanSuffix(1.0, text, position, nullptr);
    // Compared as bits because NaN never equals NaN; the pattern is a quiet NaN with the sign bit
    // set.
    EXPECT_EQ(std::bit_cast<uint64_t>(value), 0xFFF8000000000000ull);
}

TEST(TextFormat, ADoubleFormatterWritesWhatFormatDoubleWrites)
{
    const double values[] = {0.0, -1234.5, 1e-300, 6.02e23, 1e100, -0.0, 1.0 / 3.0, HUGE_VAL, -HUGE_VAL, NAN};
    for (const char* conversion : {"%-.14e", "%-.6e", "%21.13e", "%g", "%E", "%.3f", "%s"}) {
        const platform::DoubleFormatter formatter(conversion);
        for (double value : values) {
            std::string out = "x";
            formatter.Append(value, out);
            EXPECT_EQ(out, "x" + formatDouble(value, conversion)) << conversion << " " << value;
        }
    }
}

TEST(TextFormat, FourteenDigitsMakeNearlyEqualValuesEqual)
{
    EXPECT_EQ(platform::roundToFourteenDigits(0.1 + 0.2), 0.3);
    // A relative change of 1e-15 lies beyond the fourteenth digit and vanishes, while 1e-13 alters
    // that last digit and stays.
    EXPECT_EQ(platform::roundToFourteenDigits(1e-7 * (1 + 1e-15)), 1e-7);
    EXPECT_NE(platform::roundToFourteenDigits(1e-7 * (1 + 1e-13)), 1e-7);
    EXPECT_EQ(platform::roundToFourteenDigits(-HUGE_VAL), -HUGE_VAL);
}

TEST(TextFormat, TheQuickScientificPathGivesTheRunTimesDigits)
{
    const platform::DoubleFormatter formatter("%-.14e");
    // Each step flips the sign and raises the decimal exponent by nearly 8, from a subnormal start
    // to near the top of the range. Negative values pass the loop test whatever their size, so the
    // loop ends at the first positive one of 1e300 or more.
    for (double value = 1e-310; value < 1e300; value *= -7.3e7) {
        std::string out;
        formatter.Append(value, out);
        EXPECT_EQ(out, formatDouble(value, "%-.14e")) << value;
        char expected[64];
        // The C library writes shorter exponents, e+05 where the formatter has e+005, so the two
        // are compared as values read back and not as text.
        std::snprintf(expected, sizeof expected, "%.14e", value);
        double back = 0;
        EXPECT_EQ(std::sscanf(out.c_str(), "%lf", &back), 1);
        EXPECT_EQ(back, std::strtod(expected, nullptr));
    }
}
