// The legend side of CGraphView: its commands, what the legend asks of its
// view, and the stacking order of the annotations it lies among.
#include "frame/ui/MainFrame.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphCommands.h"
#include "graph/ui/GraphView.h"

void CGraphView::RegisterLegendCommands()
{
    OnCommand(graphCmd::RebuildLegend, [this] { RebuildLegend(); });
    OnCommand(graphCmd::AddLegendHere, [this] { OnAddLegendHere(); });
    OnCommand(graphCmd::AddLegend, [this] { OnAddLegend(); });
    OnCommand(graphCmd::DeleteLegend, [this] { OnDeleteLegend(); });
}

AnchorGeometry CGraphView::AnnotationGeometry() const
{
    // A maximised or minimised window measures against its client area, a
    // normal one against the client area its last layout saved.
    const bool normal = FrameIsNormal();
    const int right = normal ? m_state.m_normalClientRect.right : width();
    const int bottom = normal ? m_state.m_normalClientRect.bottom : height();
    return AnchorGeometry::Of(m_state, right, bottom);
}

void CGraphView::FollowFormulaEditor()
{
    const std::optional<int32_t> edited = m_parts.editedFormula ? m_parts.editedFormula(*this) : std::nullopt;
    if (!edited || *edited < 0 || *edited >= m_state.m_curves.formulaCount())
        return;
    m_state.m_selectedStroke = m_state.m_curves.StrokeOf({CurveKind::Formula, *edited});
    // A formula that the legend does not list (hidden, unnamed there, or
    // failed) selects no row.
    m_legend.SelectCurve(m_state.m_selectedStroke);
}

std::vector<GraphAnnotationRef> CGraphView::ListAnnotationsInZOrder() const
{
    // Child widgets are listed from the bottom of the stacking order up.
    std::vector<std::optional<GraphAnnotationRef>> children;
    const QObjectList& list = this->children();
    for (auto child = list.rbegin(); child != list.rend(); ++child) {
        if (m_legend.window() && *child == m_legend.window())
            children.push_back(GraphAnnotationRef{GraphAnnotationRef::Legend, 0});
        else if (const auto* box = dynamic_cast<const CTextBox*>(*child))
            children.push_back(GraphAnnotationRef{GraphAnnotationRef::TextLabel, box->index()});
        else
            children.push_back(std::nullopt);
    }
    return ::ListAnnotationsInZOrder(children);
}

void CGraphView::WriteAnnotationOrder(GRAPHRECORD& record) const
{
    std::vector<GraphAnnotationRef> order = ListAnnotationsInZOrder();
    const std::vector<GraphAnnotationRef> withWindows = order;
    for (const GraphAnnotationRef& a : record.annotations)
        if (a.kind != GraphAnnotationRef::Legend &&
            std::find(withWindows.begin(), withWindows.end(), a) == withWindows.end())
            order.push_back(a);
    record.annotations = std::move(order);
}
