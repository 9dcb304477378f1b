#include "graph/GraphStrings.h"

#include "platform/StringTable.h"

#include <array>

void RegisterGraphStrings()
{
    static constexpr std::array<platform::StringEntry, 7> entries = {{
        {graphString::DeleteGraphQuestion, "Do you want to delete \"%s\"?"},
        {graphString::DeleteGraphCaption, "Delete a graph window"},
        {graphString::DataTableTitleStart, "Data - "},
        {graphString::DataTableTitleEnd, ""},
        {graphString::TimeMarkerOnlyInTimeGraphs, "The current time marker can only be shown in time graphs."},
        {graphString::ShowTimeMarker, "Show current time marker"},
        {graphString::HideTimeMarker, "Hide current time marker"},
    }};
    platform::addBuiltInStrings(entries);
}
