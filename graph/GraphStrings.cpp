#include "graph/GraphStrings.h"

#include "platform/StringTable.h"

#include <array>

void RegisterGraphStrings()
{
    static constexpr std::array<platform::StringEntry, 4> entries = {{
        {graphString::DeleteGraphQuestion, "Do you want to delete \"%s\"?"},
        {graphString::DeleteGraphCaption, "Delete a graph window"},
        {graphString::DataTableTitleStart, "Data - "},
        {graphString::DataTableTitleEnd, ""},
    }};
    platform::addBuiltInStrings(entries);
}
