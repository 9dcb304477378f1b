#pragma once
#include <string>
#include <string_view>

namespace platform {

// The program file split into the parts the settings and language files are
// named from.
struct ProgramLocation {
    std::string path;            // full path of the program file
    std::string folder;          // program folder, with its trailing '/'
    std::string fileName;        // program file name without extension
    std::string applicationName; // "Curvidor"

    // From the full path of the program file.
    static ProgramLocation FromProgramPath(std::string_view programPath, std::string applicationName);
};

} // namespace platform
