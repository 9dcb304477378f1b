#pragma once
// What the curve updates reach: the graph windows with their formulas, and
// the project's programs with the model data. The graph views and the
// application fill these; tests fake them.

#include "formula/CodeDependency.h"
#include "formula/EqData.h"
#include "formula/OpData.h"

#include <string>
#include <vector>

// The graphs in window order and their formula curves.
class CurveUpdateGraphs {
public:
    virtual ~CurveUpdateGraphs() = default;

    virtual int graphCount() const = 0;
    virtual int formulaCount(int graph) const = 0;
    virtual formula::EQDATA& formulaRecord(int graph, int formula) = 0;
    virtual formula::OPDATA& formulaCode(int graph, int formula) = 0;
    // Compiles the formula's text into its record and code.
    virtual void compileFormula(int graph, int formula) = 0;
    // Computes the formula's curve values (refill: also refill the graph's
    // data table); waits instead while curve updates are deferred.
    virtual void evaluateFormula(int graph, int formula, int refill) = 0;
    // The formula's computed values.
    virtual const std::vector<double>& formulaValues(int graph, int formula) const = 0;
    // A formula curve is visible when it has a line or a marker.
    virtual bool formulaVisible(int graph, int formula) const = 0;
    virtual bool showsModelOrDataCurves(int graph) const = 0;
    // Selects no curve of the graph.
    virtual void selectNoCurve(int graph) = 0;
    // Marks the legend for rebuilding when `legendOutdated` is set, rescales
    // as the axes ask and redraws.
    virtual void updateAfterDataChange(int graph, int legendOutdated, int a, int b) = 0;
    // Formula values changed in place, not their X values: rescales Y as
    // the axis asks and redraws.
    virtual void updateAfterValueChange(int graph) = 0;
    // Rebuilds the graph's curves from current data and repaints.
    virtual void redrawGraph(int graph) = 0;
    // Refills the graph's data table when it has one that shows data.
    virtual void refillDataTable(int graph) = 0;
    // Moves the graph's time slider to `time`.
    virtual void timeToSliderPos(int graph, double time) = 0;
    // The main frame's current graph, -1 for none.
    virtual int currentGraph() const = 0;
    // Hands the graph's axis and time settings to the main frame's time bar
    // and synchronises the bar with it.
    virtual void publishTimeSettings(int graph) = 0;
    // Without graphs: fits the main frame's time bar to `time`.
    virtual void fitTimeBar(double time) = 0;
};

// The project's programs, the program editor windows and the model data.
// Program editor windows come with the programming workspace; until then the
// defaults find none.
class CurveUpdateProject {
public:
    virtual ~CurveUpdateProject() = default;

    // The tables a dependency question reads.
    virtual const formula::DependencyTables& dependencyTables() = 0;
    // "After a change of built-in arrays, recalculate formulas that depend on them".
    virtual bool recalcAfterBuiltInArrays() const = 0;
    // The subroutines' run states need a reset before the next calculation.
    virtual void requestSubroutineReset() = 0;
    // Compiles the subroutines until their error states settle: those with
    // an error or reading something of the project, and `skip` (-1 none) in
    // any case.
    virtual void RecompileAllSubroutines(int skip) = 0;
    // Removes subroutine k from every list; later ones move down a number and
    // every code object loses k's call flag. k = -1 removes all of them.
    virtual void removeSubroutine(int k) = 0;
    // The last stored time, else the initial time; read under the data lock.
    virtual double latestStoredTime() = 0;

    // Program editor windows.
    // The record copy of a formula's open editor, null when it has none.
    virtual formula::EQDATA* formulaDocumentRecord(int /*graph*/, int /*formula*/) { return nullptr; }
    // True when a formula's open editor holds edits that its curve waits
    // for: text changed since its last compilation, or, with `activeCounts`,
    // it is the active program window.
    virtual bool formulaDocumentHoldsEdits(int /*graph*/, int /*formula*/, bool /*activeCounts*/) const
    {
        return false;
    }
    // True when subroutine s has an open editor with text changed since its
    // last compilation.
    virtual bool subroutineDocumentChanged(int /*s*/) const { return false; }
    virtual void compileSubroutineDocument(int /*s*/) { }
    // Closes subroutine s's editor without a question; true when it belonged
    // to a subroutine not stored yet.
    virtual bool closeSubroutineDocument(int /*s*/) { return false; }
    // Copies error states into the open program documents, redraws array windows.
    virtual void RefreshProgramDocuments() { }
    // Asks whether to update the curves that depend on changed programs.
    virtual bool askUpdateDependentCurves(int /*curves*/) { return true; }
};

// The open program editor windows as the application's curve updates reach
// them (WorkspaceCurveProject forwards its program window questions here).
class ProgramDocuments {
public:
    virtual ~ProgramDocuments() = default;
    virtual formula::EQDATA* formulaDocumentRecord(int graph, int formula) = 0;
    virtual bool formulaDocumentHoldsEdits(int graph, int formula, bool activeCounts) const = 0;
    virtual bool subroutineDocumentChanged(int s) const = 0;
    virtual void compileSubroutineDocument(int s) = 0;
    virtual bool closeSubroutineDocument(int s) = 0;
    virtual void RefreshProgramDocuments() = 0;
};
