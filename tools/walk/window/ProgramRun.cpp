/*
 * Forks and executes a program with both output streams on one pipe, and keeps its wait status.
 * The constructor stores the process id before it starts the reader thread, which cuts the pipe's
 * bytes into lines for the callback until the pipe ends. Ended() collects the status without
 * blocking, End() after killing the group; both keep it in m_status, because the system hands it
 * out once.
 */
#include "tools/walk/window/ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGKILL: return "SIGKILL";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signal);
    }
}

} // namespace

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, std::function<void(const std::string&)> onLine)
    : m_onLine(std::move(onLine))
{
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    for (const std::string& set : environment) {
        const size_t equals = set.find('=');
        // The '=' is part of the compared prefix, so that "PATH=x" does not remove "PATHEXT=y".
        // For a bare "NAME" the whole text is the name, and nothing is put back after the removal.
        const std::string name = set.substr(0, equals) + "=";
        std::erase_if(variables, [&name](const std::string& variable) { return variable.rfind(name, 0) == 0; });
        if (equals != std::string::npos)
            variables.push_back(set);
    }
    // The pointers are taken once `variables` is complete, as a later push_back could move the
    // strings. Both lists are built before the fork, so the child allocates nothing before execve.
    std::vector<char*> environmentList;
    for (std::string& variable : variables)
        environmentList.push_back(variable.data());
    environmentList.push_back(nullptr);
    std::vector<char*> argumentList{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argumentList.push_back(const_cast<char*>(argument.c_str()));
    argumentList.push_back(nullptr);
    const pid_t process = ::fork();
    // Parent and child both set the group, so that it exists whichever of them runs first.
    if (process == 0) {
        ::setpgid(0, 0);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing >= 0)
            ::dup2(nothing, STDIN_FILENO);
        ::execve(program.c_str(), argumentList.data(), environmentList.data());
        // Reached only when execve failed: the message goes through the pipe to the callback, and
        // Ended() then gives "exit code 127".
        const std::string error = "cannot start " + program + ": " + std::strerror(errno) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, error.data(), error.size());
        ::_exit(127);
    }
    ::close(output[1]);
    if (process < 0) {
        ::close(output[0]);
        return;
    }
    ::setpgid(process, process);
    m_process = process;
    m_reader = std::thread([this, pipe = output[0]] { ReadOutput(pipe); });
}

void ProgramRun::End()
{
    if (m_process > 0 && !m_groupEnded) {
        // The program, and the editor it may have started.
        ::kill(-m_process, SIGKILL);
        m_groupEnded = true;
        // A program that had exited but was not yet collected keeps its own exit status here.
        if (!m_status) {
            int status = 0;
            ::waitpid(m_process, &status, 0);
            m_status = status;
        }
    }
    if (m_reader.joinable())
        m_reader.join();
}

void ProgramRun::ReadOutput(int pipe)
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipe, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(got));
        // With "ab\ncd" pending, "ab" is handed on and "cd" waits for the next read.
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            m_onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty())
        m_onLine(pending);
    ::close(pipe);
}

std::optional<std::string> ProgramRun::Ended()
{
    if (!m_status) {
        int status = 0;
        if (::waitpid(m_process, &status, WNOHANG) != m_process)
            return std::nullopt;
        m_status = status;
    }
    if (WIFSIGNALED(*m_status))
        return "signal " + SignalName(WTERMSIG(*m_status));
    return "exit code " + std::to_string(WEXITSTATUS(*m_status));
}

bool ProgramRun::EndedCleanly()
{
    return Ended() && WIFEXITED(*m_status) && WEXITSTATUS(*m_status) == 0;
}

void ProgramRun::SignalWindowThread(int signal)
{
    // The main thread's id equals the process id, so tgkill reaches that very thread. Once the
    // status is collected, the id may belong to another process.
    if (m_process > 0 && !m_status)
        ::syscall(SYS_tgkill, m_process, m_process, signal);
}
