#pragma once
// The nonlinear fitting of the project: its state (FitRecords.h), the
// templates of new fitting records, the stop request with its lock and the
// flags the fit's model runs set for the rest of the program. The fitting
// engine and its dialogs give them meaning.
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

    // Model runs of a fit that follow each other within 0.2 s are quick:
    // the windows refresh less for them. The fitting worker sets the flag
    // and the clock (ms) at the end of the last run that was not quick.
    bool quickRuns() const { return m_fitQuickRuns.load() != 0; }
    void setQuickRuns(bool quick) { m_fitQuickRuns.store(quick ? 1 : 0); }
    int64_t lastRunClock() const { return m_fitLastRunClock.load(); }
    void setLastRunClock(int64_t milliseconds) { m_fitLastRunClock.store(milliseconds); }
    // Set while the fit deletes the model data before a model run: graphs
    // and program windows leave their drawing and titles alone meanwhile.
    bool deletingData() const { return m_fitDeletingData.load() != 0; }
    void setDeletingData(bool deleting) { m_fitDeletingData.store(deleting ? 1 : 0); }

private:
    FitState m_fitState;
    DATASETFITDATA m_fittedDatasetTemplate = FittedDatasetTemplate();
    PARMFITDATA m_parameterTemplate;
    std::mutex m_fitStopLock;
    std::atomic<int32_t> m_fitStopRequest{0};
    std::atomic<int32_t> m_fitQuickRuns{0};
    std::atomic<int64_t> m_fitLastRunClock{0};
    std::atomic<int32_t> m_fitDeletingData{0};
};
