/*
 * Finds the formula curves that a change of arrays, programs or parameters reaches, and computes
 * them or leaves them waiting. Two words carry the state between the methods: a formula's
 * updateWord (0 nothing to do, 1 waiting, 2 urgent) and the application's propagation word, which
 * decides whether a computed formula marks its readers. The smaller drivers mark formulas, have
 * UpdateFormulaCurvesFrom mark the readers and UpdateAllFormulaCurves compute them. The larger
 * ones compute by themselves, gather the results per graph in a Pass and refresh the changed
 * graphs at the end.
 */
#include "core/CurveUpdates.h"

#include "formula/Opcodes.h"

#include <algorithm>
#include <cstring>
#include <utility>

using formula::EQDATA;
using formula::OPDATA;

namespace {

// The drivers mark a formula computed in the current pass in its abort
// state, so that the formula evaluation's own propagation skips it too.
constexpr int32_t kDoneInPass = 1;

// An index outside the list reads as not set, so a list shorter than the current number of arrays
// or subroutines is valid: with 3 flags, index 3 gives false.
bool flagAt(const std::vector<std::uint8_t>& flags, int index)
{
    return index >= 0 && index < static_cast<int>(flags.size()) && flags[index] != 0;
}

// Restores an application word when a driver ends.
class SavedPropagation {
public:
    // Takes the word at construction, so a driver has to create it before its first
    // setFormulaPropagation; the destructor then restores the word on early returns too.
    explicit SavedPropagation(WindowState& windows)
        : m_windows(windows)
        , m_value(windows.formulaPropagation())
    {
    }
    ~SavedPropagation() { m_windows.setFormulaPropagation(m_value); }
    SavedPropagation(const SavedPropagation&) = delete;
    SavedPropagation& operator=(const SavedPropagation&) = delete;

private:
    WindowState& m_windows;
    int32_t m_value;
};

} // namespace

// The per-graph words of one pass: whether a graph only needs a redraw (all
// its recomputed curves are hidden) and whether it changed at all.
struct CurveUpdates::Pass {
    // A graph starts as unchanged and needing a redraw at most; the first recomputed formula that
    // asks for more clears redrawOnly for good.
    explicit Pass(int graphs)
        : redrawOnly(static_cast<size_t>(graphs), 1)
        , changed(static_cast<size_t>(graphs), 0)
    {
    }
    std::vector<std::uint8_t> redrawOnly;
    std::vector<std::uint8_t> changed;
};

CurveUpdates::CurveUpdates(WindowState& windows, CurveUpdateProject& project, CurveUpdateGraphs& graphs)
    : m_windows(windows)
    , m_project(project)
    , m_graphs(graphs)
{
}

// Built-in arrays are numbered after the user arrays, so this count is their offset: with 4 user
// arrays, ArrFA is array 4 + ArrFA.
int CurveUpdates::userArrayCount()
{
    return m_project.dependencyTables().userArrayCount;
}

bool CurveUpdates::isDone(int graph, int formula)
{
    return m_graphs.formulaCode(graph, formula).abortState == kDoneInPass;
}

void CurveUpdates::markDone(int graph, int formula)
{
    m_graphs.formulaCode(graph, formula).abortState = kDoneInPass;
}

// Resets just the marks of the drivers; an abort state with another value stays.
void CurveUpdates::clearDoneMarks(int graph)
{
    for (int f = 0; f < m_graphs.formulaCount(graph); ++f)
        if (isDone(graph, f))
            m_graphs.formulaCode(graph, f).abortState = 0;
}

// An open editor holds its own copy of the record, so both get the word; otherwise they would
// disagree on whether the curve waits.
void CurveUpdates::setUpdateWord(int graph, int formula, int word)
{
    m_graphs.formulaRecord(graph, formula).updateWord = static_cast<int16_t>(word);
    if (EQDATA* copy = m_project.formulaDocumentRecord(graph, formula))
        copy->updateWord = static_cast<int16_t>(word);
}

void CurveUpdates::markWaitingWhileDeferred()
{
    if (!m_windows.deferCurveUpdates())
        return;
    for (int g = 0; g < m_graphs.graphCount(); ++g)
        for (int f = 0; f < m_graphs.formulaCount(g); ++f)
            if (EQDATA& eq = m_graphs.formulaRecord(g, f); eq.status == 0)
                eq.status = 1;
}

void CurveUpdates::refreshGraph(int graph, bool redrawOnly, int a)
{
    if (redrawOnly) {
        m_graphs.redrawGraph(graph);
    } else {
        m_graphs.updateAfterDataChange(graph, 1, a, 1);
    }
    m_graphs.refillDataTable(graph);
}

