#pragma once
#include <mutex>

namespace platform {

// The data lock: recursive, with a non-blocking attempt for the periodic
// refreshes that must skip a tick rather than wait. Satisfies Lockable, so
// std::lock_guard and std::unique_lock work with it.
class RecursiveLock {
public:
    void lock() { m_mutex.lock(); }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace platform
