#pragma once
// Stand-ins for the fitting dialog in tests of fits without a model: the
// window thread runs what is posted at once, and the observer answers every
// question with the first button and signals the end of the fit.
#include "analysis/FitObserver.h"
#include "platform/Event.h"

#include <functional>
#include <string>

namespace analysis::testing {

class NoWindowThread : public WindowThreadQueue {
public:
    void post(std::function<void()> task) override { task(); }
};

class WaitingObserver : public FitObserver {
public:
    int showMessage(const std::string&, unsigned) override { return 1; }
    void fitEnded() override { ended.set(); }
    platform::Event ended{platform::EventReset::Automatic};
};

} // namespace analysis::testing