// `object` names a subroutine by its number and an array by -1 - number: -3 is array 2. For these
// the answer comes from the flags in each formula's code, so it is as current as the last
// compilation. Other objects go to the dependency question, the one place where `kind` counts.
std::vector<std::vector<int>> CurveUpdates::CollectDependentFormulas(int object, int kind)
{
    const formula::DependencyTables& tables = m_project.dependencyTables();
    const int arrayTotal = tables.userArrayCount + formula::kBuiltInArrayCount;
    const int array = -1 - object;
    formula::DependencyQuestion question(tables, object, kind);
    std::vector<std::vector<int>> lists(static_cast<size_t>(m_graphs.graphCount()));
    for (int g = 0; g < m_graphs.graphCount(); ++g) {
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            const OPDATA& code = m_graphs.formulaCode(g, f);
            bool depends = false;
            if (object < 0 && array < arrayTotal)
                depends = flagAt(code.arrayRead, array);
            else if (object >= 0 && object < tables.subroutineCount)
                depends = flagAt(code.subDepends, object);
            else
                depends = question.CodeDependsOn(code);
            if (depends)
                lists[g].push_back(f);
        }
    }
    return lists;
}

// Marks the formulas that read the formula arrays and computes none. firstFormula applies to
// firstGraph alone: from (1, 2) it visits graph 1 from formula 2 on, then graph 2 from formula 0.
// The new word replaces an earlier one, also a 2 by a 1. On return the propagation word is 2.
void CurveUpdates::UpdateFormulaCurvesFrom(bool urgent, bool includeNF, int firstGraph, int firstFormula)
{
    const int u = userArrayCount();
    for (int g = std::max(firstGraph, 0); g < m_graphs.graphCount(); ++g) {
        for (int f = g == firstGraph ? std::max(firstFormula, 0) : 0; f < m_graphs.formulaCount(g); ++f) {
            // A formula in error is compiled before its flags are tested, as the error may be gone
            // by now.
            if (m_graphs.formulaRecord(g, f).errorFlag)
                m_graphs.compileFormula(g, f);
            const OPDATA& code = m_graphs.formulaCode(g, f);
            if (m_graphs.formulaRecord(g, f).errorFlag || code.abortState != 0)
                continue;
            const bool readsFormulas = flagAt(code.arrayRead, u + formula::ArrXF) ||
                flagAt(code.arrayRead, u + formula::ArrFA) || (includeNF && flagAt(code.arrayRead, u + formula::ArrNF));
            if (readsFormulas)
                setUpdateWord(g, f, urgent ? 2 : 1);
        }
    }
    m_windows.setFormulaPropagation(2);
}

void CurveUpdates::FollowNewFormula()
{
    // The computation of the new formula hands the marks on: its own word
    // of propagation decides that.
    const int32_t word = m_windows.formulaPropagation();
    UpdateFormulaCurvesFrom(m_project.recalcAfterBuiltInArrays() && !m_windows.deferCurveUpdates(), true, 0, 0);
    // UpdateFormulaCurvesFrom left the word at 2, with which FollowComputedFormula would turn the
    // new formula away unless it showed a new state.
    m_windows.setFormulaPropagation(word);
}

// Gives false when no formula was waiting. The program documents are then not refreshed, so a
// caller that needs them current in any case does that itself.
bool CurveUpdates::UpdateAllFormulaCurves(bool includeUrgent)
{
    SavedPropagation propagation(m_windows);
    m_windows.setRefreshProgramsOnRedraw(false);
    m_windows.setSliderSyncEnabled(false);
    // FollowComputedFormula acts on 1 and -1, so under -2 it marks no further readers while the
    // loop runs.
    m_windows.setFormulaPropagation(-2);
    bool updated = false;
    for (int g = 0; g < m_graphs.graphCount(); ++g) {
        bool graphUpdated = false;
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            const int word = m_graphs.formulaRecord(g, f).updateWord;
            if (word != 1 && !(includeUrgent && word == 2))
                continue;
            m_graphs.compileFormula(g, f);
            // Clears an abort state left from before, ahead of the evaluation; the done mark set
            // after it lasts through the graph's refresh.
            m_graphs.formulaCode(g, f).abortState = 0;
            graphUpdated = true;
            // Computed here: a graph's refresh leaves curves of their own
            // grid alone.
            m_graphs.evaluateFormula(g, f, -1);
            markDone(g, f);
        }
        if (!graphUpdated)
            continue;
        updated = true;
        m_graphs.selectNoCurve(g);
        m_graphs.updateAfterDataChange(g, 1, 1, 1);
        m_graphs.refillDataTable(g);
        clearDoneMarks(g);
    }
    m_windows.setSliderSyncEnabled(true);
    if (int current = m_graphs.currentGraph(); current >= 0 && current < m_graphs.graphCount())
        m_graphs.publishTimeSettings(current);
    if (updated)
        m_project.RefreshProgramDocuments();
    m_windows.setRefreshProgramsOnRedraw(true);
    return updated;
}

