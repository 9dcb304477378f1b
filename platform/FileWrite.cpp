#include "platform/FileWrite.h"

#include <cerrno>
#include <sys/uio.h>

namespace platform {
namespace {

// Writes `count` pieces from `next` on until the system took them all.
int WriteVectors(int fd, iovec* next, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::writev(fd, next, static_cast<int>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        // Past what was written: whole pieces, then part of one.
        auto left = static_cast<size_t>(written);
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
    return 0;
}

} // namespace

int WriteFully(int fd, std::span<const WritePiece> pieces)
{
    constexpr size_t kGroup = 64; // pieces a system call takes here
    iovec vectors[kGroup];
    size_t count = 0;
    for (const WritePiece& piece : pieces) {
        if (piece.count == 0)
            continue;
        vectors[count++] = {const_cast<void*>(piece.data), piece.count};
        if (count == kGroup) {
            if (const int error = WriteVectors(fd, vectors, count))
                return error;
            count = 0;
        }
    }
    return WriteVectors(fd, vectors, count);
}

} // namespace platform
