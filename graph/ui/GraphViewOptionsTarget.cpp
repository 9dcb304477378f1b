// The graph window as the options sheet's target reaches it.
#include "graph/ui/GraphOptionsTarget.h"
#include "graph/ui/GraphView.h"

// Forwards what the options sheet asks of a graph window to the view's state, tools, legend,
// labels and table link, keeping no data of its own beyond a reference to the view.
class GraphViewOptionsTarget final : public OptionsTargetWindow {
public:
    explicit GraphViewOptionsTarget(CGraphView& view)
        : m_view(view)
    {
    }

    GraphViewState& state() override { return m_view.m_state; }
    void EndEditing() override
    {
        m_view.m_tools.EndShapeEditing();
        m_view.m_annotations.selection().Clear();
    }
    CLegend* legendWindow() override { return m_view.annotations().legend().window(); }
    void RefitLabel(int32_t index, const LABELRECORD& old) override
    {
        m_view.annotations().labels().RefitLabel(index, old);
    }
    void Redraw() override
    {
        // The plot rectangle is recomputed first because repaint() draws at once instead of
        // queueing an update.
        m_view.plot().RecalcPlotRect();
        m_view.repaint();
    }
    void RebuildLegend() override { m_view.annotations().legend().Rebuild(); }
    void SyncTimeBar() override { m_view.UpdateFrameTitle(); }
    GraphTableLink& tableLink() override { return m_view.tableLink(); }
    void ShowPointAgain() override { m_view.pointLink().ShowPointAgain(); }

private:
    // Not owned: the view must outlive this target, which MakeOptionsTargetWindow hands to its
    // caller.
    CGraphView& m_view;
};

std::unique_ptr<OptionsTargetWindow> CGraphView::MakeOptionsTargetWindow()
{
    return std::make_unique<GraphViewOptionsTarget>(*this);
}
