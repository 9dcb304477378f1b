#pragma once
#include <cstdint>

// Identifiers of the graph windows' texts.
namespace graphString {
constexpr uint32_t DeleteGraphQuestion = 2022; // "Do you want to delete \"%s\"?"
constexpr uint32_t DeleteGraphCaption = 2023;
constexpr uint32_t DataTableTitleStart = 2593; // "Data - ", then the graph's "%d: %s"
constexpr uint32_t DataTableTitleEnd = 2594;   // empty in English
constexpr uint32_t TimeMarkerOnlyInTimeGraphs = 2318;
constexpr uint32_t ShowTimeMarker = 2319;            // "Show current time marker"
constexpr uint32_t HideTimeMarker = 2327;            // "Hide current time marker"
constexpr uint32_t SelectTimeFunctions = 2321;       // "Select f(t) functions..."
constexpr uint32_t SelectCoordinateFunctions = 2323; // "Select f(x,t=const) functions..."
constexpr uint32_t MaximumPoints = 2077;             // "Maximum number of points"
constexpr uint32_t GraphTitleCaption = 2897;         // "Title of graph No. %d"
constexpr uint32_t LinkedFormulasCaption = 2624;     // "Formulas linked to the current formula"
constexpr uint32_t FixedXOnlyInTimeGraphs = 2351;
constexpr uint32_t TimeFunctionsCaption = 2353;       // "Model f(t) functions"
constexpr uint32_t FixedTimeFunctionsCaption = 2354;  // "Model f(x,t=const) functions"
constexpr uint32_t ChangeXValue = 2355;               // "Change X value..."
constexpr uint32_t CoordinateFunctionsCaption = 2356; // "Model f(x,t) functions"
constexpr uint32_t XBelowLayer = 2357;
constexpr uint32_t XAboveLayer = 2358;
constexpr uint32_t DeleteCurveItem = 2341; // "Delete curve"
constexpr uint32_t DeleteAllFixedXQuestion = 2693;
// The label of a straight line's value in its options dialog (dialog 4202).
constexpr uint32_t LineValueX = 4202u << 16 | 1001; // "X = "
constexpr uint32_t LineValueY = 4202u << 16 | 1002; // "Y = "
constexpr uint32_t LineValueT = 4202u << 16 | 1003; // "t = "
// Captions of the function list (dialog 4209).
constexpr uint32_t FreeCurveListCaption = 4209u << 16 | 1001;    // "Free curves of the current graph"
constexpr uint32_t TimeFunctionListCaption = 4209u << 16 | 1002; // "Model f(t) functions"
} // namespace graphString

// Registers the English texts of the graph windows with the module's string
// table. Repeating it is harmless.
void RegisterGraphStrings();
