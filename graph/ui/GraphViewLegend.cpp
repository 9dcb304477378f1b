// The legend side of CGraphView: making, rebuilding, placing and deleting the
// legend, and what the legend asks of its view.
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

AnchorGeometry CGraphView::LegendGeometry() const
{
    // A maximised or minimised window measures against its client area, a
    // normal one against the client area its last layout saved.
    const bool normal = FrameIsNormal();
    const int right = normal ? m_state.m_normalClientRect.right : width();
    const int bottom = normal ? m_state.m_normalClientRect.bottom : height();
    return AnchorGeometry::Of(m_state, right, bottom);
}

CLegend* CGraphView::MakeLegend()
{
    const frame::FormatTables& tables = m_parts.frame.formatTables();
    return new CLegend(*this, *this, BuildLegendRows(m_state, m_modelData, tables), LegendFontOf(m_state), tables);
}

namespace {

// The legend goes when control is back in the event loop: it may be the one
// whose handler is running.
void Discard(CLegend*& legend)
{
    if (!legend)
        return;
    legend->hide();
    legend->deleteLater();
    legend = nullptr;
}

// The legend's window at its place, above the other children, painted anew.
void ShowAtPlace(CLegend& legend, int64_t& zOrderCounter)
{
    legend.ApplyPosition();
    legend.raise();
    legend.SetCreationStamp(zOrderCounter++);
    legend.update();
}

} // namespace

void CGraphView::RebuildLegend()
{
    if (m_state.m_drawnOnce == 0)
        return;
    m_state.m_legendOutdated = 0;
    if (!m_pLegend)
        return;
    const LegendPosition remembered = m_pLegend->position();
    const LegendFont font = m_pLegend->font();
    Discard(m_pLegend);
    const frame::FormatTables& tables = m_parts.frame.formatTables();
    m_pLegend = new CLegend(*this, *this, BuildLegendRows(m_state, m_modelData, tables), font, tables);
    LegendPosition& position = m_pLegend->position();
    position = remembered;
    m_pLegend->ComputeLayout();
    PlaceRebuiltLegend(LegendGeometry(), position, remembered.width, remembered.height, m_state.m_drawnOnce != 0);
    ShowAtPlace(*m_pLegend, m_state.m_zOrderCounter);
}

void CGraphView::OnAddLegendHere()
{
    m_state.m_creatingLegend = 1;
    Discard(m_pLegend);
    m_pLegend = MakeLegend();
    m_state.m_hasLegend = 1;
    LegendPosition& position = m_pLegend->position();
    position.x = m_placePoint.x;
    position.y = std::max(m_placePoint.y, 1);
    m_pLegend->ComputeLayout();
    position.MeasureAnchors(LegendGeometry());
    ShowAtPlace(*m_pLegend, m_state.m_zOrderCounter);
    m_state.m_legendDeleted = 0;
    m_state.m_creatingLegend = 0;
}

void CGraphView::OnAddLegend()
{
    OnAddLegendHere();
    LegendPosition& position = m_pLegend->position();
    position.x = width() - position.width;
    position.y = 1;
    position.xTypeChosen = anchor::kWindowEnd;
    position.yTypeChosen = anchor::kWindowStart;
    position.MeasureAnchors(LegendGeometry());
    ShowAtPlace(*m_pLegend, m_state.m_zOrderCounter);
}

void CGraphView::OnDeleteLegend()
{
    if (!m_pLegend)
        return;
    Discard(m_pLegend);
    m_state.m_hasLegend = 0;
    m_state.m_legendDeleted = 1;
}

void CGraphView::SelectLegendCurve(int32_t selection)
{
    if (m_pLegend)
        m_pLegend->SelectCurve(selection);
}

