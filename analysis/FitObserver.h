#pragma once
// What the fitting worker tells the dialog that hosts the fit. The worker
// never touches a widget: it calls these on its own thread, and the dialog
// serves them by queued calls to the window thread. The worker never holds
// the data lock while it calls them.
#include <functional>
#include <string>

namespace analysis {

class FitObserver {
public:
    virtual ~FitObserver() = default;
    // The values or error fields of the varied parameters changed: the
    // dialog refreshes their rows and its current-parameter box.
    virtual void parametersChanged() { }
    // The total iteration count, or the SSE and its statistics, changed.
    virtual void iterationsChanged(int /*total*/) { }
    virtual void statisticsChanged() { }
    // The start/stop button's text and the status line.
    virtual void buttonTextChanged(const std::string& /*text*/) { }
    virtual void statusTextChanged(const std::string& /*text*/) { }
    // Selects the row of a parameter before a message about it: kind -2 a
    // global parameter, -1 a model parameter, else the fitting function of
    // a local one.
    virtual void selectParameterRow(int /*kind*/, int /*index*/) { }
    // A message box of the dialog (`type`: platform::mb flags); returns when
    // the user has answered, with the button.
    virtual int showMessage(const std::string& text, unsigned type) = 0;
    // The worker has ended: the dialog calls FitRunControl::OnFitEnded on
    // the window thread.
    virtual void fitEnded() { }
};

// Runs a task on the window thread, later: a queued call.
class WindowThreadQueue {
public:
    virtual ~WindowThreadQueue() = default;
    virtual void post(std::function<void()> task) = 0;
};

} // namespace analysis
