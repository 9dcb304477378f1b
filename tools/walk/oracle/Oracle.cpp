/*
 * Decides after each action of the walk what is looked at, and turns differences into an outcome.
 * LookAfter guards the step with a BreakAnswer and hands over to TakeLook, which finishes a round
 * trip left open, looks at the modal dialog in front, or looks at the windows at a quiet moment. A
 * round trip spans two calls: StartRoundTrip saves, opens and keeps the earlier content, and
 * FinishRoundTrip compares it in the next call. Formulas stopped by a Break are noted along the
 * way, because their values differ from a fresh computation for a sound reason.
 */
#include "tools/walk/oracle/Oracle.h"

#include "app/CurvidorProgram.h"
#include "core/FormulaProject.h"
#include "core/GraphApp.h"
#include "core/ModelHost.h"
#include "frame/ui/BreakCalcDlg.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"
#include "tables/ui/XSetDialog.h"

#include <QApplication>
#include <QTimer>

#include <cstdint>

namespace oracle {

namespace {

// While it lives, a computation that asks for a Break (its dialog shown) is
// stopped as "Stop calculation" stops it, and noted; `stopped` runs once the
// stopped computation returned.
class BreakAnswer {
public:
    BreakAnswer(const std::function<void(const std::string&)>& note, const std::function<void()>& stopped)
    {
        // The lambda holds copies of both functions, so the arguments may be temporaries. The
        // timer can only fire while events are processed during the computation.
        QObject::connect(&m_timer, &QTimer::timeout, [this, note, stopped] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<CBreakCalcDlg*>(window); dialog && dialog->isVisible()) {
                    note("oracle: stopped a computation that asked for a Break");
                    dialog->accept();
                    // Runs when control is back in an event loop, not inside the dialog's answer.
                    // The timer is the context object, so the call is dropped if this object is
                    // gone by then; TakeLook notes the stopped formulas at its start anyway.
                    QTimer::singleShot(0, &m_timer, stopped);
                }
        });
        m_timer.start(CBreakCalcDlg::kTimerMs);
    }

private:
    QTimer m_timer;
};

// Nothing runs that changes the windows' state by itself meanwhile.
bool NothingUnderWay(const OracleParts& parts)
{
    const ModelHost& host = parts.app.host();
    return !parts.frame.longStepRunning() && !host.simulationRunning() && !host.fitRunning() && !host.importRunning() &&
        !parts.app.formulas().calculationRunning() && !parts.program.projectCommands().busy();
}

} // namespace

// The first round trip is due after a full interval, with the default rhythm at action 100 and not
// at the start.
Oracle::Oracle(OracleParts parts, std::function<void(const std::string&)> note, std::string roundTripPath,
               OracleRhythm rhythm)
    : m_parts(parts)
    , m_note(std::move(note))
    , m_roundTripPath(std::move(roundTripPath))
    , m_rhythm(rhythm)
    , m_nextRoundTrip(rhythm.roundTripEvery)
{
}

bool Oracle::Quiet(int depth) const
{
    return depth == 0 && !QApplication::activePopupWidget() && !QApplication::activeModalWidget() &&
        NothingUnderWay(m_parts);
}

std::vector<Difference> Oracle::LookAtWindows(bool formulas, bool tools) const
{
    std::vector<LookPair> pairs;
    LookAtTables(m_parts, pairs);
    LookAtLegends(m_parts, pairs);
    LookAtPointDialog(m_parts, pairs);
    if (tools)
        LookAtProgrammingTools(m_parts, pairs);
    if (formulas)
        LookAtFormulas(m_parts, m_stopped, pairs);
    std::vector<Difference> differences;
    // Nothing is cut here; Fault limits what reaches the log.
    for (const LookPair& pair : pairs)
        for (Difference& difference : Compare(pair.shown, pair.fresh, SIZE_MAX))
            differences.push_back(std::move(difference));
    return differences;
}

// `differences` must not be empty, as the outcome quotes the first one. Of 15 differences, 12 are
// logged and the rest become "and 3 more differences".
Oracle::Outcome Oracle::Fault(const std::vector<Difference>& differences, const std::string& what)
{
    constexpr size_t kNoted = 12;
    for (size_t i = 0; i < differences.size() && i < kNoted; ++i)
        m_note("oracle: " + Describe(differences[i]));
    if (differences.size() > kNoted)
        m_note("oracle: and " + std::to_string(differences.size() - kNoted) + " more differences");
    return {what + ": " + Describe(differences.front()), false};
}

