/*
 * Adds up, over the frame's open graph views, the byte count that a per-graph function returns for
 * each view's curves.
 */
#include "app/GraphDataAmount.h"

#include "frame/ui/MainFrame.h"
#include "graph/GraphDataBytes.h"
#include "graph/ui/GraphView.h"

namespace {

// `count` is called once per view: two graphs of 800 and 1600 bytes give 2400, no graphs give 0.
template <typename Count> uint64_t SumOverGraphs(const frame::CMainFrame& frame, Count count)
{
    uint64_t bytes = 0;
    for (const CGraphView* graph : GraphViewsOf(frame.graphs()))
        bytes += count(*graph);
    return bytes;
}

} // namespace

uint64_t GraphWindowsDataBytes(const frame::CMainFrame& frame, int32_t storedTimes)
{
    return SumOverGraphs(frame, [storedTimes](const CGraphView& graph) {
        return GraphDataBytes(graph.curves(), graph.isTimeGraph(), storedTimes);
    });
}

uint64_t GraphWindowsFreeCurveBytes(const frame::CMainFrame& frame)
{
    return SumOverGraphs(frame, [](const CGraphView& graph) { return FreeCurveBytes(graph.curves()); });
}
