#include "frame/ui/WindowThreadBoxes.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace frame {

namespace {

// One request of another thread; it lives on the asking thread's stack
// until the window thread has marked it done.
struct PendingBox {
    const platform::MessageBoxRequest* request = nullptr;
    const platform::MessageBoxHandler* show = nullptr;
    int answer = 0;
    bool done = false;
};

struct BoxQueue {
    std::mutex mutex;
    // Signalled when a request is queued and when one is answered.
    std::condition_variable changed;
    std::deque<PendingBox*> waiting;
};

BoxQueue& boxQueue()
{
    static BoxQueue queue;
    return queue;
}

bool onWindowThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Shows the queued boxes in order; true when at least one was shown.
bool serveQueuedBoxes()
{
    BoxQueue& queue = boxQueue();
    bool served = false;
    for (;;) {
        PendingBox* box = nullptr;
        {
            std::lock_guard<std::mutex> guard(queue.mutex);
            if (queue.waiting.empty())
                return served;
            box = queue.waiting.front();
            queue.waiting.pop_front();
        }
        const int answer = (*box->show)(*box->request);
        {
            std::lock_guard<std::mutex> guard(queue.mutex);
            box->answer = answer;
            box->done = true;
        }
        queue.changed.notify_all();
        served = true;
    }
}

} // namespace

int AskOnWindowThread(const platform::MessageBoxRequest& request, const platform::MessageBoxHandler& show)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !show)
        return platform::defaultAnswer(request.type);
    if (QThread::currentThread() == application->thread())
        return show(request);

    PendingBox box;
    box.request = &request;
    box.show = &show;
    BoxQueue& queue = boxQueue();
    {
        std::lock_guard<std::mutex> guard(queue.mutex);
        queue.waiting.push_back(&box);
    }
    // Wakes a window thread that waits in ServeWaitingMessageBoxes, and
    // reaches one that runs its event loop.
    queue.changed.notify_all();
    QMetaObject::invokeMethod(
        application, [] { serveQueuedBoxes(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.changed.wait(lock, [&box] { return box.done; });
    return box.answer;
}

platform::MessageBoxHandler OnWindowThread(platform::MessageBoxHandler handler)
{
    return [handler = std::move(handler)](const platform::MessageBoxRequest& request) {
        return AskOnWindowThread(request, handler);
    };
}

void ServeWaitingMessageBoxes(std::chrono::milliseconds timeout)
{
    if (!onWindowThread()) {
        std::this_thread::sleep_for(timeout);
        return;
    }
    if (serveQueuedBoxes())
        return;
    BoxQueue& queue = boxQueue();
    {
        std::unique_lock<std::mutex> lock(queue.mutex);
        queue.changed.wait_for(lock, timeout, [&queue] { return !queue.waiting.empty(); });
    }
    serveQueuedBoxes();
}

size_t WaitingMessageBoxCount()
{
    BoxQueue& queue = boxQueue();
    std::lock_guard<std::mutex> guard(queue.mutex);
    return queue.waiting.size();
}

} // namespace frame
