#include "tools/walk/CommandWalk.h"

#include "tools/walk/Settling.h"
#include "tools/walk/UserInput.h"
#include "tools/walk/WalkWidgets.h"
#include "tools/walk/Watchdog.h"
#include "tools/walk/common/StepTable.h"
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/oracle/Oracle.h"

#include "frame/ui/MainFrame.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Steps nested deeper than this (each inside an event loop the one before
// started) wait for the inner ones to end.
constexpr int kDeepestStep = 8;
// Ending: closing what is open and the program may take this many steps;
// a step that waits for a loop to end waits this long (ms) first.
constexpr int kEndingSteps = 400;
constexpr int kEndingPauseMs = 10;

} // namespace

CommandWalk::CommandWalk(WalkContext& context, Watchdog& watchdog, Settling& settling, int actions,
                         oracle::Oracle* oracle)
    : m_context(context)
    , m_watchdog(watchdog)
    , m_settling(settling)
    , m_actions(actions)
    , m_oracle(oracle)
{
}

void CommandWalk::Start()
{
    ScheduleNext(0);
}

void CommandWalk::ScheduleNext(int delay)
{
    QTimer::singleShot(delay, &m_context.frame, [this] { Step(); });
}

void CommandWalk::Step()
{
    // While the oracle looks (it pumps events while it saves and opens the
    // project), the walk waits; a look that does not end is a hang.
    if (m_oracle && m_oracle->looking()) {
        ScheduleNext(10);
        return;
    }
    m_watchdog.Touch();
    if (m_ended)
        return;
    // The next step first: this one may not return before the event loop it
    // starts has ended.
    if (std::chrono::steady_clock::now() < m_pauseUntil || m_depth >= kDeepestStep) {
        ScheduleNext(10);
        return;
    }
    // Zero timers the last action started were due before this pass: they
    // ran first. Another pass lets those that they started run too.
    if (m_passesLeft > 0) {
        --m_passesLeft;
        ScheduleNext(0);
        return;
    }
    if (m_settling.Wait([this](const std::string& text) { m_context.log.Note(text); })) {
        ScheduleNext(10);
        return;
    }
    m_passesLeft = m_settling.passesAfterAction();
    ScheduleNext(0);
    ++m_depth;
    m_openSteps.push_back(m_context.log.actions() + 1);
    // In the main event loop what the program queued (calls, paints,
    // windows closed) runs first, as the loop would run it next. A dialog
    // that opens meanwhile is served by the walk inside it, and this step
    // holds its action. The oracle looks at the state the program settled in.
    const int actionsBefore = m_context.log.actions();
    if (m_depth == 1) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool hold = m_context.log.actions() != actionsBefore;
    if (m_oracle && !hold && !failed() && m_endingSteps == 0) {
        const oracle::Oracle::Outcome outcome = m_oracle->LookAfter(actionsBefore, m_depth - 1);
        if (!outcome.fault.empty())
            m_context.fault = outcome.fault;
        hold = outcome.holdAction;
    }
    if (!hold && (m_context.log.actions() >= m_actions || failed()))
        TakeEndingStep();
    else if (!hold)
        TakeStep();
    m_openSteps.pop_back();
    --m_depth;
    if (m_context.pause > 0) {
        m_pauseUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_context.pause);
        m_context.pause = 0;
    }
}

void CommandWalk::TakeStep()
{
    // A kind of step that finds nothing to act on gives way to another.
    constexpr int kAttempts = 8;
    if (QWidget* popup = QApplication::activePopupWidget())
        RunWeighted(m_context.random, PopupSteps(), kAttempts, m_context, *popup);
    else if (QWidget* dialog = m_settling.Front())
        DialogStep(m_context, *dialog);
    else
        RunWeighted(m_context.random, FrameSteps(), kAttempts, m_context, m_context.frame);
}

void CommandWalk::NoteOpenLoops()
{
    for (size_t i = 0; i + 1 < m_openSteps.size(); ++i)
        m_context.log.Note("still inside the event loop of the step from action #" + std::to_string(m_openSteps[i]));
    if (m_context.frame.longStepRunning())
        m_context.log.Note("the main window runs a long step");
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != &m_context.frame && window->isVisible() && walk_widgets::IsOwnWindow(*window))
            m_context.log.Note(std::string("window '") + window->windowTitle().toStdString() + "' (" +
                               window->metaObject()->className() + ") is shown");
#if defined(__SANITIZE_ADDRESS__)
    // The stack runs through every open loop down to the step that began it.
    if (m_openSteps.size() > 1)
        __sanitizer_print_stack_trace();
#endif
}

void CommandWalk::TakeEndingStep()
{
    if (++m_endingSteps > kEndingSteps) {
        // Modal loops are still open and may open again once left: the
        // process ends here, after the report.
        if (m_context.fault.empty())
            m_context.fault = "the program did not close within " + std::to_string(kEndingSteps) + " steps";
        NoteOpenLoops();
        m_context.log.ReportFailure(m_context.fault.c_str());
        std::_Exit(1);
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        ClosePopup(m_context, *popup);
        return;
    }
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        CloseDialog(m_context, *dialog);
        return;
    }
    // Inside an event loop that no modal dialog runs. A long step's pump (a
    // project being opened, perhaps waiting on a formula behind its Break
    // dialog) ends when the main window is closed, as a user ends it; other
    // loops end by themselves. Either takes its time (the Break dialog looks
    // for the close every 50 ms): the walk looks again after a pause, so
    // that its steps measure time the program had, not how fast it steps.
    if (m_depth > 1) {
        if (m_context.frame.longStepRunning() && !m_context.frame.closeWanted()) {
            m_context.log.Action("close the main window by its close box during a long step");
            user_input::CloseBox(m_context.frame);
        }
        m_context.pause = kEndingPauseMs;
        return;
    }
    if (m_context.frame.isVisible()) {
        m_context.log.Action("close the main window by its close box");
        user_input::CloseBox(m_context.frame);
        return;
    }
    m_ended = true;
    if (failed())
        m_context.log.ReportFailure(m_context.fault.c_str());
    QCoreApplication::exit(failed() ? 1 : 0);
}