// Marks the readers of a formula just computed and tells whether it did. Word 1 marks them by the
// project's setting, -1 marks them as urgent in any case, 0 and -2 do nothing. Word 2 means the
// change is already handed on: the call returns false, unless `newState` makes the word count as
// 1. After marking, the word is 2, so later formulas do not repeat it.
bool CurveUpdates::FollowComputedFormula(int graph, int formula, bool newState)
{
    int32_t word = m_windows.formulaPropagation();
    // The graph shows another state: a change of its own, which the
    // handing-on of an earlier change does not hold back.
    if (newState && word == 2)
        word = 1;
    if (word != 1 && word != -1)
        return false;
    const bool now = m_project.recalcAfterBuiltInArrays() && !m_windows.deferCurveUpdates();
    UpdateFormulaCurvesFrom(now || word == -1, false, 0, 0);
    // The formula may read the formula arrays itself and have been marked just now; its values are
    // current, so it must not wait for itself.
    if (graph >= 0 && graph < m_graphs.graphCount() && formula >= 0 && formula < m_graphs.formulaCount(graph))
        setUpdateWord(graph, formula, 0);
    return true;
}

namespace {

// Equal values, NaN as NaN: a reader that gives NaN has not changed.
bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

// Computes the urgent readers until no value changes, then refreshes each graph concerned once.
// Without `compute`, or when the project does not recalculate by itself, the marks stay for a
// later update.
void CurveUpdates::FinishHandingOn(bool compute)
{
    // Read before the rounds set -2, because the old word decides the final one: 2 goes back to 1,
    // so the next change is handed on again, and others return unchanged.
    const int32_t wordBefore = m_windows.formulaPropagation();
    std::vector<std::pair<int, int>> readers;
    if (compute && m_project.recalcAfterBuiltInArrays())
        for (int g = 0; g < m_graphs.graphCount(); ++g)
            for (int f = 0; f < m_graphs.formulaCount(g); ++f)
                if (m_graphs.formulaRecord(g, f).updateWord == 2)
                    readers.emplace_back(g, f);
    if (!readers.empty()) {
        m_windows.setFormulaPropagation(-2);
        m_windows.setRefreshProgramsOnRedraw(false);
        Pass pass(m_graphs.graphCount());
        bool changed = true;
        // The number of readers bounds the rounds. If A reads B and B reads C, computed in that
        // order, round 1 makes C current, round 2 B and round 3 A. Formulas that read each other
        // stop at the bound too.
        for (size_t round = 0; changed && round < readers.size(); ++round) {
            changed = false;
            for (const auto& [g, f] : readers) {
                // A copy, as formulaValues gives a reference to values that the evaluation may
                // replace.
                const std::vector<double> before = m_graphs.formulaValues(g, f);
                m_graphs.evaluateFormula(g, f, 0);
                changed = changed || !SameValues(before, m_graphs.formulaValues(g, f));
                if (!m_graphs.formulaRecord(g, f).errorFlag && m_graphs.formulaVisible(g, f))
                    pass.redrawOnly[g] = 0;
                pass.changed[g] = 1;
            }
        }
        for (int g = 0; g < m_graphs.graphCount(); ++g) {
            if (!pass.changed[g])
                continue;
            if (pass.redrawOnly[g])
                m_graphs.redrawGraph(g);
            else
                m_graphs.updateAfterValueChange(g);
            m_graphs.refillDataTable(g);
        }
        m_project.RefreshProgramDocuments();
        m_windows.setRefreshProgramsOnRedraw(true);
    }
    // The change is handed on; a driver that waits meanwhile keeps its word.
    m_windows.setFormulaPropagation(wordBefore == 2 ? 1 : wordBefore);
}

// Compiles and computes the formulas that read `array`. The result tells whether there are
// dependents, and counts those already done as well.
bool CurveUpdates::followArray(int array, bool modelArrays, Pass& pass)
{
    const auto dependents = CollectDependentFormulas(-1 - array, 0);
    bool found = false;
    for (int g = 0; g < static_cast<int>(dependents.size()); ++g) {
        for (int f : dependents[g]) {
            found = true;
            // A driver follows several arrays; a formula that reads two of them is computed for
            // the first and skipped for the second.
            if (isDone(g, f))
                continue;
            m_graphs.compileFormula(g, f);
            m_graphs.evaluateFormula(g, f, 0);
            markDone(g, f);
            if (!m_graphs.formulaRecord(g, f).errorFlag && m_graphs.formulaVisible(g, f))
                pass.redrawOnly[g] = 0;
            if (!m_windows.deferCurveUpdates())
                pass.changed[g] = 1;
        }
        // Model and data curves change with the model arrays even where no formula reads them.
        if (modelArrays && m_graphs.showsModelOrDataCurves(g))
            pass.changed[g] = 1;
    }
    return found;
}

// `array` is an array number from 0 up, -1 for the group from ArrXC to ArrNF below, or a lower
// value for the model arrays. `changedGraphs`, if given, receives one word per graph, 1 where it
// was refreshed. A deferral in force on entry is switched off at the end.
void CurveUpdates::UpdateCurvesUsingArray(int array, std::vector<int>* changedGraphs)
{
    SavedPropagation propagation(m_windows);
    const int graphs = m_graphs.graphCount();
    const int u = userArrayCount();
    Pass pass(graphs);
    const bool userArray = array >= 0 && array < u;
    // User arrays are followed in any case. For built-in ones the project's setting decides, and
    // without it the curves wait instead of being computed.
    if (!userArray && !m_project.recalcAfterBuiltInArrays())
        m_windows.setDeferCurveUpdates(true);
    markWaitingWhileDeferred();

    const bool modelArrays = array < -1;
    std::vector<int> follow;
    if (array >= 0)
        follow = {array};
    else if (array == -1)
        follow = {u + formula::ArrXC, u + formula::ArrFC, u + formula::ArrNFC,
                  u + formula::ArrXF, u + formula::ArrFA, u + formula::ArrNF};
    else
        follow = {u + formula::ArrTA, u + formula::ArrXL, u + formula::ArrFT, u + formula::ArrFX};
    m_project.requestSubroutineReset();
    m_windows.setFormulaPropagation(0);

    bool found = false;
    // followArray stands before the ||, so each array is followed even after an earlier one has
    // found dependents.
    for (int a : follow)
        found = followArray(a, modelArrays, pass) || found;
    // A recomputed formula changes what FA exposes: one more pass for the
    // formulas that read it, and no further one.
    const int formulaArray = u + formula::ArrFA;
    if (found && array != -1 && array != formulaArray)
        followArray(formulaArray, false, pass);

    if (!m_windows.deferCurveUpdates()) {
        for (int g = 0; g < graphs; ++g) {
            for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
                if (m_graphs.formulaRecord(g, f).updateWord == 0)
                    continue;
                m_graphs.evaluateFormula(g, f, 0);
                markDone(g, f);
                if (!m_graphs.formulaRecord(g, f).errorFlag && m_graphs.formulaVisible(g, f))
                    pass.redrawOnly[g] = 0;
                pass.changed[g] = 1;
            }
        }
    }

