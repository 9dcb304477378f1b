#pragma once
#include <cstdint>

namespace frame {

// Identifiers of the texts of the shared dialogs, the information window and
// the options sheet.
namespace ids {
constexpr uint32_t ResetWindowDimensions = 2863;
constexpr uint32_t LineTooLong = 2411;        // "A line can not be longer than %d characters."
constexpr uint32_t TextEditorOptions = 2837;  // "Text editor options (font size %d pt)...", a frame string
constexpr uint32_t ExponentAlways = 2898;     // "Always"
constexpr uint32_t ExponentWhenNeeded = 2899; // "When < 1e-4  or  >= 1e%d"
constexpr uint32_t TimeMultiplierName = 2359; // "Time multiplier"
constexpr uint32_t XMultiplierName = 2360;    // "X axis multiplier"
constexpr uint32_t YMultiplierName = 2361;    // "Y axis multiplier"
constexpr uint32_t SliderLowerName = 2362;    // "Slider lower limit"
constexpr uint32_t SliderUpperName = 2363;    // "Slider upper limit"
constexpr uint32_t SliderUpperBound = 2364;   // "slider upper limit", as a bound
constexpr uint32_t CurrentTimeName = 2352;    // "Current time"
constexpr uint32_t AxisMultiplierTooLarge = 2556;
constexpr uint32_t SliderLimitsTooLarge = 2640;
constexpr uint32_t CurrentTimeTooLarge = 2644;
constexpr uint32_t AxisLimitsOfMultiplier = 2643;
constexpr uint32_t CurrentTimeOfMultiplier = 2645;
constexpr uint32_t AnimationTimeName = 2469;     // "Current slider animation time"
constexpr uint32_t ShortestAnimationName = 2470; // "Minimum slider animation time"
constexpr uint32_t LongestAnimationName = 2471;  // "Maximum slider animation time"
constexpr uint32_t UpdateIntervalName = 2472;    // "Slider position update interval"
constexpr uint32_t ShortestAnimationBound = 2473;
constexpr uint32_t LongestAnimationBound = 2474;
constexpr uint32_t TimeIncrementName = 2516; // "Increment of current time"
constexpr uint32_t GraphCaption = 2834;      // "Graph No. %d (\"%s\")"
constexpr uint32_t TimeMultiplierNotApplied = 2835;
constexpr uint32_t XMultiplierNotApplied = 2836;
constexpr uint32_t ButtonCancel2 = 2019;  // "Cancel" of the options sheet
constexpr uint32_t ButtonApply = 2020;    // "Apply"
constexpr uint32_t XTickLabelFont = 2827; // the fonts page's kinds, 2827 to 2830
} // namespace ids

// Registers their English texts with the module's string table; safe to call
// more than once.
void RegisterDialogStrings();

} // namespace frame
