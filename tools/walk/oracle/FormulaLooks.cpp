// The formula curves: the values a graph holds, and draws and tables show,
// against a fresh computation of each formula for the graph's state.
#include "tools/walk/oracle/WindowLooks.h"

#include "tools/walk/oracle/FormulaChecks.h"

#include "core/FormulaWorkspace.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MdiPlacement.h"
#include "graph/ui/GraphView.h"

namespace oracle {

std::string GraphWindow(const CGraphView& graph)
{
    return graph.parentWidget() ? graph.parentWidget()->windowTitle().toStdString() : graph.title();
}

void LookAtFormulas(const OracleParts& parts, const StoppedValues& stopped, std::vector<LookPair>& pairs)
{
    const std::vector<CGraphView*> graphs = GraphViewsOf(parts.frame.graphs());
    const RepeatableFormulas repeatable(graphs, parts.app.workspace().subroutines());
    const KeptSystemValues kept(parts);
    for (CGraphView* graph : graphs) {
        if (!frame::ViewCanBeSeen(*graph) || graph->state().m_rebuildStrokes != 0 ||
            graph->formulas().computingFormula())
            continue;
        LookPair pair{Look(GraphWindow(*graph)), Look(GraphWindow(*graph))};
        CurvePipeline pipeline = graph->Pipeline();
        for (int32_t j = 0; j < graph->curves().formulaCount(); ++j) {
            const FormulaCurve& curve = graph->curves().formula(j);
            // Values a project file kept are shown as read until the formula
            // is computed again, whatever the data they were computed from.
            if (!SettledFormula(*graph, j, stopped) || !repeatable.Of(curve.code) || curve.eqData.storedValues != 0)
                continue;
            std::optional<CurvePipeline::FreshValues> fresh = pipeline.ComputeAfresh(j, OwnGridLimits(*graph, j));
            if (!fresh)
                continue;
            const std::string name = "formula " + std::to_string(j + 1) + " '" + curve.eqData.name.substr(0, 40) + "'";
            // A time graph computes its formulas on the stored times point
            // by point as far as it draws them.
            if (graph->isTimeGraph() && pipeline.OnModelGrid(j) && curve.y.size() < fresh->y.size())
                fresh->y.resize(curve.y.size());
            pair.shown.Values(name, curve.y);
            pair.fresh.Values(name, std::move(fresh->y));
            if (curve.eqData.ownPointCount > 0) {
                pair.shown.Values(name + " X", curve.x);
                pair.fresh.Values(name + " X", std::move(fresh->x));
            }
        }
        pairs.push_back(std::move(pair));
    }
}

KeptSystemValues::KeptSystemValues(const OracleParts& parts)
    : m_values(parts.app.workspace().systemValues())
    , m_kept(m_values)
{
}

KeptSystemValues::~KeptSystemValues()
{
    m_values = m_kept;
}

} // namespace oracle