    m_windows.setRefreshProgramsOnRedraw(false);
    double latestTime = 0.0;
    if (modelArrays) {
        latestTime = m_project.latestStoredTime();
        if (graphs == 0)
            m_graphs.fitTimeBar(latestTime);
    }
    for (int g = 0; g < graphs; ++g) {
        if (modelArrays) {
            m_graphs.timeToSliderPos(g, latestTime);
            pass.changed[g] = 1;
        }
        if (pass.changed[g])
            refreshGraph(g, pass.redrawOnly[g] != 0, -1);
        // The marks have to last through the graph's refresh. Unchanged graphs are cleared too,
        // since followArray sets marks even while updates are deferred.
        clearDoneMarks(g);
    }
    m_project.RefreshProgramDocuments();
    m_windows.setDeferCurveUpdates(false);
    m_windows.setRefreshProgramsOnRedraw(true);
    if (changedGraphs)
        changedGraphs->assign(pass.changed.begin(), pass.changed.end());
}

// Brings subroutines and formulas into line after edits or a removal, then handles the curves that
// depend on them. `removed` is a subroutine number, -1 for all subroutines, or -2 for no removal,
// with which step 4 compiles no formulas. Both ways out end the deferral and restore the
// propagation word.
void CurveUpdates::UpdateCurvesAfterProgramChange(bool ask, int removed)
{
    SavedPropagation propagation(m_windows);
    const int subroutines = m_project.dependencyTables().subroutineCount;
    const int graphs = m_graphs.graphCount();

    // 1. The changed subroutines: edited in their windows, or removed.
    std::vector<int> changedSubroutines;
    for (int s = 0; s < subroutines; ++s) {
        if (m_project.subroutineDocumentChanged(s)) {
            changedSubroutines.push_back(s);
            m_project.compileSubroutineDocument(s);
        } else if (removed == -1 || removed == s) {
            changedSubroutines.push_back(s);
        }
    }
    for (int g = 0; g < graphs; ++g)
        clearDoneMarks(g);
    std::vector<std::vector<std::uint8_t>> toUpdate(static_cast<size_t>(graphs));
    for (int g = 0; g < graphs; ++g)
        toUpdate[g].assign(static_cast<size_t>(m_graphs.formulaCount(g)), 0);
    Pass pass(graphs);

    // 2. Compile again what the change may have broken or mended, and find
    // the formulas that run a changed subroutine.
    std::vector<std::vector<std::vector<int>>> dependents;
    if (!changedSubroutines.empty()) {
        m_project.RecompileAllSubroutines(-1);
        for (int g = 0; g < graphs; ++g) {
            for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
                EQDATA& eq = m_graphs.formulaRecord(g, f);
                if (!m_graphs.formulaCode(g, f).callsSubroutines && !eq.errorFlag)
                    continue;
                // `eq` refers to the live record, so the old state is copied before compiling. A
                // new error and a mended one both count as a change.
                const int16_t before = eq.errorFlag;
                m_graphs.compileFormula(g, f);
                // A formula whose editor holds edits is computed when they are
                // applied; any other one follows its new error state now.
                if (eq.errorFlag != before &&
                    !m_project.formulaDocumentHoldsEdits(g, f, !m_windows.deferCurveUpdates())) {
                    toUpdate[g][f] = 1;
                    pass.changed[g] = 1;
                }
            }
        }
        // Collected before step 3, because a removal gives later subroutines new numbers and the
        // flags for `s` would then answer for another one.
        for (int s : changedSubroutines) {
            dependents.push_back(CollectDependentFormulas(s, 0));
            for (int g = 0; g < graphs; ++g)
                for (int f : dependents.back()[g]) {
                    toUpdate[g][f] = 1;
                    pass.changed[g] = 1;
                }
        }
    }

    // 3. Removal.
    if (removed >= 0 || removed == -1) {
        bool unstored = false;
        if (removed >= 0) {
            unstored = m_project.closeSubroutineDocument(removed);
        } else {
            for (int s = subroutines - 1; s >= 0; --s)
                m_project.closeSubroutineDocument(s);
        }
        if (!unstored) {
            m_project.removeSubroutine(removed);
            for (int g = 0; g < graphs; ++g) {
                for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
                    auto& calls = m_graphs.formulaCode(g, f).subDepends;
                    if (removed == -1)
                        calls.clear();
                    else if (removed < static_cast<int>(calls.size()))
                        calls.erase(calls.begin() + removed);
                }
            }
            m_project.RecompileAllSubroutines(-1);
        }
    }

    // 4. Every formula compiles against the subroutines as they are now.
    m_project.requestSubroutineReset();
    if (removed != -2)
        for (int g = 0; g < graphs; ++g)
            for (int f = 0; f < m_graphs.formulaCount(g); ++f)
                m_graphs.compileFormula(g, f);

    int marked = 0;
    for (const auto& graph : toUpdate)
        for (std::uint8_t word : graph)
            marked += word;
    if (marked == 0) {
        // A compilation for the project writer (removed -2) leaves waiting
        // curves waiting.
        const bool refresh = (removed != -2 && !UpdateAllFormulaCurves(true)) || !changedSubroutines.empty();
        // When UpdateAllFormulaCurves gives true it has refreshed the documents already; this
        // covers the case of nothing waiting and that of changed subroutines.
        if (refresh)
            m_project.RefreshProgramDocuments();
        m_windows.setDeferCurveUpdates(false);
        return;
    }
    // A refusal does not lose the change, it makes the curves wait. With `ask` false, a deferral
    // set by the caller stays in force, which is what ForceUpdateProgramCurves relies on.
    if (ask && !m_project.askUpdateDependentCurves(marked))
        m_windows.setDeferCurveUpdates(true);

    // 5. Compute the dependent curves, or let them wait. All of them here: a
    // graph's refresh leaves curves of their own grid alone.
    m_windows.setFormulaPropagation(0);
    markWaitingWhileDeferred();
    const bool deferred = m_windows.deferCurveUpdates();
    for (const auto& lists : dependents) {
        for (int g = 0; g < graphs; ++g) {
            for (int f : lists[g]) {
                if (f >= m_graphs.formulaCount(g) || isDone(g, f))
                    continue;
                m_graphs.evaluateFormula(g, f, 0);
                markDone(g, f);
                if (!m_graphs.formulaRecord(g, f).errorFlag)
                    pass.redrawOnly[g] = 0;
                if (!deferred)
                    pass.changed[g] = 1;
            }
        }
    }
    // The time of marking decides what happens to the readers. With automatic recalculation they
    // are marked here and, unless deferred, computed by the loop below; without it they are marked
    // after that loop with word 1 and wait.
    const bool recalc = m_project.recalcAfterBuiltInArrays();
    if (recalc)
        UpdateFormulaCurvesFrom(!deferred, false, 0, 0);
    if (!deferred) {
        for (int g = 0; g < graphs; ++g) {
            for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
                const EQDATA& eq = m_graphs.formulaRecord(g, f);
                if (eq.updateWord == 0)
                    continue;
                // The word asks for a computation, so a mark set while going through the lists
                // above must not hold it back.
                if (isDone(g, f))
                    m_graphs.formulaCode(g, f).abortState = 0;
                m_graphs.evaluateFormula(g, f, 0);
                markDone(g, f);
                if (!eq.errorFlag)
                    pass.redrawOnly[g] = 0;
                pass.changed[g] = 1;
            }
        }
    }
    if (!recalc)
        UpdateFormulaCurvesFrom(false, false, 0, 0);

    // 6. Redraw each changed graph once.
    m_windows.setFormulaPropagation(-2);
    m_windows.setRefreshProgramsOnRedraw(false);
    for (int g = 0; g < graphs; ++g) {
        if (!pass.changed[g])
            continue;
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            EQDATA& eq = m_graphs.formulaRecord(g, f);
            if (f < static_cast<int>(toUpdate[g].size()) && !toUpdate[g][f] &&
                (eq.ownPointCount < 0 || eq.updateWord == 2))
                markDone(g, f);
            // Word 2 ends with this pass; a word 1 stays, and its curve goes on waiting for
            // UpdateAllFormulaCurves.
            if (eq.updateWord == 2)
                setUpdateWord(g, f, 0);
        }
        m_graphs.selectNoCurve(g);
        refreshGraph(g, pass.redrawOnly[g] != 0, -1);
    }
    for (int g = 0; g < graphs; ++g)
        clearDoneMarks(g);
    m_project.RefreshProgramDocuments();
    m_windows.setDeferCurveUpdates(false);
    m_windows.setRefreshProgramsOnRedraw(true);
}

