#pragma once
// The whole state of a graph window, for tests that set a graph up or look
// into it; the program itself changes it through the view's operations.
#include "graph/Stroke.h"
#include "graph/ui/GraphView.h"

class GraphViewTesting {
public:
    static GraphViewState& State(CGraphView& view) { return view.m_state; }
};

inline GraphViewState& GraphState(CGraphView& view)
{
    return GraphViewTesting::State(view);
}

// The points the graph draws now: its window is painted first, so that
// strokes a change left to rebuild are rebuilt.
inline int DrawnPoints(CGraphView& view)
{
    view.grab();
    int points = 0;
    const StrokeList& strokes = view.pointLink().subject().strokes();
    for (size_t k = 0; k < strokes.size(); ++k)
        points += strokes[k].PointCount();
    return points;
}
