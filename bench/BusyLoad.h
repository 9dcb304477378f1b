#pragma once
// Busy-looping threads that keep processors occupied while a benchmark runs,
// standing in for the other programs of a busy machine (a second simulation,
// a fit, a compiler). They inherit the process's processor affinity, so
// `taskset` confines them together with the benchmark.
#include <atomic>
#include <thread>
#include <vector>

namespace bench {

class BusyLoad {
public:
    explicit BusyLoad(int threads);
    ~BusyLoad();
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_result{0}; // keeps the loops' work observable
    std::vector<std::thread> m_threads;
};

} // namespace bench
