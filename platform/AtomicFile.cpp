#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::mutex g_faultLock;
std::optional<AtomicWriteFault> g_fault;
uint64_t g_faultWritten = 0;
std::atomic<bool> g_unnamedAllowed{true};

constexpr char kTemporaryMark[] = ".save-";
constexpr size_t kRandomLength = 6;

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

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The start of the names of `target`'s temporary files: ".<file>.save-".
std::string temporaryPrefix(const std::string& target)
{
    const size_t slash = target.rfind('/');
    return "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + kTemporaryMark;
}

bool isRandomPart(const char* text)
{
    size_t length = 0;
    for (; text[length] != '\0'; ++length)
        if (!((text[length] >= '0' && text[length] <= '9') || (text[length] >= 'a' && text[length] <= 'z') ||
              (text[length] >= 'A' && text[length] <= 'Z')))
            return false;
    return length == kRandomLength;
}

std::string randomPart()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string part;
    for (size_t i = 0; i < kRandomLength; ++i)
        part += kLetters[pick(source)];
    return part;
}

// Removes the temporary files of `target` that no save holds any more: a
// save locks its temporary file as long as it runs, and the lock goes with
// the process, so an unlocked one was left by a save that was killed. Only
// regular files of this user named as this writer names them are touched.
void clearStaleTemporaryFiles(const std::string& target)
{
    const std::string prefix = temporaryPrefix(target);
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (!folder)
        return;
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0 || !isRandomPart(name.c_str() + prefix.size()))
            continue;
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status { };
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(folder);
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

void setAtomicWriteFault(std::optional<AtomicWriteFault> fault)
{
    std::lock_guard<std::mutex> lock(g_faultLock);
    g_fault = fault;
    g_faultWritten = 0;
}

void setUnnamedTemporaryFiles(bool allowed)
{
    g_unnamedAllowed = allowed;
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
    clearStaleTemporaryFiles(m_target);
    if (!openUnnamed(mode))
        openNamed(mode);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

// An unnamed file in the target's folder, which the commit links in under a
// fresh name through its descriptor's path in /proc.
bool AtomicFileWriter::openUnnamed(mode_t mode)
{
    if (!g_unnamedAllowed)
        return false;
    const int fd = ::open(folderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    struct stat status { };
    if (::stat(descriptorPath(fd).c_str(), &status) != 0 || ::flock(fd, LOCK_EX) != 0 || ::fchmod(fd, mode) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool AtomicFileWriter::openNamed(mode_t mode)
{
    std::string pattern = folderOf(m_target) + "/" + temporaryPrefix(m_target) + std::string(kRandomLength, 'X');
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    m_temporary = pattern;
    if (::flock(m_fd, LOCK_EX) != 0 || ::fchmod(m_fd, mode) != 0)
        return fail(errno);
    return true;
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
    // Removed while still locked, so that no other save takes it for stale.
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool AtomicFileWriter::write(const void* data, size_t count)
{
    const WritePiece piece{data, count};
    return write(std::span(&piece, 1));
}

bool AtomicFileWriter::write(std::span<const WritePiece> pieces)
{
    if (m_failed || m_fd < 0)
        return false;
    size_t count = 0;
    for (const WritePiece& piece : pieces)
        count += piece.count;
    if (injectedFault(AtomicWriteFault::Step::Write, count))
        return fail(ENOSPC);
    const int error = WriteFully(m_fd, pieces);
    return error == 0 || fail(error);
}

// A link can only make a new name: the complete file gets a fresh temporary
// name first, which the rename then moves over the old file in one step.
bool AtomicFileWriter::linkUnnamed(std::string& name)
{
    const std::string start = folderOf(m_target) + "/" + temporaryPrefix(m_target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = start + randomPart();
        if (::linkat(AT_FDCWD, descriptorPath(m_fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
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
    if (m_temporary.empty()) {
        std::string linked;
        if (!linkUnnamed(linked)) {
            discard();
            return false;
        }
        m_temporary = linked;
    }
    if (injectedFault(AtomicWriteFault::Step::Rename) || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    m_temporary.clear();
    // The data are on the disk already: the lock goes with the descriptor.
    ::close(m_fd);
    m_fd = -1;
    return true;
}

} // namespace platform
