#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Whether `path` names a regular file (links followed).
bool FileExists(const std::string& path);
// The size of a regular file, or -1 when there is none.
int64_t FileSize(const std::string& path);
// Whether `path` names a folder (links followed) that this user may create
// files in.
bool WritableFolder(const std::string& path);

} // namespace platform
