#pragma once
// Which formulas the oracle can compute afresh and compare: those that give
// the same values at each computation of one state, and hold the values of
// the last computation of their present state.
#include "graph/AxisLimits.h"

#include <cstdint>
#include <vector>

class CGraphView;
struct Subroutines;

namespace formula {
class OPDATA;
}

namespace oracle {

class RepeatableFormulas {
public:
    // Over the formulas of `graphs` and the project's `subroutines`.
    RepeatableFormulas(const std::vector<CGraphView*>& graphs, const Subroutines& subroutines);

    // The code gives the same values at each computation of one state: it
    // reads no random numbers, clock or library function, writes no array
    // or parameter (its own local ones included), calls no subroutine that
    // keeps a state in its local parameters, and reads no array or global
    // parameter that a program of the project writes.
    bool Of(const formula::OPDATA& code) const;

private:
    bool ReadsWritten(const formula::OPDATA& code) const;

    bool m_globalsWritten = false;
    bool m_anyArrayWritten = false;         // a write through an address
    std::vector<uint8_t> m_arraysWritten;   // per array
    std::vector<uint8_t> m_statefulCallees; // per subroutine
};

// The values of formulas whose computation a Break stopped. The program
// keeps them, NaN from the point where the computation stopped, until the
// formula is computed again: the request after a Break is skipped once and
// sets the run state back to normal without computing. A computation afresh
// gives other values meanwhile, for a sound reason.
class StoppedValues {
public:
    // Notes every formula of `graphs` whose last computation a Break
    // stopped, and forgets a noted formula that holds other values now.
    void Note(const std::vector<CGraphView*>& graphs);
    // Formula j of `graph` still holds the values of a stopped computation.
    bool Holds(const CGraphView& graph, int32_t j) const;

private:
    struct Stopped {
        const CGraphView* graph;
        int32_t formula;
        std::vector<double> values;
    };
    std::vector<Stopped> m_stopped;
};

// Formula j of `graph` waits for "Update formula curves" or for the end of
// a job that postponed it.
bool FormulaWaits(const CGraphView& graph, int32_t j);

// The X limits over which formula j of `graph`, computed on its own grid,
// holds its values: the ends of that grid while they count as the graph's X
// limits, which moved beyond their 14th significant digit only since the
// grid was built (the graph computes nothing for such a move), else the
// graph's X limits.
AxisLimits OwnGridLimits(const CGraphView& graph, int32_t j);

// Formula j of `graph` holds the values of the last computation of its
// present state: it is shown, compiled, waits for no update and ran to its
// end (a Break stopped none of its computations since, and the values of
// none that `stopped` noted are still shown).
bool SettledFormula(const CGraphView& graph, int32_t j, const StoppedValues& stopped);

} // namespace oracle
