#pragma once
// Taking one curve or one X dataset out of a graph, with every reference by
// number that the graph and the fitting keep to the later ones: after the
// removal of a curve, formula or X dataset every reference to a later one
// drops by one, and a reference to the removed one goes with its owner.
#include <cstdint>

class GraphViewState;
struct AdditionalTimes;
struct FitState;

// What outside the graph refers to its curves and X datasets by number; either
// may be null.
struct CurveSetReferences {
    FitState* fit = nullptr;                    // its functions of the graph's window number
    AdditionalTimes* additionalTimes = nullptr; // X datasets of time graphs giving output times
};

struct CurveRemoval {
    bool removed = false;            // the stroke was a curve of the graph
    bool formulaOrFreeCurve = false; // the formulas need compiling anew
    int32_t removedXDataset = -1;    // the X dataset that went with its last member
    bool fittingResetNeeded = false; // a used dataset lost the dataset it was weighted by
    int64_t freedBytes = 0;          // value bytes no longer kept by the graph
};

// Deletes the curve with stroke number `stroke` (shown model functions, then
// XTDATA curves, formulas and free curves), renumbering what `references`
// keep of the graph with the curves.
CurveRemoval DeleteCurve(GraphViewState& s, int32_t stroke, const CurveSetReferences& references);

// Takes every model-function curve out of the graph (the shown model
// functions and the f(x=const,t) curves) with the fitting functions on them;
// formulas and free curves stay. False when it had none.
bool ClearModelCurves(GraphViewState& s, FitState* fit);

// Removes X dataset `k` and renumbers the links of formulas and free curves
// to later datasets. Returns the value bytes freed; nothing for an index
// outside the datasets.
int64_t RemoveXDataset(GraphViewState& s, int32_t k);
