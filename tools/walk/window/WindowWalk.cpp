/*
 * Drives the program in a loop: check for a fault, fetch the maps, check that input is taken in,
 * act, pause. Run() switches from TakeScreenStep() to TakeClosingStep() when the actions are used
 * up or the context holds a fault. The maps move into the shared context before a step, so a step
 * works on the state from just before it. A fault travels as a string, where empty means none, and
 * the first one found ends the loop.
 */
#include "tools/walk/window/WindowWalk.h"

#include "tools/walk/common/WalkLog.h"
#include "tools/walk/window/MapChannel.h"
#include "tools/walk/window/OutputWatch.h"
#include "tools/walk/window/ProgramRun.h"
#include "tools/walk/x11/XInput.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A program that runs its events answers within this; one that does not is
// hung, or waits in a loop nobody can reach.
constexpr auto kAnswerLimit = 30s;
// Time for the program to take in an action before the walk looks again.
constexpr auto kSettle = 30ms;
// Ending: closing what is open and the program may take this many steps.
constexpr int kClosingSteps = 400;

void Sleep(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

} // namespace

WindowWalk::WindowWalk(ScreenContext& context, ProgramRun& program, MapChannel& channel, const OutputWatch& output,
                       int actions)
    : m_context(context)
    , m_program(program)
    , m_channel(channel)
    , m_output(output)
    , m_actions(actions)
{
}

std::string WindowWalk::ProgramFault(bool closing)
{
    // The report is looked at first, since it names the cause where the exit status would show
    // just the consequence.
    if (const std::optional<std::string> report = m_output.report())
        return "a sanitizer reported an error (above): " + *report;
    const std::optional<std::string> ended = m_program.Ended();
    if (!ended)
        return {};
    // While closing, "exit code 0" is no fault; before that, even a clean exit is one.
    if (!closing || !m_program.EndedCleanly())
        return "the program ended (" + *ended + ")" + (closing ? " while it was closed" : " before the walk closed it");
    return {};
}

std::string WindowWalk::NoAnswer(int processId)
{
    const bool program = processId == m_program.processId();
    std::string fault =
        std::string(program ? "the program" : "a program it started (process " + std::to_string(processId) + ")") +
        " did not answer for " + std::to_string(kAnswerLimit.count()) +
        " s (a hang, or a modal loop the walk cannot reach)";
    // The sanitizers print the stack of the thread a signal stops.
    if (program) {
        // Up to 100 waits of 100 ms leave the program about 10 s to write its stack before the
        // caller goes on to kill it.
        m_program.SignalWindowThread(SIGABRT);
        for (int wait = 0; wait < 100 && !m_program.Ended(); ++wait)
            Sleep(100ms);
    }
    return fault;
}

std::string WindowWalk::AwaitEnd(bool closing)
{
    // The wait ends early once the program is gone, else after 300 sleeps of 100 ms. The status is
    // then judged by ProgramFault(), so an exit before closing still fails the walk.
    for (auto waited = 0ms; waited < kAnswerLimit; waited += 100ms) {
        if (m_program.Ended())
            break;
        Sleep(100ms);
    }
    if (!m_program.Ended())
        return closing ? "the program did not end within " + std::to_string(kAnswerLimit.count()) +
                " s after its main window closed"
                       : "the program left the widget map but runs on";
    return ProgramFault(closing);
}

void WindowWalk::NoteOtherPrograms(const std::vector<widget_map::Map>& maps)
{
    std::vector<int> now;
    // Index 0 is the program the walk started; Run() has checked that before it calls this.
    for (size_t i = 1; i < maps.size(); ++i)
        now.push_back(maps[i].processId);
    for (int process : now) {
        if (std::find(m_otherPrograms.begin(), m_otherPrograms.end(), process) == m_otherPrograms.end())
            m_context.log.Note("a program it started (process " + std::to_string(process) + ") shows its windows");
    }
    for (int process : m_otherPrograms) {
        if (std::find(now.begin(), now.end(), process) == now.end())
            m_context.log.Note("the program of process " + std::to_string(process) + " has gone");
    }
    m_otherPrograms = std::move(now);
}

