/*
 * Checks the values behind the options sheet without opening a window. Values are loaded from one
 * chosen copy of the application settings; selecting a font kind then recomputes the tick boxes,
 * and the fonts to apply follow from the selected kind and the boxes, so fonts must be changed
 * before the selection that compares them. Further tests read a multiplier out of an edit field,
 * with the message boxes recorded, and check how the import threshold carries its hide-all choice
 * in its sign.
 */
#include "frame/OptionsValues.h"

#include "core/AppSettings.h"
#include "frame/NumberEntry.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

// Nothing has been written to this fresh AppSettings, so its project copy still holds the built-in
// values that the font tests start from.
OptionsValues builtInValues()
{
    return LoadOptionsValues(AppSettings(), SettingCopy::Project);
}

// Holds the text in memory in place of a widget. A request for focus does nothing here, so these
// tests can't tell whether a refused entry gets the focus back.
class TextField : public NumberEditField {
public:
    explicit TextField(std::string text)
        : m_text(std::move(text))
    {
    }
    std::string firstLine() const override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }
    void selectAllAndFocus() override { }

private:
    std::string m_text;
};

} // namespace

TEST(OptionsValues, TheSheetOpensWithTheProjectCopy)
{
    AppSettings settings;
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    project.timeMultiplier = 1e-6;
    SetFixedText(project.numberFormats[1], "%-.5e");
    // project is a local copy, so its changes reach the settings through this call alone.
    settings.SetSettings(SettingCopy::Project, project);
    OptionsValues values = LoadOptionsValues(settings, SettingCopy::Project);
    EXPECT_EQ(values.timeMultiplier, 1e-6);
    // The format has five digits after the point; with the one before it, that makes 6 significant
    // digits.
    EXPECT_EQ(values.numberFormats[1].digits, 6);
    EXPECT_TRUE(values.numberFormats[1].exponent);
    EXPECT_EQ(values.fonts[kLegendFont], (GraphFontChoice{"Times New Roman", 10, 1}));
    EXPECT_EQ(values.fonts[kTextLabelFont].border, 0);

    // "Reset" of the time page brings the built-in value back, nothing else.
    LoadPageValues(values, kTimeMultiplierPage, settings, SettingCopy::BuiltIn);
    // The project copy still holds 1e-6, so 1.0 shows that the value came from the built-in copy.
    // The number format belongs to another page and keeps the project's 6 digits.
    EXPECT_EQ(values.timeMultiplier, 1.0);
    EXPECT_EQ(values.numberFormats[1].digits, 6);
}

TEST(OptionsValues, FontBoxesTickWhereTheFontIsEqual)
{
    OptionsValues values = builtInValues();
    // All four are "Times New Roman" 10: every box is ticked when the sheet opens.
    EXPECT_EQ(values.fontBoxes, (std::array<bool, 4>{true, true, true, true}));

    // Same face but for its case and the same size, so the box for the Y tick labels stays ticked;
    // the legend's 12 against 10 clears its box.
    values.fonts[kYTickLabelFont].face = "times new roman"; // case does not count
    values.fonts[kLegendFont].size = 12;
    SelectFont(values, kXTickLabelFont);
    EXPECT_EQ(values.fontBoxes, (std::array<bool, 4>{true, true, false, true}));

    // Between the legend and text labels the border counts too.
    values.fonts[kTextLabelFont].size = 12;
    // Size and face of the text labels now match the legend, but border 0 stands against 1, so
    // their box stays clear until the border is set below. The two tick-label fonts still have
    // size 10.
    SelectFont(values, kLegendFont);
    EXPECT_EQ(values.fontBoxes, (std::array<bool, 4>{false, false, true, false}));
    values.fonts[kTextLabelFont].border = 1;
    SelectFont(values, kLegendFont);
    EXPECT_EQ(values.fontBoxes, (std::array<bool, 4>{false, false, true, true}));

    // The selected kind's box stays; ticking a differing font is a change.
    EXPECT_FALSE(SetFontBox(values, kLegendFont, false));
    EXPECT_TRUE(values.fontBoxes[kLegendFont]);
    // The result is true where ticking would replace a differing font. Clearing a box, or ticking
    // one whose font is already equal, gives false.
    EXPECT_TRUE(SetFontBox(values, kXTickLabelFont, true));
    EXPECT_FALSE(SetFontBox(values, kXTickLabelFont, false));
    EXPECT_FALSE(SetFontBox(values, kTextLabelFont, true)); // equal font
}

