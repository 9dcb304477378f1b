#pragma once
// Fails the walk when the program stops answering: the walk's steps run on
// the window thread from its event loop (also inside modal loops), so a step
// that has not come for `limit` means a hang, a wait that never ends or a
// modal loop nobody can reach. The failure report names the seed and the last
// actions, and the process ends with exit code 3.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class WalkLog;

class Watchdog {
public:
    Watchdog(const WalkLog& log, std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A step came: the program answers.
    void Touch();

private:
    void Watch();

    const WalkLog& m_log;
    const std::chrono::seconds m_limit;
    std::atomic<std::chrono::steady_clock::rep> m_lastTouch;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
