#pragma once
// Saves the calling thread's floating-point environment and clears the
// exception flags for an integration; restores the environment when the
// integration ends, however it ends.

#include <cfenv>

namespace formula {

class FloatingPointGuard {
public:
    FloatingPointGuard()
    {
        std::fegetenv(&m_saved);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    ~FloatingPointGuard() { std::fesetenv(&m_saved); }
    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

private:
    std::fenv_t m_saved;
};

} // namespace formula