// Compiles the changed programs but leaves the dependent curves waiting: the deferral holds the
// evaluations back, -2 removes nothing and no question is asked. The driver ends the deferral.
void CurveUpdates::ForceUpdateProgramCurves()
{
    m_windows.setDeferCurveUpdates(true);
    UpdateCurvesAfterProgramChange(false, -2);
}

namespace {

bool NamesArrays(const formula::OPDATA& code)
{
    auto any = [](const std::vector<std::uint8_t>& marks) {
        return std::any_of(marks.begin(), marks.end(), [](std::uint8_t mark) { return mark != 0; });
    };
    return any(code.arrayRead) || any(code.arrayWritten);
}

} // namespace

void CurveUpdates::RecompileAllPrograms()
{
    RecompileSubroutinesAndCallers(true);
}

// Compiles without marking or computing a curve. The subroutines go first, as the formulas are
// compiled against them.
void CurveUpdates::CompileAllPrograms()
{
    m_project.RecompileAllSubroutines(-1);
    m_project.requestSubroutineReset();
    for (int g = 0; g < m_graphs.graphCount(); ++g)
        for (int f = 0; f < m_graphs.formulaCount(g); ++f)
            m_graphs.compileFormula(g, f);
    m_project.RefreshProgramDocuments();
}

void CurveUpdates::RecompileAfterSubroutineChange()
{
    RecompileSubroutinesAndCallers(false);
}

