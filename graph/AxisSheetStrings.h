#pragma once
#include <cstdint>

// Identifiers of the texts of the sheet "Margins and axis options".
namespace axisString {
constexpr uint32_t SheetCaption = 2350;      // "Margins and axis options"
constexpr uint32_t MinimumValue = 2014;      // "Minimum value"
constexpr uint32_t MaximumValue = 2015;      // "Maximum value"
constexpr uint32_t Multiplier = 2016;        // "Multiplier"
constexpr uint32_t BadTickFormat = 2017;     // "Incorrect specification of tick label format. ..."
constexpr uint32_t MaximumValueBound = 2018; // "maximum value"
constexpr uint32_t LeftMargin = 2475;        // 2475 to 2478: left, right, top, bottom margin
constexpr uint32_t RightMarginBound = 2479;  // "the difference 100 % - right margin"
constexpr uint32_t BottomMarginBound = 2480; // "the difference 100 % - bottom margin"
} // namespace axisString

// Registers their English texts with the module's string table; safe to call
// more than once.
void RegisterAxisSheetStrings();
