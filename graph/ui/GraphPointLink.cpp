/*
 * Ties one graph window to the point dialog: the dialog reads and changes the graph through a
 * subject object, and the link sends the dialog the graph's requests to show, hide or forget a
 * point. The dialog is looked up again for each request and may be absent, in which case nothing
 * is sent. The subject and the link share one current curve, so both work on the same points.
 */
#include "graph/ui/GraphPointLink.h"

#include "graph/GraphViewState.h"
#include "graph/PointDialogLinks.h"
#include "graph/PointDialogPort.h"
#include "graph/ui/GraphCrossMarker.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/GraphTools.h"

namespace {

// The graph window as the point dialog sees it: its state, strokes, current
// curve and cross marker, its legend's selection, and the copy keys.
class GraphPointSubject final : public PointDialogGraph {
public:
    GraphPointSubject(const GraphPointLink::Window& window, CurrentCurve& currentCurve)
        : m_window(window)
        , m_currentCurve(currentCurve)
    {
    }

    GraphViewState& state() override { return m_window.state; }
    // Strokes that data changes left outdated are built anew first, so that
    // the dialog finds the point where it is drawn now.
    const StrokeList& strokes() override
    {
        if (m_window.state.m_rebuildStrokes != 0)
            m_window.buildStrokes();
        return m_window.deviceStrokes();
    }
    CurrentCurve& currentCurve() override { return m_currentCurve; }
    GraphModelData& modelData() override { return m_window.modelData; }
    void ShowPointMarker(PixelPoint at, bool keep) override { m_window.cross.Show(at, keep); }
    void HidePointMarker() override { m_window.cross.Hide(); }
    void ClearLegendSelection() override { m_window.legend.ClearSelection(); }
    void SelectLegendRow(int32_t stroke) override { m_window.legend.SelectCurve(stroke); }
    void EndLineDrawing() override { m_window.tools.EndLineDrawingAtCursor(); }
    void CopyCurrentCurve(bool cut) override { m_window.copyCurve(cut); }
    void CopyCurrentLine(bool cut) override
    {
        if (cut)
            m_window.lines.OnCut();
        else
            m_window.lines.OnCopy();
    }

private:
    const GraphPointLink::Window& m_window;
    CurrentCurve& m_currentCurve;
};

} // namespace

// The subject keeps references to m_window and m_currentCurve. Both are declared before m_subject,
// so they are built before it and destroyed after it; changing the order of the members would
// break this.
GraphPointLink::GraphPointLink(Window window)
    : m_window(std::move(window))
    , m_subject(std::make_unique<GraphPointSubject>(m_window, m_currentCurve))
{
}

// Defined here because the header only declares PointDialogGraph, and deleting the subject needs
// the complete type.
GraphPointLink::~GraphPointLink() = default;

PointDialogPort* GraphPointLink::dialog() const
{
    // An unset callback and a callback returning null both mean that there is no dialog.
    return m_window.pointDialog ? m_window.pointDialog() : nullptr;
}

void GraphPointLink::ShowCurrentPoint()
{
    PointDialogPort* port = dialog();
    GraphViewState& state = m_window.state;
    if (!port || !state.m_curves.CurveOfStroke(state.m_selectedStroke))
        return;
    // Fetching the strokes through the subject rebuilds outdated ones first. A negative result
    // means there is no point to show, and the dialog is then left as it is.
    if (m_currentCurve.BeginCurrentCurve(state, m_subject->strokes(), 0, state.m_plotRect) >= 0)
        port->ShowCurrentCurve(*m_subject);
}

void GraphPointLink::HidePointDialog()
{
    if (PointDialogPort* port = dialog())
        port->HideFor(*m_subject);
}

void GraphPointLink::ShowPointAgain()
{
    if (PointDialogPort* port = dialog())
        port->ShowAgain(*m_subject);
}

void GraphPointLink::ForgetShownPoint()
{
    if (PointDialogPort* port = dialog())
        port->GraphChanged(*m_subject);
}

void GraphPointLink::PutPointDialogAway()
{
    PointDialogPort* port = dialog();
    if (!port)
        return;
    // A value typed into the dialog and not yet taken is taken first.
    port->TakeTypedValue();
    HidePointDialog();
    // Each link hides the dialog for its own subject only, so the other graphs' links have to be
    // asked as well.
    if (m_window.otherLinks)
        for (GraphPointLink* other : m_window.otherLinks())
            other->HidePointDialog();
}

void GraphPointLink::EndEditing()
{
    m_window.tools.EndShapeEditing();
    HidePointDialog();
}
