/*
 * Connects to the walk's socket, greets it with the process id, and then lets a timer on the
 * window thread look for requests. Received bytes gather in m_received until a whole request is
 * there, and each request is answered with a fresh map. A lost connection stops the timer for
 * good; nothing connects again.
 */
#include "tools/walk/widgetmap/WidgetMapServer.h"

#include "tools/walk/common/WidgetMap.h"
#include "tools/walk/widgetmap/ScreenMap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Often enough that a walk waits no longer for an answer than the program
// takes to run its events.
constexpr int kPollMilliseconds = 10;

bool SendAll(int socket, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // One send may take only part of the text: if 4096 of 5000 bytes go, the next round sends
        // the last 904. MSG_NOSIGNAL makes a closed peer an error here instead of a signal that
        // ends the program.
        const ssize_t written = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

WidgetMapServer::WidgetMapServer(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing null, which the copy below includes; a longer one leaves
    // the object idle, without socket or timer.
    if (socketPath.size() >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Not handed on to the programs this one starts: they connect themselves.
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0 || ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "widget map: cannot connect to %s: %s\n", socketPath.c_str(), std::strerror(errno));
        Disconnect();
        return;
    }
    SendAll(m_socket, "hello\t" + std::to_string(::getpid()) + "\n");
    QObject::connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
    m_poll.start(kPollMilliseconds);
}

WidgetMapServer::~WidgetMapServer()
{
    Disconnect();
}

void WidgetMapServer::Disconnect()
{
    m_poll.stop();
    if (m_socket >= 0)
        ::close(m_socket);
    // Makes a second call harmless, such as the destructor's after Poll has disconnected.
    m_socket = -1;
}

void WidgetMapServer::Poll()
{
    char buffer[256];
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            m_received.append(buffer, static_cast<size_t>(got));
            continue;
        }
        // Nothing more to read for now; a result of 0 means the other end has closed.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        // The walk has gone.
        Disconnect();
        return;
    }
    const std::string request = widget_map::kRequest;
    // A request split over two polls waits in m_received for its rest; two that come together get
    // two maps.
    for (size_t at = m_received.find(request); at != std::string::npos; at = m_received.find(request)) {
        m_received.erase(0, at + request.size());
        widget_map::Map map = MapOfScreen();
        map.inputTaken = m_input.taken();
        if (!SendAll(m_socket, widget_map::Write(map))) {
            Disconnect();
            return;
        }
    }
}
