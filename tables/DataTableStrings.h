#pragma once
#include <cstdint>

namespace tables {

// Identifiers of the data table window's texts.
namespace tableString {
constexpr uint32_t CanNotBeLess = 2006;
constexpr uint32_t CanNotBeGreater = 2010;
constexpr uint32_t IllegalValue = 2559;
constexpr uint32_t PreviousRestored = 2560;
constexpr uint32_t TitlePrefix = 2593;
constexpr uint32_t TitleSuffix = 2594;
constexpr uint32_t CellAt = 2595;
constexpr uint32_t ANumber = 2596;
constexpr uint32_t ShowAllData = 2629;
constexpr uint32_t ShowPlottedData = 2630;
constexpr uint32_t ActivateGraph = 2632;
constexpr uint32_t FreeCurves = 2633;
constexpr uint32_t XDatasets = 2634;
constexpr uint32_t CreateFreeCurves = 2637;
constexpr uint32_t FitTable = 2638;
constexpr uint32_t Formulas = 2639;
constexpr uint32_t Copy = 2501;
constexpr uint32_t Paste = 2641;
constexpr uint32_t SelectAll = 2642;
constexpr uint32_t CreateLinkedFreeCurves = 2874;
constexpr uint32_t SelectFt = 2321;
constexpr uint32_t SelectFxConstT = 2322;
constexpr uint32_t SelectFxtConst = 2323;
constexpr uint32_t CreateFormula = 2324;
constexpr uint32_t AxisLimits = 2326;
constexpr uint32_t RescaleBoth = 2332;
} // namespace tableString

// Registers the English texts that only the data tables use. Safe to call
// more than once.
void RegisterDataTableStrings();

} // namespace tables
