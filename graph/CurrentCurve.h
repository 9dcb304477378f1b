#pragma once
// The current object of a graph and the current point of each of its curves:
// what a click selects, where a curve's point starts, and stepping from curve
// to curve as the point dialog does.
#include "graph/CurveHitTest.h"

#include <array>
#include <vector>

class CurrentCurve {
public:
    // The current point of the curve with selection number `selection`, -1
    // while none was chosen. Model functions keep theirs by function number,
    // so that a function shown again finds it.
    int32_t PointOf(const GraphViewState& graph, int32_t selection) const;
    void SetPointOf(const GraphViewState& graph, int32_t selection, int32_t point);
    // The curve with selection number `selection` is about to be deleted: its
    // current point goes and the later curves of its kind keep theirs. A
    // model function keeps its point for when it is shown again.
    void ForgetCurve(const GraphViewState& graph, int32_t selection);

    // A click at `at`: an object under it becomes current, a curve with the
    // point hit as its current point. Returns what was hit.
    GraphHit Click(GraphViewState& graph, const StrokeList& strokes, const GraphHitAreas& areas, PixelPoint at);

    // Makes the graph's current curve the point dialog's subject: a curve
    // without a current point starts at point 0 with mode 1, else at
    // StartingPoint. Returns the current point, -1 for no drawn curve.
    int32_t BeginCurrentCurve(const GraphViewState& graph, const StrokeList& strokes, int mode, const PixelRect& plot);

    // Steps to the next (or previous) stroke with points, makes it current
    // with the point nearest to abscissa x, and returns its point count; 0
    // when there is no such stroke.
    int SelectAdjacentCurve(GraphViewState& graph, const StrokeList& strokes, bool backwards, double x);

    // The stroke of the current selection and its point count; null and 0
    // when it has none.
    int FindSelectedStroke(const GraphViewState& graph, const StrokeList& strokes, const CStroke*& stroke) const;

private:
    // The slot of a curve's current point, or null for a selection that is
    // no curve.
    int32_t* Slot(const GraphViewState& graph, int32_t selection);

    // Current points of model functions by number, f(x=const,t) curves,
    // formulas and free curves; grown on demand.
    std::array<std::vector<int32_t>, 4> m_points;
    // The stroke of the last step, where the next one starts.
    int m_strokePosition = -1;
};

// The formula the graph has selected (its number among the graph's
// formulas), -1 when the selection is no formula.
int32_t SelectedFormula(const GraphViewState& graph);
