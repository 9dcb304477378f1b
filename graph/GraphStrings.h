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
} // namespace graphString

// Registers the English texts of the graph windows with the module's string
// table. Repeating it is harmless.
void RegisterGraphStrings();