void CurveUpdates::RecompileSubroutinesAndCallers(bool libraryAndArrayUsers)
{
    m_project.RecompileAllSubroutines(-1);
    m_project.requestSubroutineReset();
    bool marked = false;
    for (int g = 0; g < m_graphs.graphCount(); ++g) {
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            formula::OPDATA& code = m_graphs.formulaCode(g, f);
            EQDATA& eq = m_graphs.formulaRecord(g, f);
            if (code.abortState < 0)
                continue;
            const bool usesLibraries = libraryAndArrayUsers && code.callsDll;
            if (!code.callsSubroutines && !usesLibraries && !(libraryAndArrayUsers && NamesArrays(code)) &&
                !eq.errorFlag)
                continue;
            const int16_t before = eq.errorFlag;
            m_graphs.compileFormula(g, f);
            // `code` and `eq` are references and show the new compilation, while `before` and
            // usesLibraries hold the old state. A formula that merely names arrays is compiled
            // above but marked here just when its error state changed.
            if (eq.errorFlag != before || (!eq.errorFlag && (code.callsSubroutines || usesLibraries))) {
                setUpdateWord(g, f, 1);
                marked = true;
            }
        }
    }
    if (marked) {
        UpdateFormulaCurvesFrom(false, false, 0, 0);
        UpdateAllFormulaCurves(false);
    }
    m_project.RefreshProgramDocuments();
}

