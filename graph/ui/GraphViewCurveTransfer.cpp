// The graph window as its curve commands see it.
#include "frame/ui/MainFrame.h"
#include "graph/ui/CurveTransferWindow.h"
#include "graph/ui/GraphView.h"

// Lets the curve commands work on a graph window through the CurveTransferWindow interface,
// without knowing CGraphView. Calls are passed straight to the view, its state or the part in
// charge, so the commands change the view's live data and not a copy. CurveNamesInUse and
// EndEditing do more: one gathers names from several sources, the other ends what is being edited.
// The object keeps a reference to the view and must not outlive it.
class GraphViewCurveTransfer final : public CurveTransferWindow {
public:
    explicit GraphViewCurveTransfer(CGraphView& view)
        : m_view(view)
    {
    }

    frame::CView& view() override { return m_view; }
    AppSettings& settings() override { return m_view.m_parts.settings; }
    ProjectState& project() override { return m_view.m_parts.project; }
    void SetStatusText(const std::string& text) override { m_view.m_parts.frame.SetStatusText(text); }
    GraphViewState& state() override { return m_view.m_state; }
    GraphModelData& modelData() override { return m_view.m_modelData; }
    CurvePipeline Pipeline() override { return m_view.Pipeline(); }
    std::string axisTitle() const override { return m_view.m_curveSet.axisTitle(); }
    std::vector<std::string> CurveNamesInUse() const override;
    void EndEditing() override
    {
        // Shape editing ends and the group is emptied before the repaint, so neither is drawn any
        // more.
        m_view.m_tools.EndShapeEditing();
        m_view.m_annotations.selection().group().Clear();
        m_view.update();
    }
    void PasteAtCursor() override { m_view.m_annotations.pastes().PasteAtCursor(); }
    void DeleteCurve(int32_t stroke) override { m_view.m_curveSet.DeleteCurve(stroke); }
    void FormulaRecordsChanged() override { m_view.m_formulas.FormulaRecordsChanged(); }
    void UpdateAfterCurveSetChange(bool formulasOrFreeCurves) override
    {
        m_view.m_curveSet.UpdateAfterCurveSetChange(formulasOrFreeCurves);
    }
    void FreeCurvesAdded(const FreeCurveResult& created) override { m_view.m_curveSet.FreeCurvesAdded(created); }
    void FormulaAdded(bool shown) override { m_view.m_curveSet.FormulaAdded(shown); }
    GraphTableLink& tableLink() override { return m_view.tableLink(); }
    bool offersLinkDialog() const override { return m_view.m_parts.linkDialog != nullptr; }
    // Ask offersLinkDialog() first: the callback called here may be unset.
    bool RunLinkDialog(XDatasetLinkRequest& request) override { return m_view.m_parts.linkDialog(m_view, request); }

private:
    CGraphView& m_view;
};

std::vector<std::string> GraphViewCurveTransfer::CurveNamesInUse() const
{
    // Collects the names of both kinds of model functions and then the curve names of the open
    // graphs. A name found in several places is listed several times, which does no harm when
    // checking whether it is taken.
    std::vector<std::string> names;
    GraphModelData& data = m_view.m_modelData;
    for (int f = 0; f < data.FtTotal(); ++f)
        names.push_back(data.FtName(f));
    for (int f = 0; f < data.FxTotal(); ++f)
        names.push_back(data.FxName(f));
    for (const CGraphView* graph : GraphViewsOf(m_view.m_parts.frame.graphs())) {
        const std::vector<std::string> curves = graph->curves().Names();
        names.insert(names.end(), curves.begin(), curves.end());
    }
    return names;
}

std::unique_ptr<CurveTransferWindow> CGraphView::MakeCurveTransferWindow()
{
    // The caller owns the new object, while the view remains its own master and has to live
    // longer.
    return std::make_unique<GraphViewCurveTransfer>(*this);
}
