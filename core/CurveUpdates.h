#pragma once
// The curve updates after programs, arrays, model data or formulas changed:
// only the formula curves that depend on the change are compiled and
// computed again, and each affected graph is redrawn once; with updates
// deferred the dependent curves wait (update word 1) for "Update formula
// curves". The application words of WindowState are set during a pass and
// restored at its end.

#include "core/CurveUpdateTargets.h"
#include "core/WindowState.h"

#include <array>
#include <functional>
#include <vector>

class CurveUpdates {
public:
    CurveUpdates(WindowState& windows, CurveUpdateProject& project, CurveUpdateGraphs& graphs);

    // For every graph, the formulas that depend on (object, kind) (see
    // formula/CodeDependency.h), in order. Arrays in the array list are
    // answered from the read flags that the compiler folded already.
    std::vector<std::vector<int>> CollectDependentFormulas(int object, int kind);

    // Marks formulas that read other formulas' values (XF, FA, with includeNF
    // NF) waiting, from graph firstGraph and its formula firstFormula on;
    // urgent marks them to be made now (update word 2).
    void UpdateFormulaCurvesFrom(bool urgent, bool includeNF, int firstGraph, int firstFormula);
    // A formula joins its graph's formulas (its first apply): the formulas
    // that count formulas (NF) are marked as those that read formula values
    // are after a computation, and are made with them.
    void FollowNewFormula();
    // Compiles and computes the waiting formulas (with includeUrgent also
    // those of update word 2) and refreshes their graphs; true when any was.
    bool UpdateAllFormulaCurves(bool includeUrgent);
    // Formula `formula` of graph `graph` was computed anew outside these
    // drivers (the point dialog, its program window, a moved time or X
    // window, a fit). While the application's propagation word asks for it
    // (1 or -1; also 2 for a `newState` of a graph, which is a change of its
    // own), the formulas that read formula values (XF, FA) are marked and
    // the computed formula's own mark goes: to be made now with "After a
    // change of built-in arrays, recalculate formulas that depend on them"
    // and curve updates not deferred (update word 2), else waiting for
    // "Update formula curves" (1; 2 for the word -1, whose caller computes
    // them). The word becomes 2, so that the other computations of the same
    // change mark nothing again. True when it marked: FinishHandingOn is
    // due once the change is over.
    bool FollowComputedFormula(int graph, int formula, bool newState);
    // The change is over: with `compute` and the option above, the formulas
    // marked to be made now are computed and their graphs refreshed once (a
    // reader may read another: while one of them changed they are computed
    // again, at most as many times as there are readers). The next formula
    // computed is a new change.
    void FinishHandingOn(bool compute);
    // After array `array` changed (-1: the graphs' free curves and formulas,
    // other negative values: the model data). changedGraphs, when given,
    // receives one word per graph: 1 when the graph was updated.
    void UpdateCurvesUsingArray(int array, std::vector<int>* changedGraphs = nullptr);
    // After subroutines changed or subroutine `removed` was deleted (-1: all
    // of them, -2: none); ask: ask before the dependent curves are computed.
    void UpdateCurvesAfterProgramChange(bool ask, int removed);
    // Brings the program documents' compilations up to date, the dependent
    // curves left waiting.
    void ForceUpdateProgramCurves();
    // After the user library functions changed: every subroutine compiles
    // anew until the error states settle, then every formula whose code
    // names library functions, subroutines or arrays (their codes follow the
    // library functions) or that has an error; changed curves are computed.
    void RecompileAllPrograms();
    // After the model's functions changed in number or meaning: every
    // subroutine and every formula compiles anew, since their value tables
    // follow the model's functions; nothing is computed here.
    void CompileAllPrograms();
    // After a subroutine was added or moved: every subroutine compiles anew
    // until the error states settle, then every formula that calls
    // subroutines or has an error; changed curves are computed.
    void RecompileAfterSubroutineChange();
    // After the global parameters were applied: every subroutine compiles
    // anew, then every formula that uses global parameters or user arrays or
    // that has an error compiles anew and its curve is computed, then the
    // formulas that read formula curves.
    void UpdateCurvesAfterGlobalParameters();
    // After a parameter expression's calculation changed user arrays, global
    // parameters or the local parameters of one program (a subroutine, or
    // formula `formula` of graph `graph`): every formula in use, without
    // compile errors, that reads what changed is computed anew.
    struct ExpressionEffects {
        bool arrays = false;
        bool globals = false;
        bool locals = false;
        int subroutine = -1;
        int graph = -1;
        int formula = -1;
    };
    void UpdateCurvesAfterExpression(const ExpressionEffects& effects);
    // After user arrays were defined, changed, moved or taken out: every
    // subroutine compiles anew, then the formulas that name arrays; with
    // `recompileAll` every formula. The formulas that have a compile error,
    // had or have user arrays (with recompileAll), or that the changes reach
    // (changes: [0] user arrays, [1] global parameters, [2] the local
    // parameters of the context program: formula (contextGraph,
    // contextFormula) or the callers of subroutine contextSubroutine) are
    // computed anew; without changes those that use user arrays or global
    // parameters.
    struct ArrayDependants {
        bool recompileAll = false;
        const std::array<int, 3>* changes = nullptr;
        int contextSubroutine = -1;
        int contextGraph = -1;
        int contextFormula = -1;
    };
    void UpdateArrayDependants(const ArrayDependants& what);
    // Compiles every subroutine anew (their code binds global values by
    // address).
    void RecompileAllSubroutines() { m_project.RecompileAllSubroutines(-1); }

    // "Update all graphs" and "Update formula curves".
    void OnUpdateAllGraphs();
    void OnUpdateFormulaCurves();

    // One pass that hands a graph's time state to the t-synchronised graphs
    // (`pass`): the formula update request is set meanwhile, and the graphs
    // it redraws leave the program windows alone; afterwards the program
    // windows show their programs' states once when some graph has formulas.
    void RunTimeSyncPass(const std::function<void()>& pass);
    // One pass in which the graphs take new model data (`pass`): first the
    // formulas that read formula curves (XF, FA) are marked to be computed
    // with their graph's, then as a time synchronisation pass.
    void RunModelDataPass(const std::function<void()>& pass);

private:
    struct Pass;
    int userArrayCount();
    bool isDone(int graph, int formula);
    void markDone(int graph, int formula);
    void clearDoneMarks(int graph);
    void setUpdateWord(int graph, int formula, int word);
    void markWaitingWhileDeferred();
    // Refreshes a changed graph: redraw only, or a full refresh with rescaling.
    void refreshGraph(int graph, bool redrawOnly, int a);
    bool followArray(int array, bool modelArrays, Pass& pass);
    bool reachedByArrayChanges(const ArrayDependants& what, int graph, int formula);
    void RecompileSubroutinesAndCallers(bool libraryAndArrayUsers);
    // Runs `pass` with the graphs' redraws leaving the program windows
    // alone, then refreshes those once when some graph has formulas.
    void RunGraphsPass(const std::function<void()>& pass);

    WindowState& m_windows;
    CurveUpdateProject& m_project;
    CurveUpdateGraphs& m_graphs;
};
