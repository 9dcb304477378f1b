/*
 * Steps through the command line in pairs of option and value, with --keep alone taking no value,
 * and stops at the first option that fails.
 */
#include "tools/walk/common/WalkOptions.h"

#include <cstdio>
#include <cstdlib>

std::optional<WalkOptions> ParseWalkOptions(int argc, char* argv[], const char* walk, const char* usage,
                                            const std::function<bool(const std::string&, const char*)>& own)
{
    WalkOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--keep") {
            options.keepSandbox = true;
            continue;
        }
        if (!value) {
        } else if (option == "--seed") {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (option == "--actions") {
            options.actions = std::atoi(value);
        } else if (option == "--log") {
            options.logPath = value;
        } else if (own && own(option, value)) {
        } else {
            // A null value stands for both failures, a missing value and an option nobody took, so
            // the one check below reports either.
            value = nullptr;
        }
        if (!value) {
            std::fprintf(stderr, "%s: %s \"%s\"\n%s", walk, option == "--help" ? "" : "unknown option or missing value",
                         argv[i], usage);
            return std::nullopt;
        }
        // Steps over the value just used; the loop's own ++i then reaches the next option.
        ++i;
    }
    return options;
}
