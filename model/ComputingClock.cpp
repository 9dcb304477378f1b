/*
 * Converts a 32-bit millisecond count to seconds, measured from a base and a tick that Start sets
 * together.
 */
#include "model/ComputingClock.h"

#include <chrono>

namespace drift {

void ComputingClock::Start(double baseSeconds, uint32_t tick)
{
    m_base = baseSeconds;
    m_lastTick = tick;
}

double ComputingClock::At(uint32_t tick)
{
    if (tick >= m_lastTick)
        return m_base + static_cast<uint32_t>(tick - m_lastTick) * 0.001;
    const double now = m_base + static_cast<uint32_t>(tick - m_lastTick - 1) * 0.001;
    // Base and tick move together, so later calls measure from here and keep the time counted
    // through the wrap.
    m_base = now;
    m_lastTick = tick;
    return now;
}

uint32_t ComputingClock::TickCount()
{
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace drift
