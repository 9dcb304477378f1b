#pragma once
// While a long step runs on the window thread, such as opening or saving a
// large project: the status bar's progress bar and a wait cursor from the
// first report on, and the windows kept painting. What the parameter editor
// sends and later starts hand over wait until the step is done; of what the
// user does only a close gets through (CMainFrame::BeginLongStep), and it
// stops the step.
#include "frame/PassProgress.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace frame {

class CMainFrame;

class CBusyProgress {
public:
    // `shares`: the weights of the step's passes. Without a frame nothing is
    // shown and nothing stops the step.
    CBusyProgress(CMainFrame* frame, std::vector<double> shares);
    ~CBusyProgress();
    CBusyProgress(const CBusyProgress&) = delete;
    CBusyProgress& operator=(const CBusyProgress&) = delete;

    // What pass `pass` reports to: `done` of `total`; false once the frame
    // is to close, and the step stops then.
    std::function<bool(int64_t done, int64_t total)> Pass(size_t pass);
    // The end of the step: the cursor back and the progress bar gone, before
    // a message or at the end of the step.
    void End();

private:
    bool Report(size_t pass, int64_t done, int64_t total);
    void SetWaitCursor(bool wait);

    // The window answers at least this often, also while the percent stands.
    static constexpr std::chrono::milliseconds kAnswerEvery{50};

    CMainFrame* m_frame;
    PassProgress m_progress;
    std::chrono::steady_clock::time_point m_lastPump;
    bool m_waiting = false;
    bool m_running = false;
};

} // namespace frame
