/*
 * Receives project paths from later starts through socket notifiers on the Qt event loop, and
 * opens them one at a time. A connection goes from AcceptWaiting to Read; a complete message moves
 * its socket into m_waiting, while a failed or late one is dropped. OpenWhenFree takes the front
 * of that queue when the program is free and otherwise tries again by timer. StopReceiving and
 * ResumeReceiving take the listener away and bring it back.
 */
#include "app/HandedProjects.h"

#include "platform/HandOffSocket.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>

namespace {

// A later start that connects and sends nothing is let go after this long.
constexpr int kConnectionTimeoutMs = 5000;
constexpr int kRetryMs = 200;
// How long listening again may wait for a program that listens meanwhile.
constexpr int kListenAgainTimeoutMs = 1000;

void RaiseWindow(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
}

} // namespace

// The notifier is declared after the socket so that it is destroyed first, while the descriptor it
// watches is still owned.
struct HandedProjects::Connection {
    std::unique_ptr<platform::HandOffConnection> socket;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer deadline;
};

// `listener` must not be null: its path is read here, before it is moved, because ResumeReceiving
// needs the path once the listener is gone.
HandedProjects::HandedProjects(std::unique_ptr<platform::HandOffListener> listener, Target target)
    : m_socketPath(listener->path())
    , m_target(std::move(target))
{
    Listen(std::move(listener));
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { OpenWhenFree(); });
}

HandedProjects::~HandedProjects() = default;

void HandedProjects::Listen(std::unique_ptr<platform::HandOffListener> listener)
{
    m_listener = std::move(listener);
    m_accepting = std::make_unique<QSocketNotifier>(m_listener->descriptor(), QSocketNotifier::Read);
    connect(m_accepting.get(), &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
}

void HandedProjects::StopReceiving()
{
    // The notifier goes before the listener whose descriptor it watches.
    m_accepting.reset();
    m_listener.reset();
    for (const std::unique_ptr<Connection>& connection : m_connections)
        Drop(*connection);
    m_waiting.clear();
}

void HandedProjects::ResumeReceiving()
{
    if (m_listener)
        return;
    // The empty path means there is no project to hand over. Without a listener in the result
    // m_listener stays null, so a later call may try again.
    platform::HandOffStart start = platform::HandOffOrListen(m_socketPath, "", kListenAgainTimeoutMs);
    if (start.listener)
        Listen(std::move(start.listener));
}

void HandedProjects::AcceptWaiting()
{
    while (std::unique_ptr<platform::HandOffConnection> socket = m_listener->Accept()) {
        auto connection = std::make_unique<Connection>();
        Connection& added = *connection;
        added.notifier = std::make_unique<QSocketNotifier>(socket->descriptor(), QSocketNotifier::Read);
        added.socket = std::move(socket);
        // Capturing `added` by reference holds although m_connections may reallocate: the vector
        // moves the pointers, not the connections.
        connect(added.notifier.get(), &QSocketNotifier::activated, this, [this, &added] { Read(added); });
        added.deadline.setSingleShot(true);
        connect(&added.deadline, &QTimer::timeout, this, [this, &added] { Drop(added); });
        added.deadline.start(kConnectionTimeoutMs);
        m_connections.push_back(std::move(connection));
    }
}

void HandedProjects::Read(Connection& connection)
{
    const platform::HandOffMessage message = connection.socket->ReadAvailable();
    if (message.state == platform::HandOffRead::Incomplete)
        return;
    // Drop only queues the removal, so the socket can still be moved out below.
    Drop(connection);
    if (message.state == platform::HandOffRead::Complete) {
        m_waiting.push_back({message.path, std::move(connection.socket)});
        OpenWhenFree();
    }
}

void HandedProjects::Drop(Connection& connection)
{
    connection.notifier->setEnabled(false);
    connection.deadline.stop();
    // Erasing at once would destroy the notifier or timer whose signal is being handled, and would
    // invalidate the loop in StopReceiving.
    QMetaObject::invokeMethod(
        this,
        [this, gone = &connection] {
            std::erase_if(m_connections, [gone](const std::unique_ptr<Connection>& c) { return c.get() == gone; });
        },
        Qt::QueuedConnection);
}

void HandedProjects::OpenWhenFree()
{
    if (m_waiting.empty())
        return;
    QWidget* window = m_target.mainWindow ? m_target.mainWindow() : nullptr;
    // An open menu waits as a dialog does: the opening closes the windows,
    // the one the menu belongs to among them.
    const bool busy = m_opening || !window || !window->isVisible() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || (m_target.busy && m_target.busy());
    if (busy) {
        m_retry.start();
        return;
    }
    // Taken off the queue into a local, so that the path outlives a StopReceiving that clears the
    // queue during the opening.
    const Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    // A start that gave up waiting opens the project itself.
    if (!next.start->AnnounceOpening()) {
        OpenWhenFree();
        return;
    }
    const std::string& path = next.path;
    RaiseWindow(*window);
    // If the opening serves events, a project arriving meanwhile finds m_opening set and only
    // restarts the timer.
    m_opening = true;
    m_target.open(path);
    m_opening = false;
    // The next project waits 200 ms and passes the busy check afresh.
    if (!m_waiting.empty())
        m_retry.start();
}