TEST(OptionsValues, ApplyCopiesTheSelectedFontIntoTickedBoxes)
{
    OptionsValues values = builtInValues();
    SelectFont(values, kLegendFont);
    // The font is edited after its kind was selected, so FontsToApply has to read it at the time
    // of the call and not as it was at the selection.
    values.fonts[kLegendFont] = {"Arial", 14, 1};
    SetFontBox(values, kTextLabelFont, true);
    SetFontBox(values, kXTickLabelFont, true);
    SetFontBox(values, kYTickLabelFont, false);
    GraphFontSet fonts = FontsToApply(values);
    EXPECT_EQ(fonts[kTextLabelFont], (GraphFontChoice{"Arial", 14, 1})); // the legend's border too
    // Face and size are taken over, while the border stays at the tick labels' own 0. The Y tick
    // labels, whose box was cleared, keep their whole font.
    EXPECT_EQ(fonts[kXTickLabelFont], (GraphFontChoice{"Arial", 14, 0}));
    EXPECT_EQ(fonts[kYTickLabelFont], (GraphFontChoice{"Times New Roman", 10, 0}));

    // A tick-label font gives no border to the legend.
    SelectFont(values, kXTickLabelFont);
    values.fonts[kXTickLabelFont] = {"Courier", 8, 0};
    SetFontBox(values, kLegendFont, true);
    // The legend takes Courier 8 but keeps its border of 1, although the selected font has 0.
    EXPECT_EQ(FontsToApply(values)[kLegendFont], (GraphFontChoice{"Courier", 8, 1}));
}

TEST(OptionsValues, MultipliersAboveZeroAndUpTo1e150)
{
    // The bounds differ in kind: 0 itself is refused, 1e150 itself is accepted. A comma counts as
    // a decimal sign, so "2,5" is a valid entry.
    struct Case {
        const char* text;
        bool time;
        int code;
        const char* message;
    } cases[] = {
        {"0", true, entry::RangeErrorShown, "Time multiplier must be greater than 0."},
        {"1e151", true, entry::RangeErrorShown, "Time multiplier can not be greater than 1e150."},
        {"-2", false, entry::RangeErrorShown, "X axis multiplier must be greater than 0."},
        {"1e150", false, entry::Ok, ""},
        {"2,5", true, entry::Ok, ""},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        TextField edit(c.text);
        // None of the entries reads as 7, so a changed value shows that the entry was stored, and
        // an unchanged one that it was refused.
        double value = 7.0;
        EXPECT_EQ(ReadMultiplierEdit(nullptr, edit, c.time, value), c.code) << c.text;
        if (c.code == entry::Ok) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_NE(value, 7.0);
        } else {
            // An ASSERT, because the next line indexes the first box and must not run when none
            // was shown.
            ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(value, 7.0); // the old value stays
        }
    }
}

TEST(ImportThreshold, TheEditShowsTheNumberThatHidingAllKeeps)
{
    // Hiding all is stored as the bitwise complement: ~20 is -21, and both show as 20. The
    // complement also works for zero, where a plain minus sign would be lost: ~0 is -1. Values
    // already in the wanted form come back unchanged.
    const struct {
        int32_t value;
        bool hideAll;
        int32_t shown, chosen;
    } cases[] = {
        {20, false, 20, 20}, {20, true, 20, ~20}, {-21, true, 20, -21}, {-21, false, 20, 20}, {0, true, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownImportThreshold(c.value), c.shown) << c.value;
        EXPECT_EQ(ImportThresholdHidingAll(c.value, c.hideAll), c.chosen) << c.value << " " << c.hideAll;
    }
}
