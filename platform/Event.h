#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

enum class EventReset { Automatic, Manual };

// A signalled/non-signalled flag that threads wait on. An automatic-reset event
// releases one waiter and returns to non-signalled; a manual-reset event stays
// signalled until reset().
class Event {
public:
    explicit Event(EventReset mode, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    void wait();
    // Returns true when the event was signalled, false on time-out.
    bool waitFor(std::chrono::milliseconds timeout);
    bool isSet() const;

private:
    const EventReset m_mode;
    bool m_set;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
};

} // namespace platform