Oracle::Outcome Oracle::LookAfter(int actions, int depth)
{
    m_looking = true;
    // Must live through the whole look, since fresh computations and an open can bring up the
    // Break dialog.
    const BreakAnswer breaks(m_note, [this] { NoteStoppedFormulas(); });
    Outcome outcome = TakeLook(actions, depth);
    m_looking = false;
    return outcome;
}

void Oracle::NoteStoppedFormulas()
{
    // A computation under way writes its formula's values meanwhile.
    if (m_parts.app.formulas().calculationRunning())
        return;
    m_stopped.Note(GraphViewsOf(m_parts.frame.graphs()));
}

Oracle::Outcome Oracle::TakeLook(int actions, int depth)
{
    NoteStoppedFormulas();
    // An open round trip goes first, before the check of the action number: the walk was held, so
    // the number may not have changed.
    if (m_beforeRoundTrip)
        return FinishRoundTrip();
    // The number is stored only once a look is really taken, so a moment that was not quiet is
    // tried again.
    if (actions == m_lastLook)
        return {};
    const std::string after = " after action #" + std::to_string(actions);
    // The modal "X datasets" dialog in front, nothing open over it.
    if (QWidget* modal = QApplication::activeModalWidget(); depth > 0 && modal && dynamic_cast<CXSetDialog*>(modal) &&
        !QApplication::activePopupWidget() && NothingUnderWay(m_parts)) {
        m_lastLook = actions;
        std::vector<LookPair> pairs;
        LookAtXDatasetDialog(m_parts, *modal, pairs);
        for (const LookPair& pair : pairs)
            if (const std::vector<Difference> differences = Compare(pair.shown, pair.fresh, SIZE_MAX);
                !differences.empty())
                return Fault(differences, "what is shown differs from a fresh look" + after);
        return {};
    }
    if (!Quiet(depth))
        return {};
    m_lastLook = actions;
    ++m_looks;
    // With the default rhythm, looks 2, 4, 6 take in the tools and looks 4 and 8 the formulas as
    // well. Both intervals are divisors and must not be 0.
    const std::vector<Difference> differences =
        LookAtWindows(m_looks % m_rhythm.formulasEvery == 0, m_looks % m_rhythm.toolsEvery == 0);
    if (!differences.empty())
        return Fault(differences, "what is shown differs from a fresh look" + after);
    // The due action may pass without a quiet moment, hence >=. If action 100 is missed and 103 is
    // quiet, the trip starts at 103 and the next is due at 203.
    if (m_rhythm.roundTripEvery > 0 && actions >= m_nextRoundTrip)
        return StartRoundTrip(actions);
    return {};
}

Oracle::Outcome Oracle::StartRoundTrip(int actions)
{
    // Set before the save, so a failed save waits a full interval too.
    m_nextRoundTrip = actions + m_rhythm.roundTripEvery;
    AnsweredProjectCommands commands(m_parts);
    m_note("oracle: the project saved and opened again");
    const bool saved = commands.SaveAs(m_roundTripPath);
    if (!saved) {
        m_note("oracle: the project was not saved; no round trip");
        return {};
    }
    // Saving takes the program windows' edits first: the content is what
    // the file was written from.
    std::vector<Look> before = ProjectContent(m_parts, m_stopped);
    const bool opened = commands.Open(m_roundTripPath);
    // The open computes formulas, and a Break may have stopped some of them.
    NoteStoppedFormulas();
    for (const std::string& text : commands.asked())
        m_note("oracle: answered '" + text + "'");
    if (!opened)
        return {"the project saved after action #" + std::to_string(actions) + " did not open again", false};
    m_beforeRoundTrip = std::move(before);
    return {{}, true};
}

Oracle::Outcome Oracle::FinishRoundTrip()
{
    // Taken out and reset before any return; otherwise each later TakeLook would end up here
    // again.
    const std::vector<Look> before = std::move(*m_beforeRoundTrip);
    m_beforeRoundTrip.reset();
    if (!Quiet(0)) {
        m_note("oracle: the project opened again is not looked at: the program is busy");
        return {};
    }
    const std::vector<Look> after = ProjectContent(m_parts, m_stopped);
    const std::vector<Difference> differences = CompareContent(before, after);
    if (!differences.empty())
        return Fault(differences, "the project opened again differs from the project saved");
    return {};
}

} // namespace oracle
