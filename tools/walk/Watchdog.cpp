/*
 * Runs a thread that wakes each second and compares the time since the last Touch with the limit;
 * once that is reached, the thread reports through the log and ends the process.
 */
#include "tools/walk/Watchdog.h"

#include "tools/walk/common/WalkLog.h"

#include <cstdlib>
#include <string>

namespace {
std::chrono::steady_clock::rep Now()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}
} // namespace

Watchdog::Watchdog(const WalkLog& log, std::chrono::seconds limit)
    : m_log(log)
    , m_limit(limit)
    , m_lastTouch(Now())
    , m_thread([this] { Watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        // Set under the mutex, so that Watch cannot miss the wake-up between its test and its
        // wait.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Watchdog::Touch()
{
    m_lastTouch = Now();
}

void Watchdog::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; })) {
        const auto quiet = std::chrono::steady_clock::duration(Now() - m_lastTouch.load());
        if (quiet < m_limit)
            continue;
        const std::string reason =
            "no answer for " + std::to_string(m_limit.count()) + " s (a hang, or a modal loop the walk cannot reach)";
        m_log.ReportFailure(reason.c_str());
        // Ends without running destructors: the window thread may be stuck.
        std::_Exit(3);
    }
}
