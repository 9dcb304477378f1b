/*
 * Listens on a Unix socket for programs and asks them for their widget maps. WaitFor polls until a
 * given process has introduced itself; Request sends one request to each connected peer and
 * gathers the answers until all are in or the time is up. Both take in new connections first and
 * read through Receive, which keeps unfinished text in the peer between calls. No thread runs
 * here, so connections and data are handled only during these calls.
 */
#include "tools/walk/window/MapChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as no limit at all.
int MillisecondsLeft(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

bool SendAll(int socket, const std::string& text)
{
    return ::send(socket, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

} // namespace

MapChannel::MapChannel(std::string path)
    : m_path(std::move(path))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0)
        return;
    if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0) {
        ::close(m_listener);
        // The destructor unlinks the path only while a listener is held, so after a failed bind a
        // file already there is left alone.
        m_listener = -1;
    }
}

MapChannel::~MapChannel()
{
    for (Peer& peer : m_peers)
        ::close(peer.socket);
    if (m_listener >= 0) {
        ::close(m_listener);
        ::unlink(m_path.c_str());
    }
}

void MapChannel::Accept()
{
    for (;;) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            return;
        m_peers.push_back(Peer{socket, 0, {}, false});
    }
}

// False means that the peer closed or its socket failed; having nothing to read yet is still true.
// Text is appended, since a line or a map may arrive in pieces.
bool MapChannel::Receive(Peer& peer)
{
    char buffer[65536];
    const ssize_t got = ::recv(peer.socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return false;
    if (got > 0)
        peer.received.append(buffer, static_cast<size_t>(got));
    // The first line names the program.
    if (peer.processId == 0 && peer.received.rfind("hello\t", 0) == 0) {
        // The id stays 0 until the whole line is in. "hello\t42\n" gives 42, read after the 6
        // bytes of "hello\t", and the line is then removed.
        const size_t end = peer.received.find('\n');
        if (end != std::string::npos) {
            peer.processId = std::atoi(peer.received.c_str() + 6);
            peer.received.erase(0, end + 1);
        }
    }
    return true;
}

bool MapChannel::WaitFor(int processId, std::chrono::milliseconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        Accept();
        for (Peer& peer : m_peers) {
            if (Receive(peer) && peer.processId == processId)
                return true;
        }
        if (Clock::now() >= end)
            return false;
        ::usleep(20000);
    }
}

MapChannel::Maps MapChannel::Request(int first, std::chrono::milliseconds limit)
{
    Accept();
    for (Peer& peer : m_peers) {
        peer.answered = false;
        if (!SendAll(peer.socket, widget_map::kRequest)) {
            ::close(peer.socket);
            // A closed peer keeps its place, marked as answered so that the loops pass over it,
            // until the erase at the end.
            peer.socket = -1;
            peer.answered = true;
        }
    }
    Maps result;
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        std::vector<pollfd> waiting;
        for (Peer& peer : m_peers) {
            if (!peer.answered)
                waiting.push_back({peer.socket, POLLIN, 0});
        }
        if (waiting.empty())
            break;
        if (::poll(waiting.data(), waiting.size(), MillisecondsLeft(end)) <= 0)
            break;
        for (Peer& peer : m_peers) {
            if (peer.answered)
                continue;
            if (!Receive(peer)) {
                ::close(peer.socket);
                peer.socket = -1;
                peer.answered = true;
                continue;
            }
            const std::string tail = std::string("\n") + widget_map::kEnd;
            const size_t at = peer.received.find(tail);
            if (peer.received.rfind(widget_map::kEnd, 0) == 0 || at != std::string::npos) {
                // The end mark belongs to the map: with the line break before it at offset 100,
                // the length is 101 plus the mark's own.
                const size_t length = at == std::string::npos ? std::strlen(widget_map::kEnd) : at + tail.size();
                if (std::optional<widget_map::Map> map = widget_map::Read(peer.received.substr(0, length)))
                    result.maps.push_back(std::move(*map));
                peer.received.erase(0, length);
                peer.answered = true;
            }
        }
    }
    // Peers closed on the way count as answered, so this names a connected one that ran out of
    // time; an id still 0 gives way to a later peer's.
    for (Peer& peer : m_peers) {
        if (!peer.answered && !result.silent)
            result.silent = peer.processId;
    }
    std::erase_if(m_peers, [](const Peer& peer) { return peer.socket < 0; });
    // Brings the map of process `first` to the front and keeps the others in the order they were
    // read.
    std::stable_partition(result.maps.begin(), result.maps.end(),
                          [first](const widget_map::Map& map) { return map.processId == first; });
    return result;
}
