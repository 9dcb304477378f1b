/*
 * Splits a program path at its last slash and the file name at its last dot: "/opt/app/tool.bin"
 * gives "/opt/app/" and "tool".
 */
#include "platform/ProgramLocation.h"

namespace platform {

ProgramLocation ProgramLocation::FromProgramPath(std::string_view programPath, std::string applicationName)
{
    ProgramLocation location;
    location.path = std::string(programPath);
    size_t slash = programPath.rfind('/');
    std::string_view file = programPath;
    if (slash != std::string_view::npos) {
        location.folder = std::string(programPath.substr(0, slash + 1));
        file = programPath.substr(slash + 1);
    }
    size_t dot = file.rfind('.');
    // A dot in first place starts a hidden name, not an extension, so ".tool" stays whole.
    location.fileName = std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
    location.applicationName = std::move(applicationName);
    return location;
}

} // namespace platform
