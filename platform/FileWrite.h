#pragma once
// Writing to a file descriptor until the system took everything.
#include <cstddef>
#include <span>

namespace platform {

struct WritePiece {
    const void* data = nullptr;
    size_t count = 0;
};

// Writes the pieces in their order, many in one system call, again after an
// interruption or a short write. Returns 0, or the system's error number of
// the failure (ENOSPC when the system takes nothing).
int WriteFully(int fd, std::span<const WritePiece> pieces);

} // namespace platform
