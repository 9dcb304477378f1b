#pragma once
// A FIFO for the tests of readers that must refuse it at once. Should a
// reader's open wait for a writer, the FIFO opens its writing end after a few
// seconds, which lets the reader come back: the test fails instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class TestFifo {
public:
    explicit TestFifo(std::string path)
        : m_path(std::move(path))
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
    }
    ~TestFifo() { ::unlink(m_path.c_str()); }
    TestFifo(const TestFifo&) = delete;
    TestFifo& operator=(const TestFifo&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }

    // Runs `read`; false when it waited on the FIFO and had to be let go.
    bool ReturnsWithoutWaiting(const std::function<void()>& read)
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool released = false;
        std::thread guard([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (finished.wait_for(lock, std::chrono::seconds(5), [&] { return done; }))
                return;
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            released = fd >= 0;
            if (fd >= 0)
                ::close(fd);
        });
        read();
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        guard.join();
        return !released;
    }

private:
    std::string m_path;
    bool m_made = false;
};
