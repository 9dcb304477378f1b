/*
 * Decides which formulas can be computed again and compared with what a graph holds.
 * RepeatableFormulas first gathers what all formulas and subroutines write, then judges one code
 * against that. StoppedValues remembers the values of stopped computations from one Note to the
 * next, and SettledFormula asks it along with the formula's own state.
 */
#include "tools/walk/oracle/FormulaChecks.h"

#include "core/FormulaData.h"
#include "graph/ui/GraphView.h"
#include "tools/walk/oracle/Look.h"

#include <algorithm>

namespace oracle {

RepeatableFormulas::RepeatableFormulas(const std::vector<CGraphView*>& graphs, const Subroutines& subroutines)
{
    // Only ever adds to the record, so the order of formulas and subroutines does not matter.
    const auto note = [this](const formula::OPDATA& code) {
        m_globalsWritten =
            m_globalsWritten || code.writesGlobals != 0 || code.passesGlobalLoc != 0 || code.writesByReference != 0;
        m_anyArrayWritten = m_anyArrayWritten || code.writesByReference != 0;
        if (m_arraysWritten.size() < code.arrayWritten.size())
            m_arraysWritten.resize(code.arrayWritten.size(), 0);
        for (size_t i = 0; i < code.arrayWritten.size(); ++i)
            m_arraysWritten[i] |= code.arrayWritten[i];
    };
    for (const CGraphView* graph : graphs)
        for (int32_t j = 0; j < graph->curves().formulaCount(); ++j)
            note(graph->curves().formula(j).code);
    // The entries of m_statefulCallees follow the order of the subroutines, because Of looks them
    // up by the index in subDepends.
    for (const formula::OPDATA& code : subroutines.codes) {
        note(code);
        m_statefulCallees.push_back(code.writesLocals != 0 ? 1 : 0);
    }
}

bool RepeatableFormulas::ReadsWritten(const formula::OPDATA& code) const
{
    if (m_globalsWritten && code.usesGlobals != 0)
        return true;
    // A write by reference may hit any array, so after one every array read counts. Otherwise the
    // index decides: with {0, 1} written, reading array 1 counts and reading array 0 does not.
    for (size_t i = 0; i < code.arrayRead.size(); ++i)
        if (code.arrayRead[i] != 0 && (m_anyArrayWritten || (i < m_arraysWritten.size() && m_arraysWritten[i] != 0)))
            return true;
    return false;
}

// A code that writes anything lasting is refused at once, as a second run could start from what
// the first left behind; then come its inputs and the subroutines it depends on.
bool RepeatableFormulas::Of(const formula::OPDATA& code) const
{
    if (code.usesVolatileFunctions != 0 || code.callsDll != 0 || code.writesArrays != 0 ||
        code.writesByReference != 0 || code.writesGlobals != 0 || code.writesLocals != 0 || ReadsWritten(code))
        return false;
    for (size_t k = 0; k < code.subDepends.size() && k < m_statefulCallees.size(); ++k)
        if (code.subDepends[k] != 0 && m_statefulCallees[k] != 0)
            return false;
    return true;
}

namespace {

bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    // The sizes come first because std::equal reads as many values from `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameNumber);
}

} // namespace

void StoppedValues::Note(const std::vector<CGraphView*>& graphs)
{
    // The graph is looked up among the open ones before its pointer is followed, since a closed
    // graph may be gone. An entry also goes once its formula's values differ from those noted.
    std::erase_if(m_stopped, [&graphs](const Stopped& stopped) {
        const bool graphOpen = std::find(graphs.begin(), graphs.end(), stopped.graph) != graphs.end();
        return !graphOpen || stopped.formula >= stopped.graph->curves().formulaCount() ||
            !SameValues(stopped.graph->curves().formula(stopped.formula).y, stopped.values);
    });
    for (const CGraphView* graph : graphs)
        for (int32_t j = 0; j < graph->curves().formulaCount(); ++j) {
            const FormulaCurve& curve = graph->curves().formula(j);
            // Holds keeps a formula that is still stopped from being noted twice.
            if (curve.code.abortState >= 2 && !Holds(*graph, j))
                m_stopped.push_back({graph, j, curve.y});
        }
}

// True only while the formula still shows the very values it was stopped with, whatever its
// abortState says now.
bool StoppedValues::Holds(const CGraphView& graph, int32_t j) const
{
    return std::any_of(m_stopped.begin(), m_stopped.end(), [&](const Stopped& stopped) {
        return stopped.graph == &graph && stopped.formula == j && j < graph.curves().formulaCount() &&
            SameValues(graph.curves().formula(j).y, stopped.values);
    });
}

bool SettledFormula(const CGraphView& graph, int32_t j, const StoppedValues& stopped)
{
    const FormulaCurve& curve = graph.curves().formula(j);
    // A new formula has no code until its window applies its text.
    const bool compiled = curve.code.nInstr > 0 || curve.code.nSlots > 0;
    return graph.formulas().formulaShown(j) && compiled && curve.eqData.errorFlag == 0 && curve.eqData.status != 2 &&
        !FormulaWaits(graph, j) && curve.code.abortState == 0 && !stopped.Holds(graph, j);
}

AxisLimits OwnGridLimits(const CGraphView& graph, int32_t j)
{
    const AxisLimits limits{graph.state().m_xMin, graph.state().m_xMax};
    const FormulaCurve& curve = graph.curves().formula(j);
    // Without a full grid of its own the formula gets the graph's limits.
    if (curve.eqData.ownPointCount <= 0 || curve.x.size() != static_cast<size_t>(curve.eqData.ownPointCount))
        return limits;
    // A grid of one point lies at the lower limit only.
    const AxisLimits grid{curve.x.front(), curve.x.size() > 1 ? curve.x.back() : limits.max};
    // The grid's own ends are used only while LimitsMoved finds no move from the graph's limits;
    // after a move the graph's limits count.
    return LimitsMoved(grid, limits) ? limits : grid;
}

bool FormulaWaits(const CGraphView& graph, int32_t j)
{
    const FormulaCurve& curve = graph.curves().formula(j);
    return curve.eqData.updateWord != 0 || curve.postponed != 0;
}

} // namespace oracle
