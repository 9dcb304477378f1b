#pragma once
// The working values of the options sheet's pages: loaded from one of the
// three copies of the settings, edited on the pages, applied by
// ApplyOptions. Also the rules of the fonts page's boxes.
#include "core/DefaultSettings.h"
#include "frame/NumberFormats.h"
#include "frame/OptionsGraphs.h"

#include <array>
#include <string>

class AppSettings;

namespace frame {

class NumberEditField;

// The pages in the order of the sheet.
enum OptionsPage : int {
    kFontsPage = 0,
    kTimeMultiplierPage,
    kXMultiplierPage,
    kAxisTitlePage,
    kFormulasPage,
    kCodeEditorPage,
    kImportPage,
    kCurveIdPage,
    kNumberFormatPage,
    kOptionsPageCount
};

struct OptionsValues {
    GraphFontSet fonts;
    int selectedFont = kXTickLabelFont;
    std::array<bool, 4> fontBoxes = {true, false, false, false};
    double timeMultiplier = 1.0;
    double xMultiplier = 1.0;
    std::string timeAxisTitle;
    std::string coordinateAxisTitle;
    CalcOptions calcOptions;
    PRGVIEWDATA codeEditor;
    int32_t importHiding = 0;
    bool curveIdsInLegend = false;
    bool formulaIdsInTitles = false;
    std::array<NumberFormatChoice, 3> numberFormats;
};

// The fonts of one copy of the settings, in the page's order.
GraphFontSet FontsOf(const DefaultSettings& settings);
// Writes the fonts into a copy: face and size of the tick labels into the
// X and Y axis blocks, the whole legend and text-label fonts.
void StoreFonts(DefaultSettings& settings, const GraphFontSet& fonts);

// All pages' values from one copy (the sheet opens with the project's); the
// selected font and its boxes as when the sheet opens.
OptionsValues LoadOptionsValues(const AppSettings& settings, SettingCopy copy);
// A page's source button ("Reset", "Restore current project settings",
// "Set to current Curvidor defaults"): the page's values from that copy; on
// the fonts page only the selected font.
void LoadPageValues(OptionsValues& values, OptionsPage page, const AppSettings& settings, SettingCopy copy);

// Equal fonts: the same face (ignoring case) and size, and between the
// legend and text labels the same border.
bool SameFont(const OptionsValues& values, int a, int b);
// Selecting a font kind ticks its own box and the boxes of the fonts equal to it.
void SelectFont(OptionsValues& values, int kind);
// The user ticks or unticks a font box. The selected kind's box stays ticked.
// Returns true when it counts as a change of the page's values: ticking a
// box whose font differs from the selected one.
bool SetFontBox(OptionsValues& values, int kind, bool ticked);
// What Apply writes: the selected font's face and size, and between the
// legend and text labels its border, in every font whose box is ticked.
GraphFontSet FontsToApply(const OptionsValues& values);

// Reads a multiplier page's edit: greater than 0, at most 1e150, refusals
// reported in the program's words ("Time multiplier must be greater than
// 0."). Returns ReadNumberFromEdit's code; `value` changes only on success.
int ReadMultiplierEdit(void* owner, NumberEditField& edit, bool timeMultiplier, double& value);

// The data import page's threshold for hiding new curves: v >= 0 hides them
// once v curves are plotted; a negative v ("Hide all new curves") hides them
// all and keeps ~v as the number the edit shows.
int32_t ShownImportThreshold(int32_t value);
// The threshold with "Hide all new curves" chosen or not.
int32_t ImportThresholdHidingAll(int32_t value, bool hideAll);
// Reads the threshold's edit: a number from 0 to 1e9, cut to a whole one.
// Returns ReadNumberFromEdit's code; `value` changes only on success.
int ReadImportThresholdEdit(void* owner, NumberEditField& edit, int32_t& value);

} // namespace frame
