/*
 * Gives each fitting message the number under which RegisterFitStrings stores its text and by
 * which other code can load it, so no two constants may share a value.
 */
#pragma once
#include <cstdint>

// Identifiers of the fitting's texts.
namespace fitString {
constexpr uint32_t ParametersUndefined = 2042;
constexpr uint32_t ParametersOutsideBounds = 2043;
constexpr uint32_t NotNormalizedAtLowerBound = 2044;
constexpr uint32_t NotNormalizedAtUpperBound = 2045;
constexpr uint32_t NotNormalizedZero = 2046;
constexpr uint32_t StopFitting = 2047;
constexpr uint32_t SingularInIteration = 2048;
constexpr uint32_t SingularAtErrors = 2049;
constexpr uint32_t StopComputingErrors = 2050;
constexpr uint32_t StopComputingFinalCurves = 2051;
constexpr uint32_t FormulaErrors = 2133;
constexpr uint32_t CloseEditorQuestion = 2240;
constexpr uint32_t StartFitting = 2241;
constexpr uint32_t ModelParametersWithoutModel = 2252;
constexpr uint32_t NoFittedPoints = 2253;
constexpr uint32_t TooFewPoints = 2254;
constexpr uint32_t NothingToFit = 2255;
constexpr uint32_t GlobalsWithoutFormulas = 2256;
constexpr uint32_t MinimumReached = 2257;
constexpr uint32_t Interrupted = 2258;
constexpr uint32_t FloatingPointFailure = 2259;
constexpr uint32_t IncompleteModelRun = 2260;
// The eight stage texts cover the combinations of one or many iterations of each method. One
// Levenberg-Marquardt and three simplex iterations call for OneLmManySimplex with the count 3; a
// method without iterations has its own texts, as ManyLm for 4 and 0.
constexpr uint32_t OneSimplex = 2261;
constexpr uint32_t ManySimplex = 2262;
constexpr uint32_t OneLm = 2263;
constexpr uint32_t OneLmOneSimplex = 2264;
constexpr uint32_t OneLmManySimplex = 2265;
constexpr uint32_t ManyLm = 2266;
constexpr uint32_t ManyLmOneSimplex = 2267;
constexpr uint32_t ManyLmManySimplex = 2268;
constexpr uint32_t FormulaParametersWithoutFormulas = 2536;
constexpr uint32_t LocalsOfUnusedFormulas = 2577;
// The numbers are neither contiguous nor in order from here on, so a new one must be compared with
// the whole list.
constexpr uint32_t WeightingFormulaErrors = 2895;
constexpr uint32_t ModelRunFellShort = 2892;
constexpr uint32_t ModelRunStoredNothing = 2893;
constexpr uint32_t ErrorFactorNotPositive = 2896;
} // namespace fitString

// Registers the fitting's English texts with the built-in string table.
// Repeating it is harmless.
void RegisterFitStrings();
