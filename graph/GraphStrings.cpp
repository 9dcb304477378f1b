#include "graph/GraphStrings.h"

#include "platform/StringTable.h"

#include <array>

void RegisterGraphStrings()
{
    static constexpr std::array<platform::StringEntry, 9> entries = {{
        {graphString::DeleteGraphQuestion, "Do you want to delete \"%s\"?"},
        {graphString::DeleteGraphCaption, "Delete a graph window"},
        {graphString::DataTableTitleStart, "Data - "},
        {graphString::DataTableTitleEnd, ""},
        {graphString::TimeMarkerOnlyInTimeGraphs, "The current time marker can only be shown in time graphs."},
        {graphString::ShowTimeMarker, "Show current time marker"},
        {graphString::HideTimeMarker, "Hide current time marker"},
        {graphString::SelectTimeFunctions, "Select f(t) functions..."},
        {graphString::SelectCoordinateFunctions, "Select f(x,t=const) functions..."},
    }};
    platform::addBuiltInStrings(entries);
}
