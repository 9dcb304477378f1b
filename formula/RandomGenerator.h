#pragma once
// The pseudo-random generator of the built-ins srand and rand: the classic
// linear congruential generator state = state * 214013 + 2531011 (mod 2^32),
// value = (state >> 16) & 32767. Each thread has its own state, starting at 1,
// so a new calculation worker starts the sequence again and workers never
// share a state.

#include <cstdint>

namespace formula {

class RandomGenerator {
public:
    void seed(std::uint32_t seed) { m_state = seed; }

    // The next value, an integer 0 to 32767.
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state = 1;
};

// The generator of the calling thread.
RandomGenerator& threadRandomGenerator();

} // namespace formula
