#pragma once
// The whole state of a graph window, for tests that set a graph up or look
// into it; the program itself changes it through the view's operations.
#include "graph/ui/GraphView.h"

class GraphViewTesting {
public:
    static GraphViewState& State(CGraphView& view) { return view.m_state; }
};

inline GraphViewState& GraphState(CGraphView& view)
{
    return GraphViewTesting::State(view);
}
