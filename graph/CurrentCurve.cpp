/*
 * Turns a graph's selection number into a kind of curve and an index within that kind, and keeps a
 * current point under the pair. Clicks and steps from stroke to stroke can change both the graph's
 * selection and the stored point, while the start of the point dialog fills in a point where none
 * is stored. The stroke position of the last step is held apart from the selection, because the
 * two are numbered differently.
 */
#include "graph/CurrentCurve.h"

namespace {

// Where a curve keeps its current point: the kind (model function,
// f(x=const,t) curve, formula, free curve) and the index among its kind;
// false for a selection that is no curve.
bool Locate(const GraphViewState& graph, int32_t selection, size_t& kind, size_t& index)
{
    if (selection < 0)
        return false;
    // The order of these counts is the order of the selection numbers. With counts 2, 1, 3, 0,
    // selection 4 becomes 2, then 1, which is below 3: kind 2, index 1.
    const int32_t counts[] = {graph.m_curves.modelFunctionCount(), graph.m_curves.modelCurveCount(),
                              graph.m_curves.formulaCount(), graph.m_curves.freeCurveCount()};
    for (kind = 0; kind < 4; ++kind) {
        if (selection < counts[kind]) {
            index = static_cast<size_t>(kind == 0 ? graph.m_curves.shownModelFunction(selection) : selection);
            return true;
        }
        selection -= counts[kind];
    }
    return false; // a marker or free-form line
}

} // namespace

int32_t* CurrentCurve::Slot(const GraphViewState& graph, int32_t selection)
{
    size_t kind = 0;
    size_t index = 0;
    if (!Locate(graph, selection, kind, index))
        return nullptr;
    std::vector<int32_t>& points = m_points[kind];
    if (index >= points.size())
        points.resize(index + 1, -1);
    // The pointer may dangle once this vector grows or loses an entry, so use it at once.
    return &points[index];
}

int32_t CurrentCurve::PointOf(const GraphViewState& graph, int32_t selection) const
{
    size_t kind = 0;
    size_t index = 0;
    // Reading does not grow the store: an index past its end gives -1, the same as a grown entry
    // not yet set.
    if (!Locate(graph, selection, kind, index) || index >= m_points[kind].size())
        return -1;
    return m_points[kind][index];
}

void CurrentCurve::SetPointOf(const GraphViewState& graph, int32_t selection, int32_t point)
{
    if (int32_t* slot = Slot(graph, selection))
        *slot = point;
}

// Call it while the curve still counts among the graph's curves, since its kind and index come
// from the present counts.
void CurrentCurve::ForgetCurve(const GraphViewState& graph, int32_t selection)
{
    size_t kind = 0;
    size_t index = 0;
    if (!Locate(graph, selection, kind, index))
        return;
    // The strokes are numbered anew: the next step starts from the first.
    m_strokePosition = -1;
    std::vector<int32_t>& points = m_points[kind];
    if (kind != 0 && index < points.size())
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
}

GraphHit CurrentCurve::Click(GraphViewState& graph, const StrokeList& strokes, const GraphHitAreas& areas,
                             PixelPoint at)
{
    const GraphHit hit = HitTestGraph(at, areas, graph, strokes);
    if (hit.selection < 0)
        return hit;
    graph.m_selectedStroke = hit.selection;
    // A hit without a point index changes the selection but leaves the stored point and the step
    // position.
    if (hit.pointIndex >= 0) {
        SetPointOf(graph, hit.selection, hit.pointIndex);
        m_strokePosition = StrokeOfSelection(graph, hit.selection);
    }
    return hit;
}

int32_t CurrentCurve::BeginCurrentCurve(const GraphViewState& graph, const StrokeList& strokes, int mode,
                                        const PixelRect& plot)
{
    const CStroke* stroke = nullptr;
    if (FindSelectedStroke(graph, strokes, stroke) == 0)
        return -1;
    int32_t* slot = Slot(graph, graph.m_selectedStroke);
    // A stored point wins over both starts, so mode matters only while the slot is still negative.
    if (*slot < 0)
        *slot = mode == 1 ? 0 : StartingPoint(*stroke, plot);
    return *slot;
}

int CurrentCurve::SelectAdjacentCurve(GraphViewState& graph, const StrokeList& strokes, bool backwards, double x)
{
    const int next = AdjacentStrokeWithPoints(strokes, m_strokePosition, backwards);
    if (next < 0)
        return 0;
    const int32_t selection = SelectionOfStroke(graph, next);
    // Both refusals come before the first write, so a failed step leaves selection, point and
    // position as they were.
    if (selection == kHitNothing)
        return 0;
    m_strokePosition = next;
    graph.m_selectedStroke = selection;
    const CStroke& stroke = strokes[static_cast<size_t>(next)];
    SetPointOf(graph, selection, NearestPointIndex(stroke, x));
    return stroke.PointCount();
}

int CurrentCurve::FindSelectedStroke(const GraphViewState& graph, const StrokeList& strokes,
                                     const CStroke*& stroke) const
{
    stroke = nullptr;
    const int position = StrokeOfSelection(graph, graph.m_selectedStroke);
    // A selection without a stroke in the list gives null; a stroke without points also returns 0
    // but is still handed out.
    if (position < 0 || position >= static_cast<int>(strokes.size()))
        return 0;
    stroke = &strokes[static_cast<size_t>(position)];
    return stroke->PointCount();
}

int32_t SelectedFormula(const GraphViewState& graph)
{
    // With 2 model functions and 1 XTDATA curve, selection 4 is formula 1.
    const int32_t formula =
        graph.m_selectedStroke - graph.m_curves.modelFunctionCount() - graph.m_curves.modelCurveCount();
    return graph.m_selectedStroke >= 0 && formula >= 0 && formula < graph.m_curves.formulaCount() ? formula : -1;
}
