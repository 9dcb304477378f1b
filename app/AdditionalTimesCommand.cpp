/*
 * Collects the open time graphs, runs the additional-times dialog over them and, if it is
 * accepted, stores the edited times and rebuilds the merged time list.
 */
#include "app/AdditionalTimesCommand.h"

#include "analysis/MergedTimeList.h"
#include "app/FitGraphWindows.h"
#include "core/AppSettings.h"
#include "core/WindowState.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/AdditionalTimesDlg.h"
#include "graph/ui/GraphView.h"

void RunAdditionalTimesDialog(AdditionalTimes& times, frame::CMainFrame& frame, ModelHost& host,
                              const AppSettings& settings, WindowState& windows)
{
    std::vector<graph::TimeGraphEntry> graphs;
    for (frame::CView* view : frame.graphs().views()) {
        auto* graph = dynamic_cast<CGraphView*>(view);
        if (graph && graph->isTimeGraph())
            graphs.push_back(graph::MakeTimeGraphEntry(graph->windowNumber(), graph->title(), graph->curves()));
    }
    CAdditionalTimesDlg dialog(times, std::move(graphs), frame.graphs().activeGraph(),
                               std::string(settings.numberFormat(0)),
                               windows.dialogLayout(DialogLayoutSlot::AdditionalTimes), &frame);
    // Leaving any other way changes neither the times nor the merged list.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The assignment comes first because the list is built from times and has to see the new
    // values.
    times = dialog.times();
    analysis::BuildAdditionalTimeList(host, times, FitGraphWindows(frame, host));
}
