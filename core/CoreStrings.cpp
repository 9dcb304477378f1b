/*
 * Pairs the identifiers of CoreStrings.h with their English texts in one constant table and hands
 * it to the platform's built-in string table.
 */
#include "core/CoreStrings.h"

#include <array>

#include "platform/StringTable.h"

void RegisterCoreStrings()
{
    // The array size must follow the number of entries: an eleventh text does not compile with 10,
    // and a removed one leaves an empty entry at the end.
    static constexpr std::array<platform::StringEntry, 10> entries = {{
        {coreString::GraphDocumentTemplate,
         "\nGraph\nGraph\nData (*.kpf)\n.KPF\nCurvidorprojectFile\nCurvidor Project File"},
        {coreString::BuildDateLabel, "Build date:"},
        {coreString::ModelLabel, "Model:"},
        {coreString::AboutCaption, "About Curvidor"},
        {coreString::ModelVersionLabel, "Model function file version number and build date:"},
        {coreString::EditorVersionLabel, "Model parameter editor version No. and build date:"},
        {coreString::CopyingError, "Copying error. Data has not been copied."},
        {coreString::CopyingErrorFragmentation,
         "Copying error (probably due to insufficient memory or data fragmentation). Data has not been copied."},
        {coreString::OkButton, "OK"},
        {coreString::ApplicationName, "Curvidor"},
    }};
    platform::addBuiltInStrings(entries);
}
