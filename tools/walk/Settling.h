#pragma once
// When the walk may take its next step: once the program has settled after
// the last one, not after a time. What an action queued (deferred calls, zero
// timers, posted events) runs first, and work it started on other threads or
// in a long step (a simulation run, a fit, a formula's calculation, a project
// being opened) ends first; only a window that the work itself opens meanwhile
// (a question, a message, the Break dialog of a formula that an open
// computes) is served while it runs. So a seed meets the same
// windows in the same states however fast the machine is.
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>

namespace frame {
class CMainFrame;
}

class Settling {
public:
    // `workRunning` says whether the program's work goes on. Work that
    // runs longer than `longestWait` without asking anything no longer
    // holds the walk: it goes on, as a user would who does not wait, and
    // notes it (such a seed may not replay).
    Settling(frame::CMainFrame& frame, std::function<bool()> workRunning,
             std::chrono::milliseconds longestWait = std::chrono::seconds(5));

    // Called before each step, after the passes that let what the last
    // action queued run: true while the walk should wait (call again a
    // little later); false when it may act. `note` hears of a wait the walk
    // gave up.
    bool Wait(const std::function<void(const std::string&)>& note);
    // What asks the walk something: an open popup, the topmost modal dialog,
    // else a window that a long step opened without blocking the frame.
    QWidget* Front() const;
    // Before the next step, this many passes of the event loop let what an
    // action deferred run (a deferred call may defer another).
    int passesAfterAction() const { return kPassesAfterAction; }

private:
    static constexpr int kPassesAfterAction = 3;

    frame::CMainFrame& m_frame;
    std::function<bool()> m_workRunning;
    std::chrono::milliseconds m_longestWait;
    bool m_waiting = false;
    // The work ran too long: the walk goes on until it has ended.
    bool m_gaveUp = false;
    // The popup or dialog in front when the work was first seen running.
    QPointer<QWidget> m_frontAtStart;
    std::chrono::steady_clock::time_point m_waitStart;
};
