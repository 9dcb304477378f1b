#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr size_t kChunkBytes = 1 << 16;
// A larger file grows its text as it is read, so that one whose line runs
// past the limit early costs no more than it read.
constexpr uint64_t kReserveLimit = uint64_t(1) << 28;

} // namespace

int OpenRegularFile(const std::string& path, uint64_t* size)
{
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = static_cast<uint64_t>(status.st_size);
    return fd;
}

TextFileReader::TextFileReader(const std::string& path)
    : m_fd(OpenRegularFile(path, &m_size))
{
}

TextFileReader::~TextFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ssize_t TextFileReader::Read(char* buffer, size_t count)
{
    if (m_fd < 0)
        return -1;
    if (!m_started) {
        // The first three bytes decide, however the reads come.
        m_started = true;
        char start[3];
        size_t got = 0;
        while (got < sizeof start) {
            const ssize_t n = ::read(m_fd, start + got, sizeof start - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (std::string_view(start, got) != "\xEF\xBB\xBF")
            m_head.assign(start, got);
    }
    if (!m_head.empty() && count > 0) {
        const size_t n = std::min(count, m_head.size());
        std::copy_n(m_head.data(), n, buffer);
        m_head.erase(0, n);
        return static_cast<ssize_t>(n);
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

TextFileRead ReadTextFile(const std::string& path, size_t maxLineLength, std::string& text)
{
    text.clear();
    TextFileReader file(path);
    if (!file.opened())
        return TextFileRead::CannotOpen;
    try {
        // Room for the whole of a file of usual size at once (a file that
        // grows meanwhile still is read to its end).
        text.reserve(static_cast<size_t>(std::min<uint64_t>(file.size(), kReserveLimit)));
        std::vector<char> chunk(static_cast<size_t>(std::min<uint64_t>(kChunkBytes, file.size() + 1)));
        size_t lineLength = 0;
        for (;;) {
            const ssize_t n = file.Read(chunk.data(), chunk.size());
            if (n < 0) {
                text.clear();
                return TextFileRead::CannotOpen;
            }
            if (n == 0)
                return TextFileRead::Ok;
            for (ssize_t i = 0; i < n; ++i) {
                const char c = chunk[static_cast<size_t>(i)];
                lineLength = c == '\n' || c == '\r' ? 0 : lineLength + 1;
                if (lineLength > maxLineLength) {
                    text.clear();
                    return TextFileRead::LineTooLong;
                }
            }
            text.append(chunk.data(), static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        std::string().swap(text);
        return TextFileRead::OutOfMemory;
    }
}

} // namespace platform
