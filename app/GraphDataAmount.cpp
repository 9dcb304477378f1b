#include "app/GraphDataAmount.h"

#include "frame/ui/MainFrame.h"
#include "graph/GraphDataBytes.h"
#include "graph/ui/GraphView.h"

uint64_t GraphWindowsDataBytes(const frame::CMainFrame& frame, int32_t storedTimes)
{
    uint64_t bytes = 0;
    for (const frame::CView* view : frame.graphs().views())
        if (const auto* graph = dynamic_cast<const CGraphView*>(view))
            bytes += GraphDataBytes(graph->curves(), graph->isTimeGraph(), storedTimes);
    return bytes;
}
