#pragma once
// Stand-ins for the fitting dialog in tests of fits without a model: the
// window thread runs what is posted at once, and the observer answers every
// question with the first button and signals the end of the fit.
#include "analysis/FitObserver.h"
#include "platform/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace analysis::testing {

class NoWindowThread : public WindowThreadQueue {
public:
    void post(std::function<void()> task) override { task(); }
};

class WaitingObserver : public FitObserver {
public:
    int showMessage(const std::string& text, unsigned) override
    {
        messages.push_back(text);
        return 1;
    }
    void fitEnded() override { ended.set(); }
    platform::Event ended{platform::EventReset::Automatic};
    std::vector<std::string> messages; // shown on the window thread (a start's refusals)
};

} // namespace analysis::testing