// Computes the affected formulas at once and refreshes each graph after its last one. The formulas
// that read those curves are marked and computed after that, when the new values exist.
void CurveUpdates::UpdateCurvesAfterGlobalParameters()
{
    m_project.RecompileAllSubroutines(-1);
    m_project.requestSubroutineReset();
    bool changed = false;
    for (int g = 0; g < m_graphs.graphCount(); ++g) {
        bool graphChanged = false;
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            const formula::OPDATA& code = m_graphs.formulaCode(g, f);
            if (!m_graphs.formulaRecord(g, f).errorFlag && !code.usesGlobals && !code.usesUserArrays)
                continue;
            // Computed here: a graph's refresh leaves curves of their own grid alone.
            m_graphs.compileFormula(g, f);
            m_graphs.evaluateFormula(g, f, 0);
            graphChanged = true;
        }
        if (graphChanged)
            m_graphs.updateAfterDataChange(g, 1, 1, 1);
        changed = changed || graphChanged;
    }
    // The formulas that read the changed curves follow.
    if (changed) {
        UpdateFormulaCurvesFrom(false, false, 0, 0);
        UpdateAllFormulaCurves(false);
    }
    m_project.RefreshProgramDocuments();
}

void CurveUpdates::UpdateCurvesAfterExpression(const ExpressionEffects& effects)
{
    if (!effects.arrays && !effects.globals && !effects.locals)
        return;
    m_project.requestSubroutineReset();
    const formula::DependencyTables& tables = m_project.dependencyTables();
    const OPDATA* subroutine =
        effects.subroutine >= 0 && tables.subroutineCode ? tables.subroutineCode(effects.subroutine) : nullptr;
    const bool subroutineReadsLocals = subroutine && subroutine->usesLocals;
    bool marked = false;
    for (int g = 0; g < m_graphs.graphCount(); ++g) {
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            const OPDATA& code = m_graphs.formulaCode(g, f);
            if (code.abortState < 0 || m_graphs.formulaRecord(g, f).errorFlag)
                continue;
            bool reads = (effects.arrays && code.usesUserArrays) || (effects.globals && code.usesGlobals);
            if (effects.locals) {
                // Locals belong to one program: those of a subroutine reach the formulas that run
                // it, provided it reads locals, and those of a formula reach that formula alone.
                if (effects.subroutine >= 0)
                    reads = reads || (subroutineReadsLocals && flagAt(code.subDepends, effects.subroutine));
                else
                    reads = reads || (g == effects.graph && f == effects.formula && code.usesLocals);
            }
            if (reads) {
                setUpdateWord(g, f, 1);
                marked = true;
            }
        }
    }
    if (marked) {
        // UpdateAllFormulaCurves(false) takes word 1 and leaves word 2. With automatic
        // recalculation the readers get 1 and are computed now; without it they get 2 and stay for
        // an update that includes urgent ones, such as OnUpdateFormulaCurves.
        UpdateFormulaCurvesFrom(!m_project.recalcAfterBuiltInArrays(), false, 0, 0);
        UpdateAllFormulaCurves(false);
    }
}

