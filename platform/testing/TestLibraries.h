#pragma once
// Where the libraries built for the tests lie: a folder of their own below
// the program folder, so the bundled model stands alone beside the program.
#include "platform/SystemInfo.h"

#include <string>

inline std::string testLibraryFolder()
{
    return platform::programFolder() + "/test-libraries";
}

// The test library `name` (without "lib" and ".so").
inline std::string testLibraryFile(const std::string& name)
{
    return testLibraryFolder() + "/lib" + name + ".so";
}
