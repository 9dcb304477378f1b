#pragma once
// What follows a value typed into the point dialog, over the program's graph
// windows: formulas that read the changed data computed anew, f(x=const,t)
// curves read anew, and the graphs that show the data redrawn.
#include "analysis/ui/ProgramAnalysisServices.h"
#include "graph/PointDialogLinks.h"

#include <vector>

class ProgramPointRefresh : public PointDataRefresh {
public:
    explicit ProgramPointRefresh(AnalysisProgramParts parts)
        : m_parts(std::move(parts))
    {
    }

    void DataChanged(PointDialogGraph& graph, const PointDataChange& change) override;
    void FinishDeferredChanges() override;

private:
    struct Deferred {
        PointDialogGraph* graph;
        PointDataChange change;
    };
    AnalysisProgramParts m_parts;
    // The changes of a paste into a data table, each kept once.
    std::vector<Deferred> m_deferred;
};
