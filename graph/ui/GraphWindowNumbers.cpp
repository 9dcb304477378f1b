/*
 * Keeps each graph's number equal to its place in the registry's list: empty places are taken out
 * first, then the graph views from the first changed place on are told their new numbers.
 */
#include "graph/ui/GraphWindowNumbers.h"

#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"

#include <algorithm>

void RenumberGraphsFrom(frame::CMainFrame& frame, int32_t first)
{
    for (int32_t n = first; n < static_cast<int32_t>(frame.graphs().views().size()); ++n) {
        // The cast gives null for an empty place or another kind of view, which is passed over.
        if (auto* graph = dynamic_cast<CGraphView*>(frame.GraphView(n)))
            graph->Renumber(n);
    }
}

void CloseGraphNumberGaps(frame::CMainFrame& frame)
{
    frame::GraphRegistry& graphs = frame.graphs();
    const std::vector<frame::CView*>& views = graphs.views();
    const auto gap = std::find(views.begin(), views.end(), nullptr);
    if (gap == views.end())
        return;
    const auto first = static_cast<int32_t>(gap - views.begin());
    const frame::SyncDefaults sync = graphs.syncDefaults();
    // Runs from the end down, so a removal leaves the places still to visit where they were.
    for (auto n = static_cast<int32_t>(views.size()) - 1; n >= first; --n) {
        if (views[static_cast<size_t>(n)] == nullptr)
            graphs.RemoveGraph(n, sync.autoState, sync.shiftWindow);
    }
    RenumberGraphsFrom(frame, first);
    frame.UpdateTitle();
}
