/*
 * Checks that repairing an axis record changes nothing in a good one and brings the bad fields of
 * a damaged one to usable values.
 */
#include "graph/AxisOptionsRules.h"

#include "core/SettingsRecords.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const AXISOPTIONS kBuiltIn = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);

TEST(AxisOptionsRules, ARecordInRangeIsLeftAlone)
{
    AXISOPTIONS axis = kBuiltIn;
    axis.gridColor = 12;
    axis.tickLength = 7; // no entry of the sheet's list, still a length
    axis.multiplier = 1e-150;
    SetFixedText(axis.labelFormat, "t = %.3f s");
    // The copy shows that a false result also means no field was written.
    const AXISOPTIONS before = axis;
    EXPECT_FALSE(RepairAxisOptions(axis, kBuiltIn));
    EXPECT_EQ(axis, before);
}

TEST(AxisOptionsRules, FieldsOutOfRangeAreBroughtBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AXISOPTIONS axis = kBuiltIn;
    // Colours, widths, styles and lengths go to the nearest end of their range, 13 to 12 and -3 to
    // 0.
    axis.axisColor = 13;
    axis.labelColor = -1;
    axis.gridWidth = 10;
    axis.gridStyle = 7;
    axis.labelFontSize = 0;
    axis.tickLength = -3;
    // Each margin alone is below 1, but 0.6 + 0.5 leaves no room for a plot, so both are replaced.
    axis.margin1 = 0.6;
    axis.margin2 = 0.5;
    axis.multiplier = 0;
    axis.minTickStep = nan;
    SetFixedText(axis.labelFormat, "%d");
    SetFixedText(axis.logExponentFormat, "%s");
    // No terminator is left, so the last character has to give way to one.
    axis.fontName.fill('A');
    ASSERT_TRUE(RepairAxisOptions(axis, kBuiltIn));
    EXPECT_EQ(axis.axisColor, 12);
    EXPECT_EQ(axis.labelColor, 0);
    EXPECT_EQ(axis.gridWidth, 9);
    EXPECT_EQ(axis.gridStyle, 4);
    EXPECT_EQ(axis.labelFontSize, 1);
    EXPECT_EQ(axis.tickLength, 0);
    EXPECT_EQ(axis.margin1, kBuiltIn.margin1);
    EXPECT_EQ(axis.margin2, kBuiltIn.margin2);
    EXPECT_EQ(axis.multiplier, 1.0);
    EXPECT_EQ(axis.minTickStep, 0.0);
    EXPECT_EQ(FixedTextView(axis.labelFormat), "%.6g");
    EXPECT_EQ(FixedTextView(axis.logExponentFormat), "%.10g");
    EXPECT_EQ(FixedTextView(axis.fontName).size(), axis.fontName.size() - 1);
}

} // namespace
