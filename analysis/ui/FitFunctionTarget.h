#pragma once
// The fitting dialog as the formula and model-function selections see it:
// a chosen curve becomes the current fitting function, a renamed formula's
// name shows at once, and a curve deleted from its graph takes its fitting
// function along.
namespace analysis {

class FitFunctionTarget {
public:
    virtual ~FitFunctionTarget() = default;
    // The graph of the current fitting function, -1 for none.
    virtual int currentGraph() const = 0;
    // Curve `curve` of `graph` (a formula, or ~m for model function m)
    // becomes the current fitting function, appended when it was none.
    virtual void FunctionChosen(int graph, int curve) = 0;
    virtual void RefreshFunctionNames() = 0;
    // Removes the fitting function of that curve, when there is one, without
    // showing it yet; true when one went.
    virtual bool RemoveFunctionOf(int graph, int curve) = 0;
    // Shows the fitting functions, datasets and parameters anew.
    virtual void RefreshAfterRemoval() = 0;
};

} // namespace analysis
