#pragma once
// The state of the nonlinear fitting of the project (its fixed part, with the
// built-in values), the template of a newly fitted dataset, and the lock of
// the fitting's stop request. The fitting dialogs and worker own their
// meaning; whether a fit runs is the model host's (ModelHost::fitRunning).
#include <mutex>

#include "core/SettingsRecords.h"

class FittingState {
public:
    FitStateImage& fitState() { return m_fitState; }
    const DATASETFITDATA& fittedDatasetTemplate() const { return m_fittedDatasetTemplate; }
    // Guards the fitting's stop request only; never held with the data lock.
    std::mutex& stopLock() { return m_fitStopLock; }

private:
    FitStateImage m_fitState = BuiltInFitState();
    DATASETFITDATA m_fittedDatasetTemplate = FittedDatasetTemplate();
    std::mutex m_fitStopLock;
};
