#include "core/BuildDate.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    int32_t number;
};

class BuildDateTest : public testing::TestWithParam<DateCase> { };

TEST_P(BuildDateTest, GivesYearMonthDayNumber)
{
    EXPECT_EQ(ParseBuildDate(GetParam().text).number(), GetParam().number) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BuildDateTest,
    testing::Values(DateCase{"Sep 14 2015", 20150914},
                    DateCase{"Jan  1 2024", 20240101}, // the compiler pads a one-digit day with a blank
                    DateCase{"2015-09-14", 0},         // "09" is no month name, and 14 is taken as the day
                    DateCase{"14/sep/2015", 20150914}, // any case, any of the separators
                    DateCase{"Dec,31,1999", 19991231}, DateCase{"Foo 14 2015", 0}, // no recognisable month
                    DateCase{"Sep 32 2015", 0},                                    // 32 is no day
                    DateCase{"Sep 14", 0},                                         // no year
                    DateCase{"Sep 2015", 0},                                       // no day
                    DateCase{"", 0}, DateCase{" ,/- ", 0},
                    DateCase{"Sept 14 2015", 0},                  // only the three-letter form counts
                    DateCase{"Sep 14th 2015", 0},                 // "14th" is no whole number
                    DateCase{"Sep 1000 14 2015", 20150914},       // 1000 is neither year nor day
                    DateCase{"Sep 14 2015 Oct 3 1990", 20150914}, // first of each part wins
                    DateCase{"Sep 99999999999999999999 14 2015", 20150914}));

TEST(BuildDate, KeepsThePartsForTheAboutBox)
{
    BuildDate date = ParseBuildDate("May 7 2021");
    EXPECT_EQ(date, (BuildDate{2021, 5, 7}));
}

TEST(BuildDate, MissingMonthLeavesTheOtherParts)
{
    BuildDate date = ParseBuildDate("Xyz 7 2021");
    EXPECT_EQ(date.year, 2021);
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.day, 7);
    EXPECT_EQ(date.number(), 0);
}

TEST(BuildDate, MonthIsOnlyTakenWhileNoneIsKnown)
{
    // After "Sep" a second month name is ignored rather than replacing it.
    EXPECT_EQ(ParseBuildDate("Sep Oct 14 2015").number(), 20150914);
}

} // namespace