std::string WindowWalk::InputWaiting(const std::vector<widget_map::Map>& maps)
{
    uint64_t taken = 0;
    for (const widget_map::Map& map : maps)
        taken += map.inputTaken;
    const auto now = std::chrono::steady_clock::now();
    // Compared with != and not >, because the sum also falls when a program goes and its count
    // drops out. A change in either direction restarts the wait and takes the presses given so far
    // as settled.
    if (taken != m_inputTaken) {
        m_inputTaken = taken;
        m_pressesGiven = m_context.input.presses();
        m_inputWaitsSince.reset();
        return {};
    }
    // No press was given since the last change, so an idle program is not blamed.
    if (m_context.input.presses() == m_pressesGiven)
        return {};
    // The clock starts at the first check that sees an unanswered press. With the count taken
    // staying at 12 while the presses given go from 6 to 7, the fault comes 30 s after that check,
    // unless the 12 changes first.
    if (!m_inputWaitsSince)
        m_inputWaitsSince = now;
    if (now - *m_inputWaitsSince < kAnswerLimit)
        return {};
    // The sanitizers print the stack of the thread a signal stops.
    m_program.SignalWindowThread(SIGABRT);
    // The program gets about 10 s to print its stack and end, as in NoAnswer().
    for (int wait = 0; wait < 100 && !m_program.Ended(); ++wait)
        Sleep(100ms);
    return "the program took no key or click in for " + std::to_string(kAnswerLimit.count()) +
        " s: its events run, but its input waits";
}

std::string WindowWalk::Run()
{
    const int process = m_program.processId();
    if (!m_channel.WaitFor(process, kAnswerLimit)) {
        // An early exit or a sanitizer report explains the missing connection better than the time
        // limit does, so it is preferred.
        const std::string fault = ProgramFault(false);
        return fault.empty() ? "the program did not connect to the widget map within 30 s" : fault;
    }
    int closingSteps = 0;
    for (;;) {
        // A fault the walk saw itself does not end it at once: the program is still closed, and
        // the fault is returned at the end unless a fault of the program's own replaces it.
        const bool closing = m_context.log.actions() >= m_actions || !m_context.fault.empty();
        if (std::string fault = ProgramFault(closing); !fault.empty())
            return fault;
        MapChannel::Maps maps = m_channel.Request(process, kAnswerLimit);
        if (maps.silent)
            return NoAnswer(*maps.silent);
        // Request() puts this program's map first when it answered, so another process in front,
        // or no map, means that it disconnected.
        if (maps.maps.empty() || maps.maps.front().processId != process) {
            // The program went from the map: it is ending.
            const std::string fault = AwaitEnd(closing);
            return fault.empty() ? m_context.fault : fault;
        }
        if (std::string fault = InputWaiting(maps.maps); !fault.empty())
            return fault;
        m_context.program = std::move(maps.maps.front());
        // Must stand between the two moves: the front map is already moved from, but the function
        // reads from index 1 on, and those maps are moved out next.
        NoteOtherPrograms(maps.maps);
        m_context.others.assign(std::make_move_iterator(maps.maps.begin() + 1),
                                std::make_move_iterator(maps.maps.end()));
        if (!closing) {
            TakeScreenStep(m_context);
        } else if (++closingSteps > kClosingSteps) {
            // Reached on the 401st closing pass, after 400 closing steps. A fault seen earlier is
            // the likelier reason and is reported instead.
            return m_context.fault.empty()
                ? "the program did not close within " + std::to_string(kClosingSteps) + " steps"
                : m_context.fault;
        } else if (!TakeClosingStep(m_context)) {
            // Nothing left to close: the main window went, the program ends.
            const std::string fault = AwaitEnd(true);
            return fault.empty() ? m_context.fault : fault;
        }
        // The pause holds for one step; without the reset below, later steps would wait as long.
        Sleep(m_context.pause > 0 ? std::chrono::milliseconds(m_context.pause) : kSettle);
        m_context.pause = 0;
    }
}
