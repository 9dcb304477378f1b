#pragma once
// The walk's oracle: after the walk's actions, at a quiet moment (no popup,
// no modal dialog, no long step, no run of the model, no fit, no import and
// no formula job under way), it compares what the open windows show with
// what a fresh look at the same state shows (WindowLooks.h), and every so
// often saves the project, opens it again in the same program and compares
// what the project holds before and after (ProjectRoundTrip.h). A
// difference fails the walk with the action after which it was seen. The
// "X datasets" dialog, which is modal, is looked at while it is the dialog
// in front.
#include "tools/walk/oracle/ProjectRoundTrip.h"
#include "tools/walk/oracle/WindowLooks.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace oracle {

// How often the costlier looks are taken: every so many looks at a quiet
// moment, and the round trip every so many actions (0: never).
struct OracleRhythm {
    int formulasEvery = 4;
    int toolsEvery = 2;
    int roundTripEvery = 100;
};

class Oracle {
public:
    // `note` records what the oracle saw or did in the walk's log.
    Oracle(OracleParts parts, std::function<void(const std::string&)> note, std::string roundTripPath,
           OracleRhythm rhythm = {});

    struct Outcome {
        // What differed, empty when nothing did.
        std::string fault;
        // The walk takes no action in this step: a project opened again is
        // looked at after the program had its turn.
        bool holdAction = false;
    };
    // A look after action `actions`, when the moment is quiet; `depth` is
    // the number of the walk's steps under way (0: none, the walk stands in
    // the program's main event loop). The walk waits meanwhile: the look
    // answers what its own work asks (message boxes by their default
    // buttons, a Break dialog by "Stop calculation").
    Outcome LookAfter(int actions, int depth);

    // A look is under way: the walk waits.
    bool looking() const { return m_looking; }

    // The looks at the windows now: the tables, legends and the point
    // dialog, and the formulas and the programming tools when asked for.
    std::vector<Difference> LookAtWindows(bool formulas, bool tools) const;

private:
    Outcome TakeLook(int actions, int depth);
    bool Quiet(int depth) const;
    Outcome Fault(const std::vector<Difference>& differences, const std::string& what);
    Outcome StartRoundTrip(int actions);
    Outcome FinishRoundTrip();
    void NoteStoppedFormulas();

    OracleParts m_parts;
    std::function<void(const std::string&)> m_note;
    const std::string m_roundTripPath;
    const OracleRhythm m_rhythm;
    int m_lastLook = -1;
    int m_looks = 0;
    int m_nextRoundTrip = 0;
    bool m_looking = false;
    // The project's content before the round trip whose file was opened.
    std::optional<std::vector<Look>> m_beforeRoundTrip;
    // Formulas that still show what a Break left of their computation.
    StoppedValues m_stopped;
};

} // namespace oracle
