#pragma once
// The running program's side of the hand-off: it accepts the connections of
// later starts as they come, without ever waiting on one, and opens each
// project handed over once no dialog or menu is open and no project is being read or
// written, after raising the main window. Each later start waits for its
// project to begin opening here; one that gave up waiting opens it itself,
// and is passed over here. While the program closes it takes nothing, and
// the projects still waiting go back to their starts: they run on their own.
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QWidget;

namespace platform {
class HandOffConnection;
class HandOffListener;
} // namespace platform

class HandedProjects : public QObject {
public:
    struct Target {
        std::function<QWidget*()> mainWindow;
        // True while a project is being read or written, or its questions are open.
        std::function<bool()> busy;
        // Opens the project as a file named on the command line.
        std::function<void(const std::string& path)> open;
    };

    HandedProjects(std::unique_ptr<platform::HandOffListener> listener, Target target);
    ~HandedProjects() override;

    // The program is closing: no later start hands its project here any
    // more. The socket and its lock go, connections not yet answered end
    // unanswered and projects not yet opened are let go, so that those
    // starts run on their own with their projects.
    void StopReceiving();
    // The close was cancelled: listens again, unless another program has
    // become the one that receives projects meanwhile.
    void ResumeReceiving();

private:
    struct Connection;
    // A project taken and waiting to be opened, with the connection of the
    // start that waits for it.
    struct Waiting {
        std::string path;
        std::unique_ptr<platform::HandOffConnection> start;
    };

    void Listen(std::unique_ptr<platform::HandOffListener> listener);
    void AcceptWaiting();
    void Read(Connection& connection);
    // Ends `connection` once the notifier that reported it has returned.
    void Drop(Connection& connection);
    void OpenWhenFree();

    std::unique_ptr<platform::HandOffListener> m_listener;
    std::string m_socketPath;
    Target m_target;
    std::unique_ptr<QSocketNotifier> m_accepting;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::deque<Waiting> m_waiting;
    // Looks again whether the program is free to open the next project.
    QTimer m_retry;
    bool m_opening = false;
};
