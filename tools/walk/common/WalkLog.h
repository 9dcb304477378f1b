#pragma once
// The walk's record of what it did: each action is written before it is done
// (to standard error, or to a file), so that a walk that dies shows its last
// action and a seed replays to the same point. The last actions are also kept
// in memory, in fixed buffers, so that a failure report (the watchdog's, a
// sanitizer's or a fatal signal's) can print them from any thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

class WalkLog {
public:
    // Writes to `path`, or to standard error when it is empty; `walk` is the
    // program that walks, as a failure report names it for the replay.
    WalkLog(const char* walk, uint64_t seed, const std::string& path);
    ~WalkLog();
    WalkLog(const WalkLog&) = delete;
    WalkLog& operator=(const WalkLog&) = delete;

    // Counts and records action `text` before it is done.
    void Action(const std::string& text);
    // Records what the program showed or the walk saw (a dialog that opened,
    // a box's text): no action, but it helps to read a replay.
    void Note(const std::string& text);

    // From now on `folder` shows as "<sandbox>/" in the log, so that the logs
    // of two runs of a seed compare.
    void ShortenFolder(std::string folder) { m_folder = std::move(folder); }

    int actions() const { return m_actions.load(); }
    uint64_t seed() const { return m_seed; }

    // Prints the failure with the seed, the count of actions and the last
    // actions to standard error. Safe from any thread; from a signal handler
    // too (it only writes).
    void ReportFailure(const char* reason) const;

    // From now on a sanitizer's report and a fatal signal end with the
    // failure report of this log.
    void ReportFatalErrors();

private:
    void Write(const std::string& text);

    static constexpr size_t kKept = 40;
    static constexpr size_t kLineBytes = 240;

    const char* const m_walk;
    const uint64_t m_seed;
    std::string m_folder;
    std::FILE* m_file = nullptr;
    bool m_ownsFile = false;
    std::atomic<int> m_actions{0};
    std::mutex m_mutex;
    // The last lines, a ring of fixed buffers.
    std::array<std::array<char, kLineBytes>, kKept> m_lastLines{};
    std::atomic<size_t> m_lineCount{0};
};
