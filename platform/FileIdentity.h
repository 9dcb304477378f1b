#pragma once
// Which file a path names at a moment: its device, its inode and its last
// modification. A file replaced under the same path (a library rebuilt)
// differs in at least one of them.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (links followed); nothing when there is none.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

} // namespace platform
