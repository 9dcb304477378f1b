#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::mutex g_faultLock;
std::optional<AtomicWriteFault> g_fault;
uint64_t g_faultWritten = 0;

bool injectedFault(AtomicWriteFault::Step step, size_t count = 0)
{
    std::lock_guard<std::mutex> lock(g_faultLock);
    if (!g_fault || g_fault->step != step)
        return false;
    if (step != AtomicWriteFault::Step::Write)
        return true;
    if (g_faultWritten + count > g_fault->failAfterBytes)
        return true;
    g_faultWritten += count;
    return false;
}

// The file a path names, through symbolic links, so that replacing it keeps
// the link; the path itself when it does not exist yet.
std::string resolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void setAtomicWriteFault(std::optional<AtomicWriteFault> fault)
{
    std::lock_guard<std::mutex> lock(g_faultLock);
    g_fault = fault;
    g_faultWritten = 0;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : m_target(resolvedTarget(path))
{
    mode_t mode = newFileMode();
    struct stat existing { };
    if (::stat(m_target.c_str(), &existing) == 0) {
        // A file without any write permission is read-only for everyone,
        // the super-user included.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0) {
            fail(S_ISREG(existing.st_mode) ? EACCES : EISDIR);
            return;
        }
        mode = existing.st_mode & 07777;
    }
    std::string pattern = m_target + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0) {
        fail(errno);
        return;
    }
    m_temporary = pattern;
    if (::fchmod(m_fd, mode) != 0)
        fail(errno);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

bool AtomicFileWriter::fail(int error)
{
    if (!m_failed) {
        m_failed = true;
        m_error = error != 0 ? error : EIO;
    }
    return false;
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool AtomicFileWriter::write(const void* data, size_t count)
{
    if (m_failed || m_fd < 0)
        return false;
    if (injectedFault(AtomicWriteFault::Step::Write, count))
        return fail(ENOSPC);
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(m_fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : ENOSPC);
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_failed || m_fd < 0) {
        discard();
        return false;
    }
    if (injectedFault(AtomicWriteFault::Step::Flush) || ::fsync(m_fd) != 0) {
        fail(errno);
        discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
        discard();
        return false;
    }
    if (injectedFault(AtomicWriteFault::Step::Rename) || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

} // namespace platform
