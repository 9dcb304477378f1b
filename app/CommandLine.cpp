/*
 * Sorts the arguments in one pass into known options, unknown options and a file name, of which
 * the first non-empty one is kept.
 */
#include "app/CommandLine.h"

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments)
{
    CCommandLineInfo info;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "--exit-after-startup") {
            info.exitAfterStartup = true;
        } else if (options && argument == "--new-instance") {
            info.newInstance = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            // A lone "-" fails the length test and is taken as a file name.
            info.unknownOptions.push_back(argument);
        } else if (info.fileName.empty()) {
            info.fileName = argument;
        }
    }
    return info;
}
