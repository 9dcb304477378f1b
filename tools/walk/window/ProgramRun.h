#pragma once
// The program under the walk, started as a process of its own (in a process
// group of its own, with the programs it starts in turn): its standard output
// and error are read on a thread and handed on line by line, so that a
// sanitizer's report is seen as it is written; how it ended is asked of the
// system.
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class ProgramRun {
public:
    // Starts `program` with `arguments` and the walk's environment changed by
    // `environment` ("NAME=value" sets, "NAME" removes); each line it writes
    // goes to `onLine` (from another thread). Check started().
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, std::function<void(const std::string&)> onLine);
    ~ProgramRun() { End(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return m_process > 0; }
    pid_t processId() const { return m_process; }

    // Nothing while the program runs; else how it ended: "exit code 0",
    // "signal SIGSEGV".
    std::optional<std::string> Ended();
    bool EndedCleanly();
    // Ends what still runs of the group (the editor too) and waits until
    // all it wrote has been handed on.
    void End();
    // Sends `signal` to the program's window thread (the main thread), whose
    // stack a sanitizer then prints.
    void SignalWindowThread(int signal);

private:
    void ReadOutput(int pipe);

    pid_t m_process = -1;
    std::optional<int> m_status;
    bool m_groupEnded = false;
    std::function<void(const std::string&)> m_onLine;
    std::thread m_reader;
};
