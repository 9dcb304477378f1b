#pragma once
#include <string>
#include <vector>

// The program's command line: an optional project file to open, the option
// that ends the program as soon as start-up is complete (used by the start-up
// tests and scripts that check an installation), and the option that keeps
// this program apart from the one already running (no project is handed to
// it, and none is received from later starts).
struct CCommandLineInfo {
    std::string fileName; // empty: the framework's New (an empty graph)
    bool exitAfterStartup = false;
    bool newInstance = false;
    std::vector<std::string> unknownOptions;

    bool namesFile() const { return !fileName.empty(); }
};

// Arguments after the program name; "--" ends the options.
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);
