/*
 * Exercises the event and the recursive lock with real threads, then the queries about the process
 * and machine. The lock and manual event tests join their threads before reading what those
 * threads wrote, so the results are settled when they are checked.
 */
#include "platform/Event.h"
#include "platform/RecursiveLock.h"
#include "platform/SystemInfo.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using platform::Event;
using platform::EventReset;

TEST(Event, AutomaticResetReleasesOneWaitAndReturnsToUnset)
{
    Event event(EventReset::Automatic);
    EXPECT_FALSE(event.waitFor(1ms));
    event.set();
    EXPECT_TRUE(event.waitFor(0ms));
    // The successful wait above used up the signal, so the event reads unset with no call to
    // reset.
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.waitFor(1ms));
}

TEST(Event, ManualResetStaysSetForEveryWaiter)
{
    Event event(EventReset::Manual);
    std::atomic<int> released{0};
    std::thread a([&] {
        event.wait();
        ++released;
    });
    std::thread b([&] {
        event.wait();
        ++released;
    });
    event.set();
    a.join();
    b.join();
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(event.isSet());
    event.reset();
    EXPECT_FALSE(event.waitFor(1ms));
}

TEST(RecursiveLock, IsRecursiveAndTryLockFailsFromAnotherThread)
{
    platform::RecursiveLock lock;
    std::lock_guard<platform::RecursiveLock> outer(lock);
    EXPECT_TRUE(lock.try_lock()); // same thread again
    lock.unlock();
    bool otherGotIt = true;
    // The attempt needs a second thread, since the owning thread would simply take the lock again.
    std::thread other([&] { otherGotIt = lock.try_lock(); });
    other.join();
    EXPECT_FALSE(otherGotIt);
}

TEST(SystemInfo, ReportsThisProcessAndMachine)
{
    EXPECT_GE(platform::processorCount(), 1);
    EXPECT_GT(platform::systemMemory().totalPhysical, 0u);
    EXPECT_GT(platform::processMemoryBytes(), 0u);
    EXPECT_NE(platform::programPath().find("platform_tests"), std::string::npos);
    EXPECT_EQ(platform::programFolder() + "/platform_tests", platform::programPath());
    int64_t first = platform::highResolutionCounter();
    // Less or equal, because two readings in a row may give the same count.
    EXPECT_LE(first, platform::highResolutionCounter());
    EXPECT_EQ(platform::highResolutionFrequency(), 1000000000);
}
