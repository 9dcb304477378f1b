#pragma once
// What the fitting dialogs read and ask of the graph windows beyond what a
// fit itself needs (FitGraphSource): the graphs' titles and curves, the
// names of the model functions, axis ranges and current times, and the
// refreshes after parameters changed. The main frame's graphs serve it;
// tests serve it with a fake.
#include <string>
#include <utility>
#include <vector>

#include "analysis/FitSources.h"

namespace analysis {

class FitGraphs : public FitGraphSource {
public:
    // Where a formula takes its argument values from.
    static constexpr int kOwnAbscissas = -2;
    static constexpr int kModelAbscissas = -1; // the stored times, or the model's nodes

    int graphCount() const override = 0;
    virtual std::string graphTitle(int graph) const = 0;
    // The active graph, -1 for none.
    virtual int activeGraph() const = 0;
    int formulaCount(int graph) const override = 0;
    // kOwnAbscissas, kModelAbscissas, or the X dataset it is linked to.
    virtual int formulaAbscissas(int graph, int formula) const = 0;
    virtual int freeCurveCount(int graph) const = 0;
    // The model functions the graph shows, in the graph's order.
    virtual std::vector<int> shownModelFunctions(int graph) const = 0;
    // The model's f(t) functions (timeFunctions) or f(x,t) functions.
    virtual int modelFunctionCount(bool timeFunctions) const = 0;
    virtual std::string modelFunctionName(bool timeFunctions, int function) const = 0;
    // The graph's X axis limits (t in a graph of time functions), and its
    // current time.
    virtual std::pair<double, double> axisRange(int graph) const = 0;
    virtual double currentTime(int graph) const = 0;
    // Values the graph's formulas read changed: their curves are computed
    // anew and the graph is drawn.
    virtual void updateGraph(int graph) = 0;
    // The model data were deleted: every graph takes over the emptied store.
    virtual void recomputeFromModelData() = 0;

    // ---- What the formula and model function lists do to a graph.
    // Opens the editor of a new formula of the graph, or of formula `formula`.
    virtual void NewFormula(int graph) = 0;
    virtual void EditFormula(int graph, int formula) = 0;
    // The graph's "Copy curve" and "Copy formula" on formula `formula`.
    virtual void CopyCurve(int graph, int formula) = 0;
    virtual void CopyFormula(int graph, int formula) = 0;
    // Opens the graph's curve format and name dialog on formula `formula`;
    // true when OK renamed it.
    virtual bool FormatFormula(int graph, int formula) = 0;
    // Hides a shown formula curve keeping its look, or shows a hidden one
    // again in its place; the graph is then updated.
    virtual bool formulaShown(int graph, int formula) const = 0;
    virtual void SetFormulaShown(int graph, int formula, bool shown) = 0;
    // Deletes formula `formula` from the graph (its fitting function goes
    // with it), or the model function at `position` of the graph's list.
    virtual void DeleteFormula(int graph, int formula) = 0;
    virtual void DeleteModelFunction(int graph, int position) = 0;
    // The graph's "Select f(t) functions..." (its own kind's choice).
    virtual void ChooseModelFunctions(int graph) = 0;
};

} // namespace analysis
