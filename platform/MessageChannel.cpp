/*
 * Carries framed messages over a stream socket, with an acknowledgement for each one. A frame is
 * four 32-bit numbers (kind, sequence, dwData, length) followed by its data, and receiveOne
 * acknowledges it after the handler has returned. While send waits for its own acknowledgement it
 * also handles frames from the other side, so handlers and sends can nest. Bytes taken in during a
 * write are kept in m_inbox, which is read before the socket to preserve their order. A link that
 * has ended stays ended.
 */
#include "platform/MessageChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/RecordIO.h"

namespace platform {

namespace {

constexpr uint32_t kAcknowledgement = 0;
constexpr size_t kHeaderSize = 16;
constexpr size_t kReadChunk = 64 * 1024;

// Any number from DataCopy to Show passes, so a kind added outside that range is refused until
// these bounds are changed.
bool IsFrameKind(uint32_t kind)
{
    return kind >= static_cast<uint32_t>(FrameKind::DataCopy) && kind <= static_cast<uint32_t>(FrameKind::Show);
}

ChannelEnd EndOfError(int error)
{
    return error == EPIPE || error == ECONNRESET ? ChannelEnd::PeerClosed : ChannelEnd::Failed;
}

} // namespace

MessageChannel::MessageChannel(int descriptor, size_t lengthLimit)
    : m_descriptor(descriptor)
    , m_lengthLimit(lengthLimit)
{
    // Reads and writes wait for whole frames; poll() decides when to read.
    const int flags = fcntl(m_descriptor, F_GETFL);
    if (flags < 0 || fcntl(m_descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0)
        endLink(ChannelEnd::Failed);
}

MessageChannel::~MessageChannel()
{
    close();
}

void MessageChannel::close()
{
    endLink(ChannelEnd::ClosedHere);
}

void MessageChannel::endLink(ChannelEnd why)
{
    // The first reason is kept: the close() in the destructor does not turn PeerClosed into
    // ClosedHere.
    if (m_end == ChannelEnd::Open)
        m_end = why;
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        // Guards against a second close, which could hit an unrelated file that has since been
        // given the same number.
        m_descriptor = -1;
    }
}

bool MessageChannel::send(FrameKind kind, uint32_t dwData, std::span<const uint8_t> data)
{
    if (!isOpen() || data.size() > m_lengthLimit)
        return false;
    const uint32_t sequence = m_nextSequence++;
    // After 4294967295 the counter wraps to 0 and is moved on to 1, so the wrap never hands out 0
    // as a sequence number.
    if (m_nextSequence == kAcknowledgement)
        m_nextSequence = 1;
    if (!writeFrame(static_cast<uint32_t>(kind), sequence, dwData, data))
        return false;
    // A set is needed because a handler run by receiveOne may call send itself, and that inner
    // loop may read the acknowledgement this outer call awaits.
    while (!m_acknowledged.contains(sequence)) {
        if (!isOpen() || !waitReadable(true) || !receiveOne())
            return false;
    }
    m_acknowledged.erase(sequence);
    return true;
}

bool MessageChannel::serveAvailable()
{
    // The result of receiveOne can be ignored: where it returns false the link has been ended,
    // which stops the loop.
    while (isOpen() && waitReadable(false))
        receiveOne();
    return isOpen();
}

bool MessageChannel::serveOne()
{
    return isOpen() && waitReadable(true) && receiveOne();
}

bool MessageChannel::writeFrame(uint32_t kind, uint32_t sequence, uint32_t dwData, std::span<const uint8_t> data)
{
    RecordWriter frame;
    frame.writeUInt32(kind);
    frame.writeUInt32(sequence);
    frame.writeUInt32(dwData);
    frame.writeUInt32(static_cast<uint32_t>(data.size()));
    frame.writeBytes(data.data(), data.size());
    const std::vector<uint8_t>& bytes = frame.bytes();

    size_t written = 0;
    while (written < bytes.size()) {
        // While the other side is itself writing a large frame to us, take
        // its bytes into the inbox, so that neither side blocks the other.
        const bool room = m_inbox.size() - m_inboxRead < m_lengthLimit + 2 * kHeaderSize;
        // The unread inbox stops growing once it reaches one largest frame plus two headers, give
        // or take one chunk; from then on only writing is polled for.
        pollfd p{m_descriptor, static_cast<short>(room ? POLLOUT | POLLIN : POLLOUT), 0};
        if (poll(&p, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            endLink(ChannelEnd::Failed);
            return false;
        }
        if (p.revents & POLLIN) {
            uint8_t chunk[4096];
            // An end of stream or an error is passed over here; the send below or a later read
            // meets it and ends the link.
            const ssize_t got = recv(m_descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0)
                m_inbox.insert(m_inbox.end(), chunk, chunk + got);
        }
        if (!(p.revents & (POLLOUT | POLLHUP | POLLERR)))
            continue;
        // MSG_NOSIGNAL makes a vanished peer show up as EPIPE instead of a signal that would end
        // the process. MSG_DONTWAIT is needed because the descriptor is blocking and POLLOUT does
        // not promise room for all remaining bytes.
        const ssize_t sent =
            ::send(m_descriptor, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            endLink(EndOfError(errno));
            return false;
        }
        written += static_cast<size_t>(sent);
    }
    return true;
}

bool MessageChannel::readExactly(void* target, size_t count)
{
    auto* out = static_cast<uint8_t*>(target);
    // Inbox bytes arrived before anything still in the socket, so they must be used up first.
    const size_t buffered = std::min(count, m_inbox.size() - m_inboxRead);
    if (buffered > 0)
        std::memcpy(out, m_inbox.data() + m_inboxRead, buffered);
    m_inboxRead += buffered;
    if (m_inboxRead == m_inbox.size()) {
        m_inbox.clear();
        m_inboxRead = 0;
    }
    size_t done = buffered;
    while (done < count) {
        const ssize_t got = recv(m_descriptor, out + done, std::min(count - done, kReadChunk), 0);
        if (got == 0) {
            endLink(ChannelEnd::PeerClosed);
            return false;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            endLink(EndOfError(errno));
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

bool MessageChannel::waitReadable(bool block)
{
    // poll() cannot see bytes already moved to the inbox; without this test a blocking wait could
    // hang with a whole frame at hand.
    if (m_inboxRead < m_inbox.size())
        return true;
    for (;;) {
        pollfd p{m_descriptor, POLLIN, 0};
        const int ready = poll(&p, 1, block ? -1 : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            endLink(ChannelEnd::Failed);
            return false;
        }
        // A hang-up is read as the end of the stream by the next read.
        return ready > 0;
    }
}

bool MessageChannel::receiveOne()
{
    uint8_t headerBytes[kHeaderSize];
    if (!readExactly(headerBytes, sizeof headerBytes))
        return false;
    RecordReader header(headerBytes, sizeof headerBytes);
    uint32_t kind = 0, sequence = 0, dwData = 0, length = 0;
    header.readUInt32(kind);
    header.readUInt32(sequence);
    header.readUInt32(dwData);
    header.readUInt32(length);
    if (kind == kAcknowledgement) {
        m_acknowledged.insert(sequence);
        return true;
    }
    // Checked before the buffer is allocated, so the peer's length cannot ask for more than
    // m_lengthLimit bytes. The link ends because the unread data would otherwise be taken for the
    // next header.
    if (!IsFrameKind(kind) || length > m_lengthLimit) {
        endLink(ChannelEnd::Refused);
        return false;
    }
    ChannelFrame frame{static_cast<FrameKind>(kind), dwData, std::vector<uint8_t>(length)};
    if (!readExactly(frame.data.data(), length))
        return false;
    if (m_handler)
        m_handler(frame);
    // When the handler has closed the channel, the frame still counts as received but no
    // acknowledgement is written.
    return !isOpen() || writeFrame(kAcknowledgement, sequence, 0, {});
}

// The caller owns both descriptors. They are closed on exec, so an end meant for a started program
// has to be made inheritable first.
std::optional<std::pair<int, int>> CreateSocketPair()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    return std::make_pair(ends[0], ends[1]);
}

namespace {

std::optional<ucred> SocketPeer(int descriptor)
{
    int domain = 0;
    socklen_t size = sizeof domain;
    // The domain is tested first because only a local socket has a peer process and user to
    // report.
    if (getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX)
        return std::nullopt;
    ucred credentials{};
    size = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.pid <= 0)
        return std::nullopt;
    return credentials;
}

} // namespace

std::optional<pid_t> SocketPeerProcess(int descriptor)
{
    const std::optional<ucred> peer = SocketPeer(descriptor);
    return peer ? std::optional<pid_t>(peer->pid) : std::nullopt;
}

std::optional<uid_t> SocketPeerUser(int descriptor)
{
    const std::optional<ucred> peer = SocketPeer(descriptor);
    return peer ? std::optional<uid_t>(peer->uid) : std::nullopt;
}

// Looks without waiting and reads nothing. POLLRDHUP also reports a peer that has shut down only
// its sending side, so unread bytes may still be waiting when this returns true.
bool PeerHasClosed(int descriptor)
{
    pollfd watched{descriptor, POLLIN | POLLRDHUP, 0};
    int ready = 0;
    do
        ready = poll(&watched, 1, 0);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && (watched.revents & (POLLHUP | POLLRDHUP)) != 0;
}

} // namespace platform
