// The fault guard: a fault signal inside a guarded call ends only that call,
// the next call runs normally, and a fault elsewhere still ends the process.
// (Real faults inside a library are tested with the formula language's test
// library, which is built without the sanitizers.)
#include <gtest/gtest.h>

#include <csignal>

#include "platform/FaultGuard.h"

namespace {

void RaiseSignal(void* signal) noexcept
{
    std::raise(*static_cast<int*>(signal));
}
void Count(void* counter) noexcept
{
    ++*static_cast<int*>(counter);
}

TEST(FaultGuard, AFaultEndsOnlyTheGuardedCall)
{
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        EXPECT_FALSE(platform::RunGuardedAgainstFaults(RaiseSignal, &signal)) << signal;
        int calls = 0;
        EXPECT_TRUE(platform::RunGuardedAgainstFaults(Count, &calls)) << signal;
        EXPECT_EQ(calls, 1);
    }
}

TEST(FaultGuardDeathTest, AFaultOutsideAGuardedCallStillEndsTheProcess)
{
    EXPECT_DEATH(
        {
            int calls = 0;
            platform::RunGuardedAgainstFaults(Count, &calls);
            std::raise(SIGSEGV);
        },
        "");
}

} // namespace
