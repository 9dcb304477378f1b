#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "core/GraphApp.h"

namespace {

class DefaultSettingsTest : public testing::Test {
protected:
    std::unique_ptr<CGraphApp> app = std::make_unique<CGraphApp>();
};

TEST_F(DefaultSettingsTest, BuiltInValues)
{
    DefaultSettings settings = app->Settings(SettingCopy::BuiltIn);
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
    for (const auto& pair : app->m_textDelimiters) {
        EXPECT_EQ(FixedTextView(pair[0]), "\t");
        EXPECT_EQ(FixedTextView(pair[1]), " \t");
    }
    EXPECT_EQ(app->Settings(SettingCopy::ProgramDefault), app->Settings(SettingCopy::BuiltIn));
    EXPECT_EQ(app->Settings(SettingCopy::Project), app->Settings(SettingCopy::BuiltIn));
    EXPECT_TRUE(app->ProgramDefaultsAreBuiltIn());
}

TEST_F(DefaultSettingsTest, CopiesLieInTheMembersInTheirOrder)
{
    DefaultSettings changed = app->Settings(SettingCopy::ProgramDefault);
    changed.importOptions.setInt32(0, 7);
    changed.infoFontSize = 21;
    changed.timeMultiplier = 3.0;
    changed.curveIdOptions[2] = 40;
    SetFixedText(changed.numberFormats[1], "%-.3e");
    app->SetSettings(SettingCopy::ProgramDefault, changed);

    // Import options and the information window keep project, program default, built-in.
    EXPECT_EQ(app->m_importOptions[1].int32At(0), 7);
    EXPECT_EQ(app->m_importOptions[2].int32At(0), -1);
    EXPECT_EQ(app->m_infoFontSize[1], 21);
    EXPECT_EQ(app->m_infoFontSize[2], 13);
    // The others keep built-in, program default, project.
    EXPECT_EQ(app->m_timeMultiplier[0], 1.0);
    EXPECT_EQ(app->m_timeMultiplier[1], 3.0);
    EXPECT_EQ(app->m_curveIdOptions[2][1], 40);
    EXPECT_EQ(FixedTextView(app->m_numberFormatDefaults[1][1]), "%-.3e");
    EXPECT_EQ(FixedTextView(app->m_numberFormat[1]), "%-.7g");
    EXPECT_FALSE(app->ProgramDefaultsAreBuiltIn());
}

TEST_F(DefaultSettingsTest, NewProjectTakesTheProgramDefaults)
{
    DefaultSettings changed = app->Settings(SettingCopy::ProgramDefault);
    changed.calcOptions.setInt16(4, 0x0102);
    SetFixedText(changed.axisTitles[0], "time");
    SetFixedText(changed.numberFormats[2], "%-.5g");
    app->SetSettings(SettingCopy::ProgramDefault, changed);
    EXPECT_NE(app->Settings(SettingCopy::Project), changed);

    app->ApplyProgramDefaultsToProject();
    EXPECT_EQ(app->Settings(SettingCopy::Project), changed);
    EXPECT_EQ(FixedTextView(app->m_numberFormat[2]), "%-.5g");
    EXPECT_EQ(app->m_arrayViewTemplate.int16At(122), 0x0102);
}

TEST_F(DefaultSettingsTest, BuiltInCopyCannotBeReplaced)
{
    DefaultSettings changed = app->Settings(SettingCopy::BuiltIn);
    changed.timeMultiplier = 9.0;
    app->SetSettings(SettingCopy::BuiltIn, changed);
    EXPECT_EQ(app->Settings(SettingCopy::BuiltIn).timeMultiplier, 1.0);
    EXPECT_TRUE(app->ProgramDefaultsAreBuiltIn());
}

} // namespace
