/*
 * Converts between the stored settings record and the values the options pages edit, and holds the
 * rules for the font boxes and the import threshold. LoadOptionsValues fills all pages from one
 * settings copy through LoadPageValues, which also reloads a single page. The font functions share
 * selectedFont and fontBoxes: SelectFont sets both, SetFontBox changes one box, and FontsToApply
 * turns them into the set that StoreFonts writes back. The edit readers hand range checking and
 * messages to ReadNumberFromEdit and return its code.
 */
#include "frame/OptionsValues.h"

#include "core/AppSettings.h"
#include "frame/DialogStrings.h"
#include "frame/NumberEntry.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"

#include <cmath>

namespace frame {

namespace {

constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kYAxis = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);
constexpr size_t kTimeTitle = 0;
constexpr size_t kCoordinateTitle = 1;
// The settings keep the two blocks under other positions than the page's font list, so the legend
// and text-label fonts must be reached through these constants and not by SheetFont value.
constexpr size_t kLegendBlock = static_cast<size_t>(GraphFontKind::Second);
constexpr size_t kTextLabelBlock = static_cast<size_t>(GraphFontKind::First);

bool hasBorder(int kind)
{
    return kind == kLegendFont || kind == kTextLabelFont;
}

// Tick labels have no border, so it is set to 0; storeTickFont does not write one back.
GraphFontChoice tickFont(const AXISOPTIONS& axis)
{
    return {std::string(FixedTextView(axis.fontName)), axis.labelFontSize, 0};
}

GraphFontChoice blockFont(const GraphFontBlock& block)
{
    return {std::string(FixedTextView(block.faceName)), block.size, block.border};
}

void storeTickFont(AXISOPTIONS& axis, const GraphFontChoice& font)
{
    SetFixedText(axis.fontName, font.face);
    axis.labelFontSize = font.size;
}

void storeBlockFont(GraphFontBlock& block, const GraphFontChoice& font)
{
    SetFixedText(block.faceName, font.face);
    block.size = font.size;
    block.border = font.border;
}

// The fonts must be in place before SelectFont runs, because it ticks the boxes by comparing them.
void loadFonts(OptionsValues& values, const DefaultSettings& settings)
{
    values.fonts = FontsOf(settings);
    values.selectedFont = kXTickLabelFont;
    SelectFont(values, kXTickLabelFont);
}

} // namespace

GraphFontSet FontsOf(const DefaultSettings& settings)
{
    // The order must match SheetFont, whose values index the result everywhere else.
    return {tickFont(settings.axis[kXAxis]), tickFont(settings.axis[kYAxis]), blockFont(settings.fonts[kLegendBlock]),
            blockFont(settings.fonts[kTextLabelBlock])};
}

// The reverse of FontsOf: each font goes back to the place it was read from.
void StoreFonts(DefaultSettings& settings, const GraphFontSet& fonts)
{
    storeTickFont(settings.axis[kXAxis], fonts[kXTickLabelFont]);
    storeTickFont(settings.axis[kYAxis], fonts[kYTickLabelFont]);
    storeBlockFont(settings.fonts[kLegendBlock], fonts[kLegendFont]);
    storeBlockFont(settings.fonts[kTextLabelBlock], fonts[kTextLabelFont]);
}

OptionsValues LoadOptionsValues(const AppSettings& settings, SettingCopy copy)
{
    OptionsValues values;
    for (int page = 0; page < kOptionsPageCount; ++page)
        LoadPageValues(values, static_cast<OptionsPage>(page), settings, copy);
    // The loop above loads only the selected font for the fonts page. This call brings in all four
    // and resets the selection and boxes.
    loadFonts(values, settings.Settings(copy));
    return values;
}

void LoadPageValues(OptionsValues& values, OptionsPage page, const AppSettings& settings, SettingCopy copy)
{
    const DefaultSettings source = settings.Settings(copy);
    switch (page) {
    case kFontsPage: {
        const GraphFontSet fonts = FontsOf(source);
        const size_t selected = static_cast<size_t>(values.selectedFont);
        // The other three fonts keep what the user has edited, and the boxes are not touched.
        values.fonts[selected] = fonts[selected];
        break;
    }
    case kTimeMultiplierPage: values.timeMultiplier = source.timeMultiplier; break;
    case kXMultiplierPage: values.xMultiplier = source.axis[kXAxis].multiplier; break;
    case kAxisTitlePage:
        values.timeAxisTitle = std::string(FixedTextView(source.axisTitles[kTimeTitle]));
        values.coordinateAxisTitle = std::string(FixedTextView(source.axisTitles[kCoordinateTitle]));
        break;
    case kFormulasPage: values.calcOptions = source.calcOptions; break;
    case kCodeEditorPage: values.codeEditor = source.importOptions; break;
    case kImportPage: values.importHiding = source.curveIdOptions[2]; break;
    case kCurveIdPage:
        values.curveIdsInLegend = source.curveIdOptions[0] != 0;
        values.formulaIdsInTitles = source.curveIdOptions[1] != 0;
        break;
    case kNumberFormatPage:
        // Each stored format text is parsed into a choice. One that the page's lists cannot
        // express is dealt with at Apply, which keeps the project's format instead.
        for (size_t format = 0; format < 3; ++format)
            values.numberFormats[format] = ReadNumberFormat(FixedTextView(source.numberFormats[format]));
        break;
    case kOptionsPageCount: break;
    }
}

