/*
 * Starts a detached thread with a requested stack size, lets it measure its own stack and hand the
 * result back through shared objects, and waits for its signal before checking.
 */
#include "platform/DetachedThread.h"
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

TEST(DetachedThread, RunsTheBodyOnAThreadWithTheRequestedStack)
{
    constexpr std::size_t kStack = 48u << 20;
    // Shared with the thread: Event::set may still run after the waiter wakes.
    auto finished = std::make_shared<platform::Event>(platform::EventReset::Manual);
    auto stackSize = std::make_shared<std::atomic<std::size_t>>(0);
    ASSERT_TRUE(platform::startDetachedThread(
        [finished, stackSize] {
            pthread_attr_t attributes;
            // Stays 0 if the attributes cannot be read, which fails the final check.
            std::size_t size = 0;
            if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
                pthread_attr_getstacksize(&attributes, &size);
                pthread_attr_destroy(&attributes);
            }
            *stackSize = size;
            // Signalled last, so the size is stored before the waiter reads it.
            finished->set();
        },
        kStack));
    ASSERT_TRUE(finished->waitFor(std::chrono::seconds(10)));
    EXPECT_GE(stackSize->load(), kStack);
}

} // namespace
