#pragma once
// The command line both walks take: --seed, --actions, --log and --keep,
// and the options of one walk's own, each with a value.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct WalkOptions {
    uint64_t seed = 1;
    int actions = 300;
    std::string logPath;
    bool keepSandbox = false;
};

// Reads the options; any other, with the value after it, goes to `own`,
// which returns false for one it does not take or a value it refuses. On an
// option nobody takes, or a value missing, prints it and `usage` to standard
// error (after `walk`, the program's name) and returns nothing.
std::optional<WalkOptions> ParseWalkOptions(int argc, char* argv[], const char* walk, const char* usage,
                                            const std::function<bool(const std::string&, const char*)>& own = {});
