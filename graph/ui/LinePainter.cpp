/*
 * Draws straight lines, free-form lines, edit handles and the cross marker with QPainter.
 * PaintLines and PaintLinesAbove each walk an ordered list of line references and hand them to
 * PaintLine, which turns a record into pixel points for PaintStraightLine or PaintPolyline. Those
 * two resolve the pen's indices through the shared format tables and branch on the width: above 1
 * the line style plays no part. Handles are painted last so that they lie over the lines.
 */
#include "graph/ui/LinePainter.h"

#include "graph/GraphViewState.h"
#include "graph/Stroke.h"
#include "graph/ui/StrokePainter.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {

QPoint ToQPoint(PixelPoint p)
{
    return {p.x, p.y};
}

// The points a thin line passes, drawn as one polyline so that a dashed
// pattern runs on across the vertices.
class PolylineCollector : public LineSink {
public:
    // A move adds a point just as a line does, so one collector serves one unbroken path; a second
    // MoveTo would be joined to what came before.
    void MoveTo(PixelPoint point) override { m_points << ToQPoint(point); }
    void LineTo(PixelPoint point) override { m_points << ToQPoint(point); }
    const QPolygon& points() const { return m_points; }

private:
    QPolygon m_points;
};

} // namespace

void LinePainter::PaintLines(QPainter& painter, GraphViewState& s, const ShapeEditing* editing,
                             const FreeLineDrawing* drawing) const
{
    for (const GraphAnnotationRef& a : lines::LinesBottomUp(s))
        PaintLine(painter, s, editing, a);
    // The rubber end is appended as a last vertex, so a single placed vertex already gives the two
    // points PaintPolyline needs.
    if (drawing) {
        std::vector<PixelPoint> drawn = drawing->placedVertices();
        drawn.push_back(drawing->rubberEnd());
        PaintPolyline(painter, drawn, lines::kNewFreeLinePen);
    }
    if (editing)
        PaintVertexHandles(painter, s, *editing);
}

void LinePainter::PaintLinesAbove(QPainter& painter, GraphViewState& s, const ShapeEditing* editing,
                                  GraphAnnotationRef annotation) const
{
    for (const GraphAnnotationRef& a : lines::LinesAbove(s, annotation))
        PaintLine(painter, s, editing, a);
}

void LinePainter::PaintLine(QPainter& painter, GraphViewState& s, const ShapeEditing* editing,
                            GraphAnnotationRef line) const
{
    if (line.kind == GraphAnnotationRef::StraightLine) {
        const StraightLineRecord& r = s.m_straightLineRecords[static_cast<size_t>(line.index)];
        if (const std::optional<std::array<PixelPoint, 2>> segment = lines::StraightLineSegment(s, line.index))
            PaintStraightLine(painter, *segment, {r.style, r.width, r.color});
        return;
    }
    const GraphFreeLineRecord& l = s.m_freeLineRecords[static_cast<size_t>(line.index)];
    if (l.record.visible == 0)
        return;
    // A local list, so the dragged position set below changes the picture and not the record.
    std::vector<PixelPoint> vertices = lines::FreeLineVertices(l);
    if (editing && line.index == editing->line() && editing->vertexDragged()) {
        // A negative index becomes a huge size_t here and fails the bound check together with
        // indices past the end.
        const auto vertex = static_cast<size_t>(editing->currentVertex());
        if (vertex < vertices.size())
            vertices[vertex] = editing->draggedVertexPosition();
    }
    PaintPolyline(painter, vertices, {l.record.penStyle, l.record.penWidth, l.record.color});
}

void LinePainter::PaintStraightLine(QPainter& painter, const std::array<PixelPoint, 2>& segment,
                                    lines::LinePen pen) const
{
    const int32_t color = lines::TableEntry(m_tables.palette, pen.color);
    const int width = PenWidth(pen);
    // Equal x at both ends means vertical; any other segment is treated as horizontal.
    const bool vertical = segment[0].x == segment[1].x;
    if (width > 1) {
        // A wide line fills the band its pen covers across the plot.
        const int g = width / 2;
        // With width 5 at x = 100, g is 2 and the band covers columns 98 to 102. With width 4 it
        // covers 98 to 101, one more column on the left than on the right.
        const QRect band = vertical ? QRect(segment[0].x - g, segment[0].y, width, segment[1].y - segment[0].y)
                                    : QRect(segment[0].x, segment[0].y - g, segment[1].x - segment[0].x, width);
        painter.fillRect(band, ColorFromColorRef(color));
        return;
    }
    painter.setPen(CurvePen(color, lines::TableEntry(m_tables.lineStyles, pen.style), 1));
    // The end steps back one pixel: a segment from x = 10 to x = 50 is drawn to 49, the last
    // column the wide band covers for the same ends.
    const PixelPoint end =
        vertical ? PixelPoint{segment[1].x, segment[1].y - 1} : PixelPoint{segment[1].x - 1, segment[1].y};
    painter.drawLine(ToQPoint(segment[0]), ToQPoint(end));
}

