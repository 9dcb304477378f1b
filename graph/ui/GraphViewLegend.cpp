// The geometry the anchors of CGraphView's annotations measure against, and
// the formula editor's curve its legend marks.
#include "frame/ui/MainFrame.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphCommands.h"
#include "graph/ui/GraphView.h"

AnchorGeometry CGraphView::AnnotationGeometry() const
{
    // A maximised or minimised window measures against its client area, a
    // normal one against the client area its last layout saved.
    const bool normal = m_plot.FrameIsNormal();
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
