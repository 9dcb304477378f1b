/*
 * Keeps one flag under a mutex and lets threads sleep on a condition variable until it is set. A
 * set with nobody waiting is not lost: the flag stays until an automatic wait consumes it or a
 * reset clears it.
 */
#include "Event.h"

namespace platform {

Event::Event(EventReset mode, bool initiallySet)
    : m_mode(mode)
    , m_set(initiallySet)
{
}

void Event::set()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_set = true;
    }
    if (m_mode == EventReset::Manual)
        m_condition.notify_all();
    else
        m_condition.notify_one();
}

void Event::reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_set = false;
}

void Event::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.wait(lock, [this] { return m_set; });
    // Cleared under the lock that saw it set, so no second waiter passes on the same signal; two
    // sets before a wait count as one.
    if (m_mode == EventReset::Automatic)
        m_set = false;
}

bool Event::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_condition.wait_for(lock, timeout, [this] { return m_set; }))
        return false;
    if (m_mode == EventReset::Automatic)
        m_set = false;
    return true;
}

bool Event::isSet() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_set;
}

} // namespace platform
