#pragma once
// A graph's curves as the elementary analysis and the smoothing see them:
// numbered model functions shown first (in the graph's order of shown
// functions), then the f(x=const,t) curves, the formulas and the free curves;
// their points read in place from the graph and the model data store, with
// the number formats their values print with.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <string>
#include <vector>

namespace analysis {

// Curve `index` of its kind: the place in the graph's list of shown model
// functions, an f(x=const,t) curve, a formula or a free curve.
using ::CurveKind;
using ::CurveRef;

// The curves of every kind, and the curve of each number (the numbering
// above, the graph's stroke numbers of its curves; numbers outside it give a
// free curve index out of range).
int CurveCount(const GraphViewState& graph);
CurveRef CurveOfNumber(const GraphViewState& graph, int number);
int NumberOfCurve(const GraphViewState& graph, CurveRef curve);

// The points of a curve, X and Y each double or float.
struct CurvePoints {
    const void* x = nullptr;
    int xIsDouble = 1;
    const void* y = nullptr;
    int yIsDouble = 1;
    int count = 0;

    double X(int i) const;
    double Y(int i) const;
};

// A curve's points as they stand; the caller holds the data lock. Model
// functions of a coordinate graph are the profile at the graph's current
// time index (none without one); formulas take the X values they were
// computed on.
CurvePoints PointsOf(const GraphViewState& graph, GraphModelData& data, CurveRef curve);

// The curve's name as the graph lists it.
std::string CurveName(const GraphViewState& graph, GraphModelData& data, CurveRef curve);

// The model function a shown model curve is: its number among the f(t)
// functions in a time graph, among the f(x,t) functions otherwise; -1 for
// other curves.
int ModelFunctionOf(const GraphViewState& graph, CurveRef curve);

// The project's number format for the curve's X or Y values: the one for
// double data or the one for float data. `formats` holds both, double first.
struct NumberFormats {
    std::string doubleData = "%-.14g";
    std::string floatData = "%-.7g";
    const std::string& of(int isDouble) const { return isDouble ? doubleData : floatData; }
};

} // namespace analysis
