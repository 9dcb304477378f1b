#pragma once
#include <cstdint>

// Identifiers of the texts of a graph's lines and of the new function's name.
namespace lineString {
constexpr uint32_t VerticalInMargin = 2316;
constexpr uint32_t HorizontalInMargin = 2317;
constexpr uint32_t CurveToLineDone = 2530;
constexpr uint32_t DeleteLineQuestion = 2531;
constexpr uint32_t NotSorted = 2534;
constexpr uint32_t CanNotBeEmpty = 2238; // "%s can not be empty."
constexpr uint32_t FunctionName = 2549;  // "Function name "
} // namespace lineString

// Registers the English texts. Repeating it is harmless.
void RegisterLineStrings();
