/*
 * Walks the open graph views, then the open program documents, and refreshes the programming tools
 * last; `level` goes only to the documents, not to the graphs' formulas.
 */
#include "app/FormulaCurvePoints.h"

#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"

void InitFormulaCurvePoints(frame::CMainFrame& frame, ProgramWindows& programs, int level)
{
    for (CGraphView* graph : GraphViewsOf(frame.graphs()))
        graph->formulas().InitFormulaCurvePoints();
    for (CProgramDoc* document : programs.documents())
        document->LeaveModelLink(level);
    // The model's sets the tools offer follow the model's records.
    programs.RefreshFormulaTools();
}
