#pragma once
// The computing time of a run as the host shows it: the stored computing
// time when stepping began plus the milliseconds elapsed since, on a 32-bit
// millisecond tick count that may wrap.
#include <cstdint>

namespace drift {

class ComputingClock {
public:
    // Starts from `baseSeconds` at tick `tick`.
    void Start(double baseSeconds, uint32_t tick);
    // The computing time at tick `tick`; re-bases itself when the tick count wrapped.
    double At(uint32_t tick);

    // The system's millisecond tick count, truncated to 32 bits.
    static uint32_t TickCount();

private:
    double m_base = 0.0;
    uint32_t m_lastTick = 0;
};

} // namespace drift
