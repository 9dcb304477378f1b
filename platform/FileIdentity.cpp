/*
 * Takes a file's identity from a single stat call, so its values describe the same file.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path)
{
    struct stat status = {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = static_cast<uint64_t>(status.st_dev);
    identity.inode = static_cast<uint64_t>(status.st_ino);
    // Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
    identity.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

} // namespace platform
