#pragma once
// The Break dialog as the calculation's waiting side sees it. When a job runs
// longer than its time-out, the waiting thread runs the installed handler,
// which shows the dialog modally and polls the job every 50 ms through
// BreakCalcProgress. The user interface installs a handler that shows its
// dialog (on the window thread); tests install a scripted one. Without a
// handler the waiting side behaves as a dialog nobody presses: it waits
// until the job is done.
//
// This header is self-contained (no symbol of the formula library), so a
// dialog can implement the handler without linking the evaluator.

#include <functional>
#include <mutex>
#include <string>
#include <utility>

namespace formula {

// What the dialog shows: the caption and its six value fields.
struct BreakCalcFields {
    std::string caption;
    std::string graph;     // "Graph:"          "%d: %s", empty without a graph
    std::string formula;   // "Formula:"        the source's name
    std::string formulaId; // "Formula ID:"     "F%d", empty when the job is no formula of a graph
    std::string argument;  // "Argument value:" x in the project's number format, empty without a graph
    std::string points;    // "n ="             "%d / %d"
    std::string seconds;   // "Time:"           whole seconds since the job started
};

// The running job, read by the dialog on the thread that waits for the job.
class BreakCalcProgress {
public:
    virtual ~BreakCalcProgress() = default;
    // The fields when the dialog opens.
    virtual BreakCalcFields openFields() = 0;
    // One timer tick: false when the job is done or the application stops it
    // (the dialog closes itself and answers "not stopped"); else the fields
    // to show now.
    virtual bool tick(BreakCalcFields& fields) = 0;
};

// Runs the Break dialog modally; true when the user pressed "Stop
// calculation", false when it closed by itself or was closed by the user.
using BreakDialogHandler = std::function<bool(BreakCalcProgress&)>;

namespace detail {
struct BreakDialogSlot {
    std::mutex lock;
    BreakDialogHandler handler;
};
inline BreakDialogSlot& breakDialogSlot()
{
    static BreakDialogSlot slot;
    return slot;
}
} // namespace detail

// Installs the handler (an empty one restores the default); returns the
// previous one, so a test can put it back.
inline BreakDialogHandler setBreakDialogHandler(BreakDialogHandler handler)
{
    detail::BreakDialogSlot& slot = detail::breakDialogSlot();
    std::lock_guard guard(slot.lock);
    return std::exchange(slot.handler, std::move(handler));
}

inline BreakDialogHandler breakDialogHandler()
{
    detail::BreakDialogSlot& slot = detail::breakDialogSlot();
    std::lock_guard guard(slot.lock);
    return slot.handler;
}

} // namespace formula
