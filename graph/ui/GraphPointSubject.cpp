/*
 * Passes the point dialog's requests on to one graph view, lending out its state, strokes and
 * current curve by reference and leaving markers, selection and copying to the view and its
 * helpers. It holds nothing but a reference to the view, which must outlive it.
 */
#include "graph/ui/GraphPointSubject.h"

#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphView.h"

GraphViewState& GraphPointSubject::state()
{
    return m_view.m_state;
}

const StrokeList& GraphPointSubject::strokes()
{
    // The rebuild has to come before DeviceStrokes, or the caller would get strokes of the old
    // data.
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
    m_view.ShowPointMarker(at.x, at.y, keep);
}

void GraphPointSubject::HidePointMarker()
{
    m_view.HidePointMarker();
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
        m_view.OnCutLine();
    else
        m_view.OnCopyLine();
}
