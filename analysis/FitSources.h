#pragma once
// What a fit needs of the graph windows: whether a graph shows functions of
// time, its free curves with their X datasets, and its formulas with their
// compiled code. The graph windows serve it; tests serve it with a fake.
#include <string>
#include <vector>

#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

namespace analysis {

// A free curve's points (X ascending) or an X dataset's abscissas.
struct FitCurveData {
    const double* x = nullptr;
    const double* y = nullptr; // null for an X dataset
    int count = 0;
    int xDataset = -1; // the free curve's X dataset in its graph
    std::string name;
};

// A formula of a graph: its code, whose local values the fit varies, and
// its computed curve (the values a weighting formula gives its points).
struct FitFormula {
    formula::OPDATA* code = nullptr;
    formula::EQDATA* eq = nullptr;
    const formula::FormulaGraph* graph = nullptr;
    const double* curveValues = nullptr;
    int curveCount = 0;
    std::string name;
    bool valid() const { return code && eq; }
    bool hasErrors() const { return !valid() || eq->errorFlag != 0; }
};

class FitGraphSource {
public:
    virtual ~FitGraphSource() = default;
    virtual bool isTimeGraph(int graph) const = 0;
    // Free curve `curve` of the graph; empty when there is none.
    virtual FitCurveData freeCurve(int graph, int curve) const = 0;
    // X dataset `dataset` of the graph; empty when there is none.
    virtual FitCurveData xDataset(int graph, int dataset) const = 0;
    // Formula `index` of the graph; invalid when there is none.
    virtual FitFormula formula(int graph, int index) = 0;
    virtual int graphCount() const { return 0; }
    virtual int formulaCount(int /*graph*/) const { return 0; }
    // The graph's curves depend on values the fit changed: recompute and
    // redraw them (window thread).
    virtual void refreshGraph(int /*graph*/) { }
};

// The graphs with a formula that compiled and whose code reads global
// parameters: their curves change with any global value.
inline std::vector<int> GraphsReadingGlobals(FitGraphSource& graphs)
{
    std::vector<int> found;
    for (int g = 0; g < graphs.graphCount(); ++g)
        for (int j = 0; j < graphs.formulaCount(g); ++j) {
            const FitFormula formula = graphs.formula(g, j);
            if (!formula.hasErrors() && (formula.code->usesGlobals || formula.code->passesGlobalLoc)) {
                found.push_back(g);
                break;
            }
        }
    return found;
}

} // namespace analysis
