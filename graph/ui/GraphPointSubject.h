#pragma once
#include "graph/PointDialogLinks.h"

class CGraphView;

// A graph window as the point dialog sees it.
class GraphPointSubject : public PointDialogGraph {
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
    CGraphView& view() const { return m_view; }

private:
    CGraphView& m_view;
};
