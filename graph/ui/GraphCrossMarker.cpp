/*
 * Draws a plus-shaped marker on a graph's view and keeps at most one in the program, through a
 * single owner object that every marker shares. Show claims the owner, hides the cross of the
 * window the owner names, then settles form, centre and axes placement, which Paint and the
 * queries read later. A cross counts as shown exactly while m_shape holds a value.
 */
#include "graph/ui/GraphCrossMarker.h"

#include "graph/GraphLines.h"
#include "graph/ui/LinePainter.h"

#include <QRect>
#include <QWidget>

#include <utility>

namespace {

// The graph that shows the program's one visible cross.
CrossMarkerOwner& CrossOwner()
{
    static CrossMarkerOwner owner;
    return owner;
}

} // namespace

GraphCrossMarker::GraphCrossMarker(Window window)
    : m_window(std::move(window))
{
}

void GraphCrossMarker::Show(PixelPoint at, bool keep)
{
    const GraphViewState& state = m_window.state;
    // The other cross goes through HideOwn, not Hide, because Hide would report to the owner that
    // has just been given this window.
    const int32_t hideIn = CrossOwner().Show(state.m_windowNumber);
    if (hideIn != CrossMarkerOwner::kNone)
        if (GraphCrossMarker* other = m_window.markerOf(hideIn))
            other->HideOwn();
    // The form follows the current curve when the cross appears, and stays
    // while it is shown.
    if (!m_shape) {
        // These defaults serve a stroke that is neither a curve nor a free line. A curve without
        // symbols gives its colour but leaves the size at 4.
        int32_t colorIndex = 2, sizeIndex = 4;
        const int32_t stroke = state.m_selectedStroke;
        if (const std::optional<CurveRef> curve = state.m_curves.CurveOfStroke(stroke)) {
            const CURVEFORMAT& format = state.m_curves.Format(*curve);
            colorIndex = format.color;
            if (format.symbols > 0)
                sizeIndex = format.size;
        } else if (const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(state, stroke);
                   line && line->kind == GraphAnnotationRef::FreeLine) {
            colorIndex = state.m_freeLineRecords[static_cast<size_t>(line->index)].record.color;
        }
        m_shape = MakeCrossShape(sizeIndex, 1, CrossColorIndex(colorIndex), m_window.tables().markerSizes);
    }
    // Kept in place, only the cross's squares need painting again.
    const QRect old = Area();
    // The old square is taken before the centre moves, so the union repaints both the place left
    // and the place reached.
    m_centre = at;
    m_placement = state.pointPlacement();
    if (keep)
        m_window.view.update(old.united(Area()));
    else
        m_window.view.update();
}

void GraphCrossMarker::Hide()
{
    CrossOwner().Hidden(m_window.state.m_windowNumber);
    HideOwn();
}

void GraphCrossMarker::HideOwn()
{
    if (!m_shape)
        return;
    m_shape.reset();
    m_window.view.update();
}

std::optional<PixelPoint> GraphCrossMarker::centre() const
{
    return m_shape ? std::optional<PixelPoint>(m_centre) : std::nullopt;
}

std::optional<int32_t> GraphCrossMarker::colorIndex() const
{
    return m_shape ? std::optional<int32_t>(m_shape->colorIndex) : std::nullopt;
}

bool GraphCrossMarker::PlacedOnPresentAxes() const
{
    return m_shape && m_placement == m_window.state.pointPlacement();
}

void GraphCrossMarker::Paint(QPainter& painter, const LinePainter& lines) const
{
    if (m_shape)
        lines.PaintCross(painter, *m_shape, m_centre);
}

QRect GraphCrossMarker::Area() const
{
    // Reads m_shape unchecked, so a cross must be shown. With halfArm 4 and centre (50, 30) the
    // square starts at (46, 26).
    const int h = m_shape->halfArm;
    return QRect(m_centre.x - h, m_centre.y - h, m_shape->extent + 1, m_shape->extent + 1);
}
