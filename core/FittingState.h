#pragma once
// The nonlinear fitting of the project: its state (FitRecords.h), the
// templates of new fitting records, the stop request with its lock and
// whether a fit runs. The fitting engine and its dialogs give them meaning.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/FitRecords.h"
#include "core/SettingsRecords.h"

class FittingState {
public:
    FitState& state() { return m_fitState; }
    const FitState& state() const { return m_fitState; }
    const DATASETFITDATA& fittedDatasetTemplate() const { return m_fittedDatasetTemplate; }
    const PARMFITDATA& parameterTemplate() const { return m_parameterTemplate; }

    // The stop request: set by the window thread, cleared by the fitting
    // worker, both under the stop lock, which is never held with the data
    // lock. Read without it.
    std::mutex& stopLock() { return m_fitStopLock; }
    std::atomic<int32_t>& stopRequest() { return m_fitStopRequest; }
    void setStopRequest(bool stop)
    {
        std::lock_guard<std::mutex> guard(m_fitStopLock);
        m_fitStopRequest.store(stop ? 1 : 0);
    }
    bool stopRequested() const { return m_fitStopRequest.load() != 0; }

private:
    FitState m_fitState;
    DATASETFITDATA m_fittedDatasetTemplate = FittedDatasetTemplate();
    PARMFITDATA m_parameterTemplate;
    std::mutex m_fitStopLock;
    std::atomic<int32_t> m_fitStopRequest{0};
};
