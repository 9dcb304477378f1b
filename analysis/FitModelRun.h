#pragma once
// Model re-runs of a fit that varies model parameters: the model runs with
// the parameters the fit has set, started by the window thread, while the
// fitting worker waits for it.
#include <memory>

#include "analysis/FitObserver.h"
#include "platform/Event.h"

class FittingState;
class ModelHost;

namespace analysis {

class FitModelRunner {
public:
    virtual ~FitModelRunner() = default;
    // Deletes the model data and runs the model to its end; returns when the
    // run has been taken over and its flags are clear, false when the fit's
    // stop request ended it (or came before it started).
    virtual bool RunModel() = 0;
};

// Runs the model host's model: the window thread deletes the data and starts
// the run; the worker waits on an event that the host's take-over of the
// ended run sets (the window thread takes a run over when its progress timer
// sees it end, or when the fit's stop stops it).
class HostModelRunner : public FitModelRunner {
public:
    HostModelRunner(ModelHost& host, FittingState& fitting, WindowThreadQueue& windowThread);
    ~HostModelRunner() override;
    bool RunModel() override;
    // The same for the final curves of a fit: runs also after a stop.
    void RunFinalModel();

private:
    bool Run(bool stopEndsIt);

    ModelHost& m_host;
    FittingState& m_fitting;
    WindowThreadQueue& m_windowThread;
    // Shared with the host's hook, which may outlive a runner whose worker
    // was abandoned.
    std::shared_ptr<platform::Event> m_ended;
};

} // namespace analysis
