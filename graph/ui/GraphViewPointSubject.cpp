// The graph window as the point dialog sees it: its state, strokes, current
// curve and cross marker, its legend's selection, and the copy keys.
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"

class GraphPointSubject final : public PointDialogGraph {
public:
    explicit GraphPointSubject(CGraphView& view)
        : m_view(view)
    {
    }

    GraphViewState& state() override;
    // Strokes that data changes left outdated are built anew first, so that
    // the dialog finds the point where it is drawn now.
    const StrokeList& strokes() override;
    CurrentCurve& currentCurve() override;
    GraphModelData& modelData() override;
    void ShowPointMarker(PixelPoint at, bool keep) override;
    void HidePointMarker() override;
    void ClearLegendSelection() override;
    void SelectLegendRow(int32_t stroke) override;
    void EndLineDrawing() override;
    void CopyCurrentCurve(bool cut) override;
    void CopyCurrentLine(bool cut) override;

private:
    CGraphView& m_view;
};

std::unique_ptr<PointDialogGraph> CGraphView::MakePointSubject()
{
    return std::make_unique<GraphPointSubject>(*this);
}

GraphViewState& GraphPointSubject::state()
{
    return m_view.m_state;
}

const StrokeList& GraphPointSubject::strokes()
{
    if (m_view.m_state.m_rebuildStrokes != 0)
        m_view.BuildStrokes();
    return m_view.DeviceStrokes();
}

CurrentCurve& GraphPointSubject::currentCurve()
{
    return m_view.m_currentCurve;
}

GraphModelData& GraphPointSubject::modelData()
{
    return m_view.m_modelData;
}

void GraphPointSubject::ShowPointMarker(PixelPoint at, bool keep)
{
    m_view.m_cross.Show(at, keep);
}

void GraphPointSubject::HidePointMarker()
{
    m_view.m_cross.Hide();
}

void GraphPointSubject::ClearLegendSelection()
{
    m_view.legend().ClearSelection();
}

void GraphPointSubject::SelectLegendRow(int32_t stroke)
{
    m_view.legend().SelectCurve(stroke);
}

void GraphPointSubject::EndLineDrawing()
{
    m_view.m_tools.EndLineDrawingAtCursor();
}

void GraphPointSubject::CopyCurrentCurve(bool cut)
{
    if (cut)
        m_view.curveClipboard().OnCutCurve();
    else
        m_view.curveClipboard().OnCopyCurve();
}

void GraphPointSubject::CopyCurrentLine(bool cut)
{
    if (cut)
        m_view.m_lines.OnCut();
    else
        m_view.m_lines.OnCopy();
}
