#pragma once
// The walk itself: a chain of steps on the window thread, each one scheduled
// before the one before it acts, so that the walk goes on inside every event
// loop an action starts (a modal dialog, a context menu, a long step's pump)
// as a user goes on working there. Each step looks at what is in front of
// it (an open popup, the topmost modal dialog, a window that a long step
// asks with without blocking the frame, else the main frame) and takes
// a step of that surface's catalogue, once the program settled after the
// last one (`Settling`); before it, the oracle may compare what the windows
// show with a fresh look. Once its actions are done it closes
// what is open, then the main frame, and ends the event loop.
#include "tools/walk/WalkSteps.h"

#include <chrono>
#include <vector>

class Settling;
class Watchdog;

namespace oracle {
class Oracle;
}

class CommandWalk {
public:
    // `oracle`, when given, looks at the windows after the actions.
    CommandWalk(WalkContext& context, Watchdog& watchdog, Settling& settling, int actions,
                oracle::Oracle* oracle = nullptr);

    // The first step runs once the event loop runs.
    void Start();
    // The walk ended: its actions done and the program closed, or a fault.
    bool failed() const { return !m_context.fault.empty(); }

private:
    void Step();
    void ScheduleNext(int delay);
    void TakeStep();
    void TakeEndingStep();
    // The steps whose event loops are still open, and where the walk stands
    // in them: what a walk that cannot end needs to be told about.
    void NoteOpenLoops();

    WalkContext& m_context;
    Watchdog& m_watchdog;
    Settling& m_settling;
    const int m_actions;
    oracle::Oracle* m_oracle;
    // Steps under way, one inside the other's event loop.
    int m_depth = 0;
    // The number of the first action of each step under way, outermost first.
    std::vector<int> m_openSteps;
    int m_endingSteps = 0;
    // Passes of the event loop still to let run before the next step acts.
    int m_passesLeft = 0;
    bool m_ended = false;
    std::chrono::steady_clock::time_point m_pauseUntil;
};
