#include "core/SimulationThread.h"

#include <system_error>

SimulationThread::~SimulationThread()
{
    // The owner stops the run first; waiting here only keeps a thread from
    // outliving the record it works on.
    Wait();
}

bool SimulationThread::Start(PFN_FUNC func, MODELRECORD* model)
{
    if (m_thread.joinable() || !func || !model)
        return false;
    m_ended.store(false, std::memory_order_release);
    m_exitCode = 0;
    try {
        m_thread = std::thread([this, func, model] {
            m_exitCode = func(model);
            m_ended.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_ended.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

int32_t SimulationThread::Wait()
{
    if (!m_thread.joinable())
        return 0;
    m_thread.join();
    return m_exitCode;
}