bool SameFont(const OptionsValues& values, int a, int b)
{
    const GraphFontChoice& first = values.fonts[static_cast<size_t>(a)];
    const GraphFontChoice& second = values.fonts[static_cast<size_t>(b)];
    if (!platform::EqualNoCase(first.face, second.face) || first.size != second.size)
        return false;
    // Borders count only when both kinds have one. A legend with border 1 and a text label with
    // border 0 differ even with equal face and size, while the same legend equals an X tick font
    // of that face and size.
    return !(hasBorder(a) && hasBorder(b)) || first.border == second.border;
}

void SelectFont(OptionsValues& values, int kind)
{
    values.selectedFont = kind;
    // Every box is set afresh, so ticks the user made for the earlier selection are lost. With
    // fonts 0 and 1 equal and the others different, selecting 0 gives true, true, false, false.
    for (int box = 0; box < 4; ++box)
        values.fontBoxes[static_cast<size_t>(box)] = box == kind || SameFont(values, box, kind);
}

bool SetFontBox(OptionsValues& values, int kind, bool ticked)
{
    // Unticking the selected kind is undone here and does not count as a change.
    if (kind == values.selectedFont) {
        values.fontBoxes[static_cast<size_t>(kind)] = true;
        return false;
    }
    values.fontBoxes[static_cast<size_t>(kind)] = ticked;
    // Unticking returns false, and so does ticking a font that already equals the selected one,
    // because copying would alter nothing.
    return ticked && !SameFont(values, kind, values.selectedFont);
}

GraphFontSet FontsToApply(const OptionsValues& values)
{
    GraphFontSet fonts = values.fonts;
    // Refers to the untouched input, so the copies made in the loop cannot affect the source.
    const GraphFontChoice& selected = values.fonts[static_cast<size_t>(values.selectedFont)];
    for (int kind = 0; kind < 4; ++kind) {
        if (!values.fontBoxes[static_cast<size_t>(kind)] || kind == values.selectedFont)
            continue;
        GraphFontChoice& font = fonts[static_cast<size_t>(kind)];
        font.face = selected.face;
        font.size = selected.size;
        // With the legend selected and all boxes ticked, the text labels take its face, size and
        // border, while the tick fonts take face and size. With a tick font selected, the legend
        // and text labels keep their own borders.
        if (hasBorder(kind) && hasBorder(values.selectedFont))
            font.border = selected.border;
    }
    return fonts;
}

int ReadMultiplierEdit(void* owner, NumberEditField& edit, bool timeMultiplier, double& value)
{
    RegisterDialogStrings();
    // The name is passed on so that a refusal can say which multiplier is wrong.
    const std::string name = platform::loadString(timeMultiplier ? ids::TimeMultiplierName : ids::XMultiplierName);
    return ReadNumberFromEdit(owner, &edit, value, name, 1, 0.0, "0", 0, 1e150, "1e150",
                              platform::languageStrings().get(), 1, 1, 1, 1, nullptr);
}

int32_t ShownImportThreshold(int32_t value)
{
    // The complement undoes the hide-all form: -6 shows as 5, and -1 shows as 0.
    return value < 0 ? ~value : value;
}

int32_t ImportThresholdHidingAll(int32_t value, bool hideAll)
{
    // Flips the value only if its sign does not yet match the choice, so repeating a choice is
    // harmless: 5 with hideAll becomes -6, stays -6 on a second call, and returns to 5 when
    // hideAll is off. The complement also covers 0, which becomes -1; plain negation would leave
    // it at 0.
    return (value < 0) == hideAll ? value : ~value;
}

int ReadImportThresholdEdit(void* owner, NumberEditField& edit, int32_t& value)
{
    double number = 0;
    const int code = ReadNumberFromEdit(owner, &edit, number, std::string(), 0, 0.0, "0", 0, 1e9, "1e9",
                                        platform::languageStrings().get(), 1, 1, 1, 1, nullptr);
    // The upper limit of 1e9 fits in int32_t, so the cast cannot overflow; 12.9 becomes 12. The
    // result is not negative, so a caller that wants all new curves hidden must pass it through
    // ImportThresholdHidingAll afterwards.
    if (code == 0)
        value = static_cast<int32_t>(std::trunc(number));
    return code;
}

} // namespace frame
