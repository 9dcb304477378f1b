/*
 * Runs Xvfb as a child process and learns its display number through a pipe. Start() forks, the
 * child becomes the server, and the parent waits for the number to arrive as a line of text.
 * Success stores the process id and display, which the destructor relies on to end and reap the
 * server; failure leaves a message in error().
 */
#include "tools/walk/x11/XServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A server under load may take a while to come up.
constexpr int kStartMilliseconds = 20000;

} // namespace

XServer::XServer(std::optional<std::pair<int, int>> range)
{
    if (!range) {
        Start(std::nullopt);
        return;
    }
    // A failed attempt's message stays in error() even if a later number works, so started() is
    // the test of success.
    for (int display = range->first; display <= range->second && !started(); ++display)
        Start(display);
}

XServer::~XServer()
{
    // The guard matters because kill() with -1 would signal every process this user may signal.
    if (m_process <= 0)
        return;
    ::kill(m_process, SIGTERM);
    int status = 0;
    ::waitpid(m_process, &status, 0);
}

bool XServer::Start(std::optional<int> display)
{
    int ready[2];
    // Both ends close on exec; the child lifts that for the write end alone, so Xvfb inherits only
    // that one.
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        m_error = std::strerror(errno);
        return false;
    }
    const std::string readyFd = std::to_string(ready[1]);
    const std::string number = display ? ":" + std::to_string(*display) : std::string();
    const pid_t process = ::fork();
    if (process == 0) {
        // The server writes its display number to this pipe once it takes
        // connections.
        ::fcntl(ready[1], F_SETFD, 0);
        ::close(ready[0]);
        // Its notes stay out of the walk's report.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        std::vector<const char*> arguments = {"Xvfb"};
        if (display)
            arguments.push_back(number.c_str());
        for (const char* argument : {"-displayfd", readyFd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"})
            arguments.push_back(argument);
        arguments.push_back(nullptr);
        ::execvp("Xvfb", const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    ::close(ready[1]);
    if (process < 0) {
        ::close(ready[0]);
        m_error = std::strerror(errno);
        return false;
    }
    std::string answer;
    pollfd wait{ready[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on until the newline. The parent has closed
    // its write end, so a child that dies ends the wait at once through a zero read.
    while (answer.find('\n') == std::string::npos && ::poll(&wait, 1, kStartMilliseconds) > 0) {
        char buffer[32];
        const ssize_t got = ::read(ready[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(ready[0]);
    if (answer.find('\n') == std::string::npos) {
        ::kill(process, SIGTERM);
        int status = 0;
        ::waitpid(process, &status, 0);
        // 127 is the child's own exit code for a failed execvp.
        m_error = WIFEXITED(status) && WEXITSTATUS(status) == 127
            ? "Xvfb is not installed (scripts/setup installs it)"
            : "Xvfb did not start" + (display ? " on display " + number : std::string());
        return false;
    }
    m_process = process;
    // Parsing stops at the newline, so "99\n" gives 99.
    m_display = std::stoi(answer);
    return true;
}
