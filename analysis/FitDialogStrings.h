/*
 * Names the texts of the fitting dialogs by number, so that dialog code can refer to a text
 * without carrying its wording. The constants hold no text themselves: a number only selects an
 * entry, which has to be registered before it is first looked up, and the function at the end is
 * there for that. Plain numbers stay below 65536, while the four range labels pack two numbers
 * into one value. The function stands outside the namespace and is called without its prefix.
 */
#pragma once
#include <cstdint>

// Identifiers of the texts of the fitting dialogs: the fitting dialog, its
// options, the selection dialogs, the fitted dataset options and the report.
namespace fitDialogString {
// Fitted dataset options.
constexpr uint32_t DatasetOptionsCaption = 2024;
constexpr uint32_t DatasetOptionsReadOnlyCaption = 2025;
constexpr uint32_t RangeIsTAxisRange = 2026;
constexpr uint32_t RangeIsXAxisRange = 2027;
// Only the first number of this block has a name. Nine texts from 2028 end at 2028 + 8 = 2036, so
// one of them is reached by adding an offset of 0 to 8. A new constant must not take a number from
// 2029 to 2036, which are in use although no name shows it.
constexpr uint32_t ScopeFtFunction = 2028; // 2028 .. 2036: three scopes of each kind
constexpr uint32_t ZeroE = 2037;
constexpr uint32_t ZeroF = 2038;
constexpr uint32_t ZeroEAndF = 2039;
// The numbering has gaps, as here from 2039 to 2041, so a number cannot be found by counting on
// from its neighbour.
constexpr uint32_t TMinAboveTMax = 2041;
constexpr uint32_t DeleteModelDataCaption = 2053;
// The fitting dialog.
constexpr uint32_t CurrentParameter = 2242;
constexpr uint32_t CurrentGlobal = 2243;
constexpr uint32_t CurrentLocal = 2244;
constexpr uint32_t CurrentModel = 2245;
constexpr uint32_t CurrentValueName = 2246;
constexpr uint32_t LowerBoundName = 2247;
constexpr uint32_t UpperBoundName = 2248;
constexpr uint32_t InitialValueName = 2249;
constexpr uint32_t RestoreInitialQuestion = 2250;
constexpr uint32_t ReplaceInitialQuestion = 2251;
constexpr uint32_t RefusedWhileFitting = 2269;
constexpr uint32_t OptionsReadOnly = 2270;
// Function selection.
constexpr uint32_t EditFormulaItem = 2276;
constexpr uint32_t FormulasCaption = 2277;
constexpr uint32_t FormulaNeedsGraph = 2278;
constexpr uint32_t ModelFunctionNeedsGraph = 2280;
constexpr uint32_t ModelFtList = 2282;
constexpr uint32_t ModelFxList = 2283;
constexpr uint32_t CurveFormatItem = 2337;
constexpr uint32_t CopyCurveItem = 2339;
constexpr uint32_t DeleteCurveItem = 2341;
// The report.
constexpr uint32_t ReportTitle = 2496;
constexpr uint32_t ReportIterations = 2497;
constexpr uint32_t ReportSse = 2498;
constexpr uint32_t ReportSsePerDf = 2499;
constexpr uint32_t GlobalKind = 2537;
constexpr uint32_t LocalKind = 2538;
constexpr uint32_t ModelKind = 2539;
constexpr uint32_t ReportPoints = 2540;
constexpr uint32_t ReportParameters = 2541;
constexpr uint32_t ReportDegrees = 2542;
constexpr uint32_t ReportChi2 = 2543;
constexpr uint32_t ReportReducedChi2 = 2544;
constexpr uint32_t ReportChi2P = 2545;
constexpr uint32_t ErrorsAreSdRefused = 2546;
constexpr uint32_t DivideBySdRefused = 2547;
constexpr uint32_t ModelParameterQuestion = 2551;
constexpr uint32_t IllegalParameter = 2558;
constexpr uint32_t IllegalAssigned = 2559;
constexpr uint32_t IllegalRestored = 2560;
// Grid headers.
constexpr uint32_t ParameterName = 2561;
constexpr uint32_t ParameterKind = 2562;
constexpr uint32_t ParameterValue = 2563;
constexpr uint32_t ParameterVary = 2564;
constexpr uint32_t ParameterUncertainty = 2565;
constexpr uint32_t ParameterNumber = 2566;
constexpr uint32_t RemoveButton = 2567;
constexpr uint32_t RemoveRowButton = 2568;
constexpr uint32_t FunctionGraph = 2569;
constexpr uint32_t FunctionName = 2570;
constexpr uint32_t DatasetTMin = 2571;
constexpr uint32_t DatasetTMax = 2572;
constexpr uint32_t DatasetXMin = 2573;
constexpr uint32_t DatasetXMax = 2574;
constexpr uint32_t UseColumn = 2575;
constexpr uint32_t NumberColumn = 2576;
constexpr uint32_t FittingRangeGroup = 2580;
constexpr uint32_t SelectAll = 2581;
constexpr uint32_t DeselectAll = 2582;
constexpr uint32_t DatasetOptionsItem = 2584;
constexpr uint32_t RemoveFormulaItem = 2585;
constexpr uint32_t RemoveModelFunctionItem = 2586;
constexpr uint32_t RemoveParameterItem = 2587;
constexpr uint32_t RemoveDatasetItem = 2588;
constexpr uint32_t CopyFormulaItem = 2589;
constexpr uint32_t DatasetName = 2592;
constexpr uint32_t DeleteAllFormulasQuestion = 2694;
constexpr uint32_t DeleteAllModelFunctionsQuestion = 2696;
constexpr uint32_t ReportParameterHeader = 2800;
constexpr uint32_t ReportValueHeader = 2801;
constexpr uint32_t DeleteFormulasQuestion = 2858;
constexpr uint32_t DatasetsLabel = 2864;
constexpr uint32_t DatasetsLabelNumbered = 2865;
constexpr uint32_t FreeCurveList = 2871;
constexpr uint32_t FormulaList = 2872;
constexpr uint32_t WeightingCaption = 2873;
constexpr uint32_t ReportRmsError = 2891;
// The range labels of the fitted dataset options (dialog 4228).
constexpr uint32_t RangeStartT = 4228u << 16 | 1001; // "tMin ="
constexpr uint32_t RangeEndT = 4228u << 16 | 1002;   // "tMax ="
constexpr uint32_t RangeStartX = 4228u << 16 | 1003; // "xMin ="
constexpr uint32_t RangeEndX = 4228u << 16 | 1004;   // "xMax ="
} // namespace fitDialogString

// Registers the English texts of the fitting dialogs with the built-in
// string table, with the fitting's own texts. Repeating it is harmless.
void RegisterFitDialogStrings();
