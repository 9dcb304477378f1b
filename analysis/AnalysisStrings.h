/*
 * Gives each text of the analysis and the smoothing a fixed number, by which code asks for it
 * without holding the wording. The texts themselves are in the table of RegisterAnalysisStrings.
 * The numbers have gaps and are not in order throughout, so a new one must be checked against the
 * whole list.
 */
#pragma once
#include <cstdint>

// Identifiers of the texts of the elementary analysis, its reports and the
// smoothing.
namespace analysisString {
// The analysis types and the range labels.
constexpr uint32_t LinearFitting = 2056;
constexpr uint32_t Integration = 2057;
constexpr uint32_t StatisticalAnalysis = 2058;
// The t and x variants say the same for the two kinds of axis; change them together.
constexpr uint32_t RangeIsTAxis = 2059;
constexpr uint32_t RangeIsXAxis = 2060;
constexpr uint32_t FirstPointNumber = 2061;
constexpr uint32_t LastPointNumber = 2062;
// Linear fit.
constexpr uint32_t LogFitTooFewValues = 2063;
// The FitType texts name the fitted equation, and the FitCurve texts end in a colon and a blank
// because a curve name follows.
constexpr uint32_t FitTypePlain = 2064;
constexpr uint32_t FitCurvePlain = 2065;
constexpr uint32_t FitTypePositive = 2066;
constexpr uint32_t FitCurvePositive = 2067;
constexpr uint32_t FitTypeNegative = 2068;
constexpr uint32_t FitCurveNegative = 2069;
constexpr uint32_t ReportHeader = 2070;
constexpr uint32_t OnlyPositiveValues = 2071;
constexpr uint32_t OnlyNegativeValues = 2072;
constexpr uint32_t XMultiplierLine = 2073;
constexpr uint32_t YMultiplierLine = 2074;
// Takes seven arguments: index and X of the first point, the same for the last, the point count,
// the analysis type and an addition to the results heading.
constexpr uint32_t FitRangeLines = 2075;
constexpr uint32_t FitTableHeader = 2076;
// Integration.
constexpr uint32_t LinearIntegralBody = 2078;
constexpr uint32_t ExponentialNotComputable = 2079;
constexpr uint32_t ExponentialRangeLine = 2081;
constexpr uint32_t CountLabelPositive = 2082;
constexpr uint32_t CountLabelNegative = 2083;
constexpr uint32_t ValueLabelPositive = 2084;
constexpr uint32_t ValueLabelNegative = 2085;
constexpr uint32_t ExponentialPointCount = 2086;
constexpr uint32_t ExponentialType = 2087;
constexpr uint32_t ExponentialValue = 2088;
constexpr uint32_t GroupCountFirst = 2089;
// Differs from GroupCountFirst only by the blank line that closes the pair.
constexpr uint32_t GroupCountSecond = 2090;
constexpr uint32_t GroupValue = 2092;
constexpr uint32_t ExponentialTypeOneGroup = 2094;
// Like GroupValue, takes the label twice: label, integral, label, average.
constexpr uint32_t OneGroupValue = 2095;
// Statistics.
constexpr uint32_t StatisticsRangeLines = 2097;
constexpr uint32_t YStatisticsTitle = 2098;
constexpr uint32_t YStatisticsValues = 2099;
constexpr uint32_t YIntervalsTitle = 2100;
constexpr uint32_t YIntervalsHeader1 = 2101;
constexpr uint32_t YIntervalsHeader2 = 2102;
constexpr uint32_t XStatisticsTitle = 2103;
constexpr uint32_t XStatisticsValues = 2104;
constexpr uint32_t XIntervalsTitle = 2105;
constexpr uint32_t XIntervalsHeader1 = 2106;
constexpr uint32_t XIntervalsHeader2 = 2107;
// Range checks.
constexpr uint32_t XMaxNotAboveXMin = 2108;
// Also shown by the fit itself for any refusal other than too few values of the same sign.
constexpr uint32_t FitRangeTooShort = 2109;
constexpr uint32_t IntegrationOutsideCurve = 2110;
constexpr uint32_t XMaxBelowXMin = 2111;
constexpr uint32_t StatisticsRangeTooShort = 2112;
// Smoothing.
constexpr uint32_t SmoothRangeIsTAxis = 2482;
constexpr uint32_t SmoothRangeIsXAxis = 2483;
constexpr uint32_t MaxInflectionInterval = 2484;
constexpr uint32_t ExponentialFactor = 2485;
constexpr uint32_t SmoothingMargin = 2486;
constexpr uint32_t AdaptiveParameter = 2487;
constexpr uint32_t MinimumYValue = 2488;
constexpr uint32_t MarginCoversRange = 2489;
constexpr uint32_t SmoothingRangeTooShort = 2490;
constexpr uint32_t ThreePointSmoothing = 2492;
constexpr uint32_t ExponentialSmoothing = 2493;
constexpr uint32_t AdaptiveSmoothing = 2494;
constexpr uint32_t SmoothingInProgress = 2495;
// The report frame's graph and curve lines.
constexpr uint32_t GraphAndCurveLines = 2799;
constexpr uint32_t OutOfMemory = 2816;
// Adaptive integration of a formula.
constexpr uint32_t ErrorCode1 = 2802;
// Codes 1 to 6 have consecutive numbers, 2802 to 2807; the memory and floating-point texts stand
// apart.
constexpr uint32_t ErrorCode2 = 2803;
constexpr uint32_t ErrorCode3 = 2804;
constexpr uint32_t ErrorCode4 = 2805;
constexpr uint32_t ErrorCode5 = 2806;
constexpr uint32_t ErrorCode6 = 2807;
constexpr uint32_t ErrorNoMemory = 2814;
constexpr uint32_t ErrorFloatingPoint = 2818;
constexpr uint32_t FormulaHasErrors = 2819;
constexpr uint32_t AdaptiveIntegralBody = 2820;
constexpr uint32_t IntegralNotComputed = 2821;
constexpr uint32_t FormulaNeedsTwoPoints = 2822;
// The tMax texts are the time axis counterparts of XMaxNotAboveXMin and XMaxBelowXMin.
constexpr uint32_t TMaxNotAboveTMin = 2823;
constexpr uint32_t TMaxBelowTMin = 2824;
} // namespace analysisString

// Registers the English texts of the analysis and the smoothing with the
// built-in string table. Repeating it is harmless.
void RegisterAnalysisStrings();
