#include "frame/ui/WindowThreadBoxes.h"

#include "frame/testing/TestApplication.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace frame;

namespace {

platform::MessageBoxRequest question()
{
    platform::MessageBoxRequest request;
    request.text = "Go on?";
    request.type = platform::mb::YesNo;
    return request;
}

} // namespace

// A window thread that waits for a worker (without running its event loop)
// still answers the worker's box, on the window thread.
TEST(WindowThreadBoxes, WaitingWindowThreadServesTheWorkersBox)
{
    testApplication();
    std::atomic<bool> shownOnWindowThread{false};
    const platform::MessageBoxHandler handler = OnWindowThread([&](const platform::MessageBoxRequest& request) {
        shownOnWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return request.text == "Go on?" ? platform::answer::No : platform::answer::Yes;
    });
    std::atomic<int> result{0};
    std::thread worker([&] { result = handler(question()); });
    while (result == 0)
        ServeWaitingMessageBoxes(std::chrono::milliseconds(5));
    worker.join();
    EXPECT_EQ(result, platform::answer::No);
    EXPECT_TRUE(shownOnWindowThread);
    EXPECT_EQ(WaitingMessageBoxCount(), 0u);
    // The queued call that was to serve the box finds nothing left to do.
    QCoreApplication::processEvents();
}

TEST(WindowThreadBoxes, WindowThreadAsksAtOnceAndOtherThreadsOnlyWait)
{
    testApplication();
    int calls = 0;
    const platform::MessageBoxHandler handler = OnWindowThread([&](const platform::MessageBoxRequest&) {
        ++calls;
        return platform::answer::Yes;
    });
    EXPECT_EQ(handler(question()), platform::answer::Yes);
    EXPECT_EQ(calls, 1);
    std::thread other([] { ServeWaitingMessageBoxes(std::chrono::milliseconds(1)); });
    other.join();
    EXPECT_EQ(calls, 1);
}