void CGraphView::CreateLegendFromRecord(const LegendRecord& record)
{
    LegendPosition position;
    LegendFont font = LegendFontOf(m_state);
    ReadLegendRecord(record, position, font);
    const frame::FormatTables& tables = m_parts.frame.formatTables();
    Discard(m_pLegend);
    m_pLegend = new CLegend(*this, *this, BuildLegendRows(m_state, m_modelData, tables), font, tables);
    m_state.m_hasLegend = 1;
    m_pLegend->position() = position;
    m_pLegend->ComputeLayout();
    LegendPosition& p = m_pLegend->position();
    const AnchorGeometry geometry = LegendGeometry();
    const bool drawn = m_state.m_drawnOnce != 0;
    PlaceAnnotationX(geometry, p.x, p.xReferencePixel, ResizeX(p.width, p.height, p.width, p.height, drawn), p.xAnchor);
    PlaceAnnotationY(geometry, p.y, p.yReferencePixel, ResizeY(p.width, p.height, p.width, p.height, drawn), p.yAnchor);
    ShowAtPlace(*m_pLegend, m_state.m_zOrderCounter);
}

void CGraphView::PlaceLegendInWindow()
{
    if (!m_pLegend || m_pLegend->dragging())
        return;
    const PixelRect client{0, 0, width(), height()};
    const bool visible = PlaceLegend(LegendGeometry(), client, m_pLegend->position());
    if (visible)
        m_pLegend->ApplyPosition();
    m_pLegend->setVisible(visible);
}

void CGraphView::UpkeepLegend()
{
    if (m_state.m_hasLegend != 0 && !m_pLegend)
        CreateLegendFromRecord(m_state.m_legendRecord);
    if (m_pLegend && m_state.m_legendOutdated != 0 && m_state.m_creatingLegend == 0)
        RebuildLegend();
    if (m_state.m_creatingLegend != 0)
        return;
    if (m_state.m_curves.modelFunctionCount() == 0 && m_state.m_curves.modelCurveCount() == 0 &&
        m_state.m_curves.shownCurveCount() == 0)
        m_state.m_legendOutdated = 0;
    if (!m_pLegend && m_state.m_legendOutdated != 0) {
        if (m_state.m_legendDeleted != 0)
            m_state.m_legendOutdated = 0;
        else if (HasLegendEntries(m_state))
            OnAddLegend();
    }
}

void CGraphView::FollowFormulaEditor()
{
    const std::optional<int32_t> edited = m_parts.editedFormula ? m_parts.editedFormula(*this) : std::nullopt;
    if (!edited || *edited < 0 || *edited >= m_state.m_curves.formulaCount())
        return;
    m_state.m_selectedStroke = m_state.m_curves.StrokeOf({CurveKind::Formula, *edited});
    // A formula that the legend does not list (hidden, unnamed there, or
    // failed) selects no row.
    if (m_pLegend)
        m_pLegend->SelectCurve(m_state.m_selectedStroke);
}

std::vector<GraphAnnotationRef> CGraphView::ListAnnotationsInZOrder() const
{
    // Child widgets are listed from the bottom of the stacking order up.
    std::vector<std::optional<GraphAnnotationRef>> children;
    const QObjectList& list = this->children();
    for (auto child = list.rbegin(); child != list.rend(); ++child) {
        if (m_pLegend && *child == m_pLegend)
            children.push_back(GraphAnnotationRef{GraphAnnotationRef::Legend, 0});
        else if (const auto* box = dynamic_cast<const CTextBox*>(*child))
            children.push_back(GraphAnnotationRef{GraphAnnotationRef::TextLabel, box->index()});
        else
            children.push_back(std::nullopt);
    }
    return ::ListAnnotationsInZOrder(children);
}

void CGraphView::WriteLiveLegend(GRAPHRECORD& record) const
{
    record.legendPresent = 1;
    record.legend = MakeLegendRecord(m_pLegend->position(), m_pLegend->font());
    // The annotations with windows in their stacking order, then those whose
    // windows are not made yet in their stored order.
    std::vector<GraphAnnotationRef> order = ListAnnotationsInZOrder();
    const std::vector<GraphAnnotationRef> withWindows = order;
    for (const GraphAnnotationRef& a : record.annotations)
        if (a.kind != GraphAnnotationRef::Legend &&
            std::find(withWindows.begin(), withWindows.end(), a) == withWindows.end())
            order.push_back(a);
    record.annotations = std::move(order);
}
