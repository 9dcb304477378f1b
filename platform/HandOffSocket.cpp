#include "platform/HandOffSocket.h"

#include "platform/FileFacts.h"
#include "platform/MessageChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>

namespace platform {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string KeptDisplayName(std::string_view display)
{
    std::string kept;
    for (const char c : display)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
            c == '-')
            kept += c;
    return kept;
}

// The runtime folder must be this user's alone, or another user could put
// a socket of their own in our place.
bool FolderIsOursAlone(const std::string& folder)
{
    struct stat facts { };
    return !folder.empty() && folder.front() == '/' && stat(folder.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
        facts.st_uid == getuid() && (facts.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The address of `path`, which the caller has checked to fit.
sockaddr_un SocketAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

// What a start found at the socket's path.
enum class Reached {
    Connected,   // the listener, a process of this user
    Nobody,      // no listener of this user
    NotAccepting // a listener that took no connection within the time
};

// A socket connected to the listener at `path` within `timeoutMs`, when that
// listener is a process of this user; -1 otherwise. A listener whose
// backlog is full (its program takes no connections) makes connect() wait,
// for as long as the socket's send time limit allows.
int ConnectToListener(const std::string& path, int timeoutMs, Reached& reached)
{
    reached = Reached::Nobody;
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    const int limitMs = std::max(timeoutMs, 1); // 0 would mean no limit
    const timeval limit{limitMs / 1000, (limitMs % 1000) * 1000};
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const sockaddr_un address = SocketAddress(path);
    int connected;
    do
        connected = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        reached = Reached::NotAccepting;
    const std::optional<uid_t> peer = connected == 0 ? SocketPeerUser(descriptor) : std::nullopt;
    if (!peer || *peer != getuid()) {
        close(descriptor);
        return -1;
    }
    reached = Reached::Connected;
    return descriptor;
}

bool SendAll(int descriptor, const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The next receipt byte within `timeoutMs`; nothing when none came, with
// `failure` saying why.
std::optional<uint8_t> AwaitReceipt(int descriptor, int timeoutMs, HandOffSent& failure)
{
    pollfd p{descriptor, POLLIN, 0};
    int ready;
    do
        ready = poll(&p, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        failure = HandOffSent::NoAnswer;
        return std::nullopt;
    }
    uint8_t receipt = 0;
    ssize_t got;
    do
        got = recv(descriptor, &receipt, 1, 0);
    while (got < 0 && errno == EINTR);
    if (got != 1) {
        failure = HandOffSent::PeerGone;
        return std::nullopt;
    }
    return receipt;
}

// Sends `projectPath` to the listener at `socketPath` and awaits its
// receipt. When it took the path (Accepted), `descriptor` is the connection
// on which it tells that the project opens; else -1.
HandOffSent Deliver(const std::string& socketPath, const std::string& projectPath, int timeoutMs, int& descriptor)
{
    descriptor = -1;
    Reached reached = Reached::Nobody;
    const int connection = ConnectToListener(socketPath, timeoutMs, reached);
    if (connection < 0)
        return reached == Reached::NotAccepting ? HandOffSent::NotAccepting : HandOffSent::NobodyListening;
    HandOffSent sent = HandOffSent::PeerGone;
    if (SendAll(connection, EncodeHandOffMessage(projectPath)))
        if (const std::optional<uint8_t> receipt = AwaitReceipt(connection, timeoutMs, sent))
            sent = *receipt == static_cast<uint8_t>(HandOffReceipt::Accepted) ? HandOffSent::Accepted
                                                                              : HandOffSent::Refused;
    if (sent == HandOffSent::Accepted)
        descriptor = connection;
    else
        close(connection);
    return sent;
}

// After Deliver took the path: Accepted when the listener begins to open the
// project within `timeoutMs`, else NotOpened. Ends the connection, which
// tells a listener that has not begun yet that this start opens the project
// itself.
HandOffSent AwaitOpening(int descriptor, int timeoutMs)
{
    HandOffSent failure = HandOffSent::NotOpened;
    const std::optional<uint8_t> receipt = AwaitReceipt(descriptor, timeoutMs, failure);
    close(descriptor);
    return receipt == static_cast<uint8_t>(HandOffReceipt::Opening) ? HandOffSent::Accepted : HandOffSent::NotOpened;
}

std::string LockPath(const std::string& socketPath)
{
    return socketPath + ".lock";
}

// Whether `descriptor` is still the file at `path`: the program that removes
// the lock file removes it while it holds the lock.
bool StillAt(int descriptor, const std::string& path)
{
    struct stat held {
    }, named{};
    return fstat(descriptor, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino;
}

// Holds an exclusive lock on a file beside the socket while it lives; holds
// nothing when the lock file cannot be had (the start goes on unguarded).
class SocketLock {
public:
    explicit SocketLock(const std::string& socketPath)
    {
        const std::string path = LockPath(socketPath);
        // A lock file removed while this start waited for it is made anew.
        for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
            m_descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (m_descriptor < 0)
                return;
            while (flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) { }
            if (!StillAt(m_descriptor, path)) {
                close(m_descriptor);
                m_descriptor = -1;
            }
        }
    }
    ~SocketLock()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    SocketLock(const SocketLock&) = delete;
    SocketLock& operator=(const SocketLock&) = delete;

private:
    int m_descriptor = -1;
};

// Removes the lock file beside `socketPath` unless a start holds it now.
void RemoveLockUnlessHeld(const std::string& socketPath)
{
    const std::string path = LockPath(socketPath);
    const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && StillAt(descriptor, path))
        unlink(path.c_str());
    close(descriptor);
}

} // namespace

HandOffEnvironment HandOffEnvironmentOfProcess()
{
    return {Environment("XDG_RUNTIME_DIR"), Environment("WAYLAND_DISPLAY"), Environment("DISPLAY")};
}

std::optional<std::string> HandOffSocketPath(const HandOffEnvironment& environment, std::string_view programName)
{
    if (!FolderIsOursAlone(environment.runtimeFolder))
        return std::nullopt;
    const std::string display =
        KeptDisplayName(environment.waylandDisplay.empty() ? environment.display : environment.waylandDisplay);
    if (display.empty())
        return std::nullopt;
    std::string path = environment.runtimeFolder;
    if (path.back() != '/')
        path += '/';
    path += std::string(programName) + "-" + display;
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

HandOffSent SendHandOff(const std::string& socketPath, const std::string& projectPath, int timeoutMs)
{
    int descriptor = -1;
    const HandOffSent sent = Deliver(socketPath, projectPath, timeoutMs, descriptor);
    return sent == HandOffSent::Accepted ? AwaitOpening(descriptor, timeoutMs) : sent;
}

HandOffConnection::HandOffConnection(int descriptor)
    : m_descriptor(descriptor)
{
}

HandOffConnection::~HandOffConnection()
{
    close(m_descriptor);
}

HandOffMessage HandOffConnection::ReadAvailable()
{
    bool ended = false;
    // One byte beyond the longest message is enough to refuse it.
    while (m_bytes.size() <= kHandOffLengthSize + kHandOffPathLimit) {
        uint8_t chunk[4096];
        const ssize_t got = recv(m_descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            m_bytes.insert(m_bytes.end(), chunk, chunk + got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    HandOffMessage message = ReadHandOffMessage(m_bytes);
    if (message.state == HandOffRead::Incomplete)
        return ended ? HandOffMessage{HandOffRead::Refused, {}} : message;
    if (message.state == HandOffRead::Complete && !FileExists(message.path))
        message = {HandOffRead::Refused, {}};
    Answer(message.state == HandOffRead::Complete ? HandOffReceipt::Accepted : HandOffReceipt::Refused);
    return message;
}

bool HandOffConnection::AnnounceOpening()
{
    // The sender sends nothing after its message: anything to read, its end
    // closed included, means it has given up.
    pollfd p{m_descriptor, POLLIN | POLLRDHUP, 0};
    int ready;
    do
        ready = poll(&p, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready != 0)
        return false;
    return Answer(HandOffReceipt::Opening);
}

bool HandOffConnection::Answer(HandOffReceipt receipt)
{
    const auto byte = static_cast<uint8_t>(receipt);
    ssize_t sent;
    do
        sent = send(m_descriptor, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    return sent == 1;
}

std::unique_ptr<HandOffListener> HandOffListener::Listen(const std::string& socketPath)
{
    if (socketPath.empty() || socketPath.size() >= sizeof(sockaddr_un::sun_path))
        return nullptr;
    struct stat facts { };
    if (lstat(socketPath.c_str(), &facts) == 0) {
        if (!S_ISSOCK(facts.st_mode) || facts.st_uid != getuid() || unlink(socketPath.c_str()) != 0)
            return nullptr;
    }
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0)
        return nullptr;
    const sockaddr_un address = SocketAddress(socketPath);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(descriptor, 16) != 0 ||
        lstat(socketPath.c_str(), &facts) != 0) {
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<HandOffListener>(new HandOffListener(descriptor, socketPath, facts.st_dev, facts.st_ino));
}

HandOffListener::HandOffListener(int descriptor, std::string path, dev_t device, ino_t inode)
    : m_descriptor(descriptor)
    , m_path(std::move(path))
    , m_device(device)
    , m_inode(inode)
{
}

HandOffListener::~HandOffListener()
{
    close(m_descriptor);
    struct stat facts { };
    if (lstat(m_path.c_str(), &facts) == 0 && facts.st_dev == m_device && facts.st_ino == m_inode)
        unlink(m_path.c_str());
    RemoveLockUnlessHeld(m_path);
}

std::unique_ptr<HandOffConnection> HandOffListener::Accept(uid_t user)
{
    for (;;) {
        const int descriptor = accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return nullptr;
        }
        const std::optional<uid_t> peer = SocketPeerUser(descriptor);
        if (peer && *peer == user)
            return std::make_unique<HandOffConnection>(descriptor);
        close(descriptor);
    }
}

namespace {

// Listens at `socketPath`, unless `probe` finds a program that listens there
// (NotListening) or that takes no connection (NotAccepting). The caller
// holds the lock.
HandOffStart::Outcome ListenThere(const std::string& socketPath, int timeoutMs, bool probe,
                                  std::unique_ptr<HandOffListener>& listener)
{
    if (probe) {
        Reached reached = Reached::Nobody;
        if (const int connection = ConnectToListener(socketPath, timeoutMs, reached); connection >= 0) {
            close(connection);
            return HandOffStart::Outcome::NotListening;
        }
        if (reached == Reached::NotAccepting)
            return HandOffStart::Outcome::NotAccepting;
    }
    listener = HandOffListener::Listen(socketPath);
    return listener ? HandOffStart::Outcome::Listening : HandOffStart::Outcome::NotListening;
}

} // namespace

HandOffStart HandOffOrListen(const std::string& socketPath, const std::string& projectPath, int timeoutMs)
{
    HandOffStart start;
    int delivered = -1;
    {
        SocketLock lock(socketPath);
        if (projectPath.empty()) {
            start.outcome = ListenThere(socketPath, timeoutMs, true, start.listener);
            return start;
        }
        switch (Deliver(socketPath, projectPath, timeoutMs, delivered)) {
        case HandOffSent::Accepted: break; // its opening is awaited without the lock
        case HandOffSent::Refused: start.outcome = HandOffStart::Outcome::Refused; return start;
        case HandOffSent::NoAnswer: start.outcome = HandOffStart::Outcome::NoAnswer; return start;
        case HandOffSent::NotAccepting: start.outcome = HandOffStart::Outcome::NotAccepting; return start;
        // A listener that hangs up unanswered has ended: its place is free.
        case HandOffSent::NobodyListening:
        case HandOffSent::PeerGone:
        case HandOffSent::NotOpened:
            start.outcome = ListenThere(socketPath, timeoutMs, false, start.listener);
            return start;
        }
    }
    if (AwaitOpening(delivered, timeoutMs) == HandOffSent::Accepted) {
        start.outcome = HandOffStart::Outcome::Accepted;
        return start;
    }
    // The project is this start's again; it receives the projects of later
    // starts when the program it handed to has ended meanwhile.
    SocketLock lock(socketPath);
    ListenThere(socketPath, timeoutMs, true, start.listener);
    start.outcome = HandOffStart::Outcome::NotOpened;
    return start;
}

} // namespace platform
