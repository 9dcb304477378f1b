#include "app/CurveCommands.h"

#include "core/GraphApp.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphCurveTargets.h"

CCurveCommands::CCurveCommands(CGraphApp& app)
    : m_app(app)
    , m_perGraphArrays(app.workspace().userArrays())
    , m_project(app.formulas(), app.workspace(), app.host(), app.settings())
{
}

CCurveCommands::~CCurveCommands() = default;

void CCurveCommands::Connect(frame::CMainFrame& frame)
{
    m_frame = &frame;
    m_graphs = std::make_unique<GraphCurveTargets>(frame);
    m_updates = std::make_unique<CurveUpdates>(m_app.windows(), m_project, *m_graphs);
}

void CCurveCommands::Disconnect()
{
    m_updates.reset();
    m_graphs.reset();
    m_frame = nullptr;
}

void CCurveCommands::Register(frame::CCmdTarget& target)
{
    target.OnCommand(cmd::UpdateAllGraphs, [this] {
        if (m_updates)
            m_updates->OnUpdateAllGraphs();
    });
    target.OnCommand(cmd::UpdateFormulaCurves, [this] {
        if (m_updates)
            m_updates->OnUpdateFormulaCurves();
    });
}

void CCurveCommands::OnGraphsChanged()
{
    if (!m_frame || !m_updates)
        return;
    m_perGraphArrays.ResizePerGraphBuiltinArrays(m_frame->m_graphCount);
    m_updates->UpdateCurvesUsingArray(-1);
}
