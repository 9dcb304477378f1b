#include "bench/BusyLoad.h"

namespace bench {

BusyLoad::BusyLoad(int threads)
{
    for (int k = 0; k < threads; ++k)
        m_threads.emplace_back([this] {
            // Integer work the compiler cannot drop, no system calls: the
            // thread uses its whole time slice like a compute-bound program.
            unsigned x = 1;
            while (!m_stop.load(std::memory_order_relaxed))
                for (int i = 0; i < 1000; ++i)
                    x = x * 1664525u + 1013904223u;
            m_result.fetch_add(x, std::memory_order_relaxed);
        });
}

BusyLoad::~BusyLoad()
{
    m_stop.store(true, std::memory_order_relaxed);
    for (std::thread& thread : m_threads)
        thread.join();
}

} // namespace bench
