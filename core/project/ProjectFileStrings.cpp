#include "core/project/ProjectFileStrings.h"

#include <array>

#include "platform/StringTable.h"

void RegisterProjectFileStrings()
{
    static constexpr std::array<platform::StringEntry, 8> entries = {{
        {projectString::CannotOpen, "File \"%s\" could not be opened for reading."},
        {projectString::Empty, "File \"%s\" is empty."},
        {projectString::Newer,
         "File \"%s\" was created with a newer version of Curvidor (v. %d.%02d.%d.%d). Current "
         "Curvidor version number is %d.%02d.%d.%d. This file can not be opened."},
        {projectString::Different,
         "File \"%s\" was created with a different version of Curvidor (v. %d.%02d.%d.%d). Current Curvidor version "
         "number is %d.%02d.%d.%d. Errors are possible when opening this file. Open it anyway?"},
        {projectString::Foreign, "File \"%s\" was created with a different program."},
        {projectString::IncorrectFormat, "File \"%s\" has incorrect format. This file can not be opened."},
        {projectString::Unwritable,
         "The project could not be saved to file \"%s\": its data do not fit the file format."},
        {projectString::WriteFailed, "File \"%s\" could not be written."},
    }};
    platform::addBuiltInStrings(entries);
}