// A formula in error is reached in any case. Without `changes`, using user arrays or globals is
// enough; otherwise the three words stand for user arrays, globals and the locals of the context
// program. With {0, 1, 0} a formula that uses globals is reached, an error-free one that uses just
// user arrays is not.
bool CurveUpdates::reachedByArrayChanges(const ArrayDependants& what, int graph, int formula)
{
    const formula::OPDATA& code = m_graphs.formulaCode(graph, formula);
    if (m_graphs.formulaRecord(graph, formula).errorFlag)
        return true;
    if (!what.changes)
        return code.usesUserArrays || code.usesGlobals;
    const std::array<int, 3>& changes = *what.changes;
    if ((changes[0] && code.usesUserArrays) || (changes[1] && code.usesGlobals))
        return true;
    if (!changes[2])
        return false;
    if (what.contextSubroutine < 0)
        return graph == what.contextGraph && formula == what.contextFormula && code.usesLocals;
    return flagAt(code.subDepends, what.contextSubroutine);
}

void CurveUpdates::UpdateArrayDependants(const ArrayDependants& what)
{
    m_project.RecompileAllSubroutines(-1);
    m_project.requestSubroutineReset();
    bool anyMarked = false;
    for (int g = 0; g < m_graphs.graphCount(); ++g) {
        for (int f = 0; f < m_graphs.formulaCount(g); ++f) {
            const formula::OPDATA& code = m_graphs.formulaCode(g, f);
            bool compiled = false;
            bool marked = false;
            if (what.recompileAll) {
                // Tested before and after compiling, so a formula that gains or loses its use of
                // user arrays is marked either way; `code` is a reference and follows the
                // compilation.
                const bool before = m_graphs.formulaRecord(g, f).errorFlag || code.usesUserArrays;
                m_graphs.compileFormula(g, f);
                compiled = true;
                marked = before || m_graphs.formulaRecord(g, f).errorFlag || code.usesUserArrays;
            } else if (NamesArrays(code)) {
                m_graphs.compileFormula(g, f);
                compiled = true;
            }
            marked = marked || reachedByArrayChanges(what, g, f);
            if (!marked)
                continue;
            if (!compiled)
                m_graphs.compileFormula(g, f);
            setUpdateWord(g, f, 1);
            anyMarked = true;
        }
    }
    if (anyMarked) {
        UpdateFormulaCurvesFrom(!m_project.recalcAfterBuiltInArrays(), false, 0, 0);
        UpdateAllFormulaCurves(false);
    }
    m_project.RefreshProgramDocuments();
}

// The slider synchronisation switched off here is switched on again inside UpdateAllFormulaCurves,
// which does so even when no formula waits; that call therefore has to follow the loop.
void CurveUpdates::OnUpdateAllGraphs()
{
    m_windows.setSliderSyncEnabled(false);
    for (int g = 0; g < m_graphs.graphCount(); ++g)
        m_graphs.updateAfterDataChange(g, 1, -1, 1);
    // A graph may have rescaled without a pass or a paint that shows the
    // program windows its new limits (one minimised, one not synchronised):
    // the pass ends with them refreshed, as the formula update's does.
    if (!UpdateAllFormulaCurves(false))
        m_project.RefreshProgramDocuments();
}

void CurveUpdates::OnUpdateFormulaCurves()
{
    UpdateAllFormulaCurves(true);
}

void CurveUpdates::RunTimeSyncPass(const std::function<void()>& pass)
{
    SavedPropagation propagation(m_windows);
    // A word from 0 up becomes 1, so the first formula that reports to FollowComputedFormula marks
    // the readers and sets 2. Negative words stay: -1 keeps forcing urgent marks, -2 keeps marking
    // off.
    if (m_windows.formulaPropagation() >= 0)
        m_windows.setFormulaPropagation(1);
    RunGraphsPass(pass);
}

// Marks the readers before the pass runs. The word is then 2, so formulas computed during the pass
// do not mark them again unless they show a new state.
void CurveUpdates::RunModelDataPass(const std::function<void()>& pass)
{
    SavedPropagation propagation(m_windows);
    UpdateFormulaCurvesFrom(m_windows.formulaPropagation() == -1, false, 0, 0);
    RunGraphsPass(pass);
}

// Holds back the program windows' refresh on redraws and does it once after the pass, provided
// some graph has a formula.
void CurveUpdates::RunGraphsPass(const std::function<void()>& pass)
{
    m_windows.setRefreshProgramsOnRedraw(false);
    pass();
    bool formulas = false;
    for (int g = 0; g < m_graphs.graphCount() && !formulas; ++g)
        formulas = m_graphs.formulaCount(g) > 0;
    if (formulas)
        m_project.RefreshProgramDocuments();
    m_windows.setRefreshProgramsOnRedraw(true);
}
