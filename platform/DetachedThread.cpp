/*
 * Runs a callable on a detached POSIX thread. The callable moves to the heap and its address goes
 * through pthread_create: once started, runBody frees it after the call, while a failed start
 * leaves it to startDetachedThread to free.
 */
#include "platform/DetachedThread.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

void* runBody(void* argument)
{
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return nullptr;
}

std::size_t roundedStackSize(std::size_t requested)
{
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t pageSize = page > 0 ? static_cast<std::size_t>(page) : 4096;
    const std::size_t size = std::max<std::size_t>(requested, PTHREAD_STACK_MIN);
    // With 4096-byte pages, a size of 100000 gives 104095 / 4096 = 25 pages, so 102400 bytes.
    return (size + pageSize - 1) / pageSize * pageSize;
}

} // namespace

bool startDetachedThread(std::function<void()> body, std::size_t stackBytes)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, roundedStackSize(stackBytes)) == 0 &&
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
        pthread_create(&thread, &attributes, runBody, owned.get()) == 0;
    pthread_attr_destroy(&attributes);
    // The thread may have run and deleted the body by now, so release() merely forgets the pointer
    // and the object is not touched.
    if (started)
        owned.release(); // the thread owns it now
    return started;
}

} // namespace platform
