/*
 * Checks the three copies of the default settings that the application object holds: the built-in
 * one, the program default and the one of the project. Most tests read a copy with Settings(),
 * edit that local value, hand it back with SetSettings() and read again to see which copies moved.
 * The program defaults reach the project when ApplyProgramDefaultsToProject() is called, not when
 * they are set.
 */
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "core/GraphApp.h"

namespace {

// Google Test constructs a new fixture object for each test, so no changed setting carries over
// from one test to the next.
class DefaultSettingsTest : public testing::Test {
protected:
    std::unique_ptr<CGraphApp> app = std::make_unique<CGraphApp>();
};

TEST_F(DefaultSettingsTest, BuiltInValues)
{
    DefaultSettings settings = app->settings().Settings(SettingCopy::BuiltIn);
    EXPECT_EQ(settings.timeMultiplier, 1.0);
    EXPECT_EQ(settings.curveIdOptions[0], 0);
    EXPECT_EQ(settings.curveIdOptions[1], 0);
    EXPECT_EQ(settings.curveIdOptions[2], 20);
    EXPECT_EQ(FixedTextView(settings.axisTitles[0]), "t");
    EXPECT_EQ(FixedTextView(settings.axisTitles[1]), "x");
    EXPECT_EQ(FixedTextView(settings.numberFormats[0]), "%-.14g");
    EXPECT_EQ(FixedTextView(settings.numberFormats[1]), "%-.7g");
    EXPECT_EQ(FixedTextView(settings.numberFormats[2]), "%-.14g");
    EXPECT_EQ(settings.infoFontSize, 13);
    EXPECT_EQ(settings.infoPlacement, 1);
    EXPECT_EQ(settings.axis[0], BuiltInAxisSettings(AxisGraphKind::TimeFunctions));
    EXPECT_EQ(settings.axis[1], BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions));
    EXPECT_EQ(settings.fonts[0], BuiltInGraphFont(GraphFontKind::First));
    EXPECT_EQ(settings.fonts[1], BuiltInGraphFont(GraphFontKind::Second));
    EXPECT_EQ(settings.calcOptions, BuiltInCalcOptions());
    EXPECT_EQ(settings.importOptions, BuiltInImportOptions());
}

TEST_F(DefaultSettingsTest, ThreeCopiesAreEqualAtStart)
{
    using Road = AppSettings::TextRoad;
    for (Road road : {Road::Paste, Road::FreeCurves, Road::ModelData}) {
        const AppSettings::DelimiterPair& pair = app->settings().delimiters(road);
        EXPECT_EQ(FixedTextView(pair[0]), "\t");
        EXPECT_EQ(FixedTextView(pair[1]), " \t");
    }
    // Both other copies are compared with the built-in one, which makes all three equal to each
    // other.
    EXPECT_EQ(app->settings().Settings(SettingCopy::ProgramDefault), app->settings().Settings(SettingCopy::BuiltIn));
    EXPECT_EQ(app->settings().Settings(SettingCopy::Project), app->settings().Settings(SettingCopy::BuiltIn));
    EXPECT_TRUE(app->settings().ProgramDefaultsAreBuiltIn());
}

TEST_F(DefaultSettingsTest, SettingTheProgramDefaultsLeavesTheOtherCopies)
{
    // This is a local value: the application's copy stays as it was until SetSettings() below.
    DefaultSettings changed = app->settings().Settings(SettingCopy::ProgramDefault);
    changed.importOptions.orderCounter = 7;
    changed.infoFontSize = 21;
    changed.timeMultiplier = 3.0;
    changed.curveIdOptions[2] = 40;
    SetFixedText(changed.numberFormats[1], "%-.3e");
    app->settings().SetSettings(SettingCopy::ProgramDefault, changed);

    const DefaultSettings builtIn = app->settings().Settings(SettingCopy::BuiltIn);
    const DefaultSettings programDefault = app->settings().Settings(SettingCopy::ProgramDefault);
    const DefaultSettings project = app->settings().Settings(SettingCopy::Project);
    EXPECT_EQ(programDefault.importOptions.orderCounter, 7);
    EXPECT_EQ(builtIn.importOptions.orderCounter, -1);
    EXPECT_EQ(project.importOptions.orderCounter, -1);
    EXPECT_EQ(programDefault.infoFontSize, 21);
    EXPECT_EQ(builtIn.infoFontSize, 13);
    EXPECT_EQ(builtIn.timeMultiplier, 1.0);
    EXPECT_EQ(programDefault.timeMultiplier, 3.0);
    EXPECT_EQ(project.timeMultiplier, 1.0);
    EXPECT_EQ(programDefault.curveIdOptions[2], 40);
    EXPECT_EQ(FixedTextView(programDefault.numberFormats[1]), "%-.3e");
    // numberFormat() follows the project copy, so it still gives the built-in format although the
    // program default now holds %-.3e.
    EXPECT_EQ(app->settings().numberFormat(1), "%-.7g");
    EXPECT_FALSE(app->settings().ProgramDefaultsAreBuiltIn());
}

TEST_F(DefaultSettingsTest, NewProjectTakesTheProgramDefaults)
{
    DefaultSettings changed = app->settings().Settings(SettingCopy::ProgramDefault);
    // The two bytes differ, so a value cut to one byte (0x02) or with its bytes swapped (0x0201)
    // would fail the last check.
    changed.calcOptions.recalcAfterArrayEdit = 0x0102;
    SetFixedText(changed.axisTitles[0], "time");
    SetFixedText(changed.numberFormats[2], "%-.5g");
    app->settings().SetSettings(SettingCopy::ProgramDefault, changed);
    // Without this check, the equality after ApplyProgramDefaultsToProject() would prove nothing
    // about that call.
    EXPECT_NE(app->settings().Settings(SettingCopy::Project), changed);

    app->settings().ApplyProgramDefaultsToProject();
    EXPECT_EQ(app->settings().Settings(SettingCopy::Project), changed);
    EXPECT_EQ(app->settings().numberFormat(2), "%-.5g");
    EXPECT_EQ(app->settings().arrayViewTemplate().recalculateOnEdit, 0x0102);
}

TEST_F(DefaultSettingsTest, BuiltInCopyCannotBeReplaced)
{
    DefaultSettings changed = app->settings().Settings(SettingCopy::BuiltIn);
    changed.timeMultiplier = 9.0;
    // The call has no effect: the built-in copy still reads 1.0, and the program defaults still
    // equal it, so the 9.0 did not land there either.
    app->settings().SetSettings(SettingCopy::BuiltIn, changed);
    EXPECT_EQ(app->settings().Settings(SettingCopy::BuiltIn).timeMultiplier, 1.0);
    EXPECT_TRUE(app->settings().ProgramDefaultsAreBuiltIn());
}

} // namespace
