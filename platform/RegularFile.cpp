#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

namespace platform {

namespace {

constexpr size_t kChunkBytes = 1 << 16;
// A larger file grows its text as it is read, so that one whose line runs
// past the limit early costs no more than it read.
constexpr uint64_t kReserveLimit = uint64_t(1) << 28;

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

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

TextFileRead ReadTextFile(const std::string& path, size_t maxLineLength, std::string& text)
{
    text.clear();
    uint64_t size = 0;
    const Descriptor file(OpenRegularFile(path, &size));
    if (file.get() < 0)
        return TextFileRead::CannotOpen;
    try {
        // Room for the whole of a file of usual size at once (a file that
        // grows meanwhile still is read to its end).
        text.reserve(static_cast<size_t>(std::min<uint64_t>(size, kReserveLimit)));
        std::vector<char> chunk(static_cast<size_t>(std::min<uint64_t>(kChunkBytes, size + 1)));
        size_t lineLength = 0;
        for (;;) {
            const ssize_t n = ::read(file.get(), chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR)
                continue;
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