void LinePainter::PaintPolyline(QPainter& painter, const std::vector<PixelPoint>& vertices, lines::LinePen pen) const
{
    // One vertex makes no segment. The check also keeps size() - 1 from wrapping and front() from
    // reading an empty vector.
    if (vertices.size() < 2)
        return;
    const int32_t color = lines::TableEntry(m_tables.palette, pen.color);
    const int width = PenWidth(pen);
    if (width > 1) {
        // A wide line covers each segment's outline: a pen as wide with
        // square ends half its width beyond each vertex. Drawn segment by
        // segment, the joins stay each segment's own.
        QPen wide(ColorFromColorRef(color), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(wide);
        std::vector<QLine> segments;
        segments.reserve(vertices.size() - 1);
        for (size_t i = 1; i < vertices.size(); ++i)
            segments.emplace_back(ToQPoint(vertices[i - 1]), ToQPoint(vertices[i]));
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
        return;
    }
    painter.setPen(CurvePen(color, lines::TableEntry(m_tables.lineStyles, pen.style), 1));
    const ThinLineSplit split{m_tables.thinLineStep, m_tables.thinLineLowerRatio, m_tables.thinLineUpperRatio};
    PolylineCollector sink;
    sink.MoveTo(vertices.front());
    for (size_t i = 1; i < vertices.size(); ++i) {
        // Points that split a segment go into the sink before the segment's own end, so the
        // polyline keeps the order of the path.
        SplitThinLine(sink, vertices[i - 1], vertices[i], split);
        sink.LineTo(vertices[i]);
    }
    painter.drawPolyline(sink.points());
}

void LinePainter::PaintVertexHandles(QPainter& painter, const GraphViewState& s, const ShapeEditing& editing) const
{
    const int32_t line = editing.line();
    // No handles for an index outside the records, nor while a vertex is being dragged.
    if (line < 0 || line >= static_cast<int32_t>(s.m_freeLineRecords.size()) || editing.vertexDragged())
        return;
    // The flat array holds two numbers for each vertex, so 8 entries make 4 handles.
    const auto count = static_cast<int32_t>(s.m_freeLineRecords[static_cast<size_t>(line)].vertices.size() / 2);
    const auto paint = [&](int32_t vertex) {
        const PixelRect r = editing.HandleRect(s, vertex);
        const QRect handle(r.left, r.top, r.Width(), r.Height());
        painter.fillRect(handle, Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        // A one-pixel outline reaches one pixel past the rectangle's size, hence the -1: a handle
        // 7 wide is outlined from column 0 to 6, and the red frame runs inside it from 1 to 5.
        painter.drawRect(handle.adjusted(0, 0, -1, -1));
        if (vertex == editing.currentVertex()) {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawRect(handle.adjusted(1, 1, -2, -2));
        }
    };
    // The highlighted handle lies on top.
    for (int32_t v = 0; v < count; ++v)
        if (v != editing.currentVertex())
            paint(v);
    paint(editing.currentVertex());
}

void LinePainter::PaintCross(QPainter& painter, const CrossShape& shape, PixelPoint centre) const
{
    QPolygon polygon;
    // The shape's points count from its top left corner. With the centre at 100 and halfArm 5, a
    // point at 0 lands on 95 and a point at 5 on 100.
    for (PixelPoint p : shape.polygon)
        polygon << QPoint(centre.x - shape.halfArm + p.x, centre.y - shape.halfArm + p.y);
    QPainterPath path;
    // Winding fill keeps overlapping parts of the outline solid, where the default odd-even rule
    // could leave holes.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(polygon);
    path.closeSubpath();
    painter.fillPath(path, ColorFromColorRef(lines::TableEntry(m_tables.palette, shape.colorIndex)));
}
