#include "graph/ui/StrokePainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Qt::PenStyle qtPenStyle(int penStyle)
{
    switch (penStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// A line of the outline, which leaves out its end pixel, as Qt draws it with
// both ends: the lines of a symbol are diagonals, so the pixel before the end
// is one step back along both axes.
void drawOutlineLine(QPainter& painter, PixelPoint from, PixelPoint to)
{
    const int backX = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
    const int backY = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
    painter.drawLine(from.x, from.y, to.x - backX, to.y - backY);
}

QRect toQRect(const PixelRect& r)
{
    // A stroked QRect covers one pixel more than its size; the box's right
    // and bottom edges lie outside it.
    return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

// The same rectangle as a clip: every pixel in it.
QRect clipRect(const PixelRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

QColor ColorFromColorRef(int32_t colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

QPen CurvePen(int32_t colorRef, int penStyle, int width)
{
    QPen pen(ColorFromColorRef(colorRef));
    if (width <= 1) {
        pen.setCosmetic(true);
        pen.setWidth(1);
        pen.setStyle(qtPenStyle(penStyle));
        return pen;
    }
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Collects the connected run of the walk and draws it as one polyline when
// the pen moves or the walk ends. With a solid pen, points in a row on one
// pixel column are folded into the column's first, lowest, highest and last
// point: the line covers the same pixels, and a curve of far more points than
// the plot has columns is drawn with a few points per column.
class StrokePainter::PolylineSink : public LineSink {
public:
    PolylineSink(QPainter& painter, std::vector<QPoint>& run, bool foldColumns)
        : m_painter(painter)
        , m_run(run)
        , m_foldColumns(foldColumns)
    {
        m_run.clear();
    }
    ~PolylineSink() override { Flush(); }
    void MoveTo(PixelPoint point) override
    {
        Flush();
        m_run.emplace_back(point.x, point.y);
    }
    void LineTo(PixelPoint point) override
    {
        const QPoint next(point.x, point.y);
        if (m_run.empty()) {
            m_run.push_back(next);
            return;
        }
        // A point of the open column counts as its last even where it lies
        // on the column's first.
        if (m_foldColumns && m_run.back().x() == next.x() && (m_column || StartsColumn())) {
            m_low = std::min(m_low, next.y());
            m_high = std::max(m_high, next.y());
            m_last = next.y();
            return;
        }
        CloseColumn();
        if (m_run.back() != next)
            m_run.push_back(next);
    }

private:
    // The last point of the run opens a column of folded points.
    bool StartsColumn()
    {
        m_column = true;
        m_low = m_high = m_last = m_run.back().y();
        return true;
    }
    void CloseColumn()
    {
        if (!m_column)
            return;
        m_column = false;
        // Every line inside one column is vertical: first - one end - other
        // end - last covers the column as the whole run of points did. The
        // end nearer the first point goes first, so that a column the curve
        // crosses straight is a single line.
        const int x = m_run.back().x();
        const int first = m_run.back().y();
        const bool lowFirst = (first - m_low) + (m_high - m_last) <= (m_high - first) + (m_last - m_low);
        for (int y : {lowFirst ? m_low : m_high, lowFirst ? m_high : m_low, m_last}) {
            if (m_run.back().y() != y)
                m_run.emplace_back(x, y);
        }
    }
    void Flush()
    {
        CloseColumn();
        if (m_run.size() > 1)
            m_painter.drawPolyline(m_run.data(), static_cast<int>(m_run.size()));
        m_run.clear();
    }

    QPainter& m_painter;
    std::vector<QPoint>& m_run;
    bool m_foldColumns;
    bool m_column = false;
    int m_low = 0, m_high = 0, m_last = 0;
};

void StrokePainter::DrawThick(QPainter& painter, const CStroke& stroke)
{
    if (stroke.m_lineShown == 0)
        return;
    painter.setPen(CurvePen(stroke.m_color, stroke.m_penStyle, stroke.m_penWidth));
    PolylineSink sink(painter, m_run, true);
    stroke.TraceLine(sink);
}

void StrokePainter::DrawThin(QPainter& painter, const CStroke& stroke, const ThinLineSplit& split)
{
    if (stroke.m_lineShown == 0)
        return;
    painter.setPen(CurvePen(stroke.m_color, stroke.m_penStyle, 1));
    PolylineSink sink(painter, m_run, stroke.LineFoldsColumns());
    stroke.TraceThinLine(sink, split);
}

void StrokePainter::Draw(QPainter& painter, const CStroke& stroke, const ThinLineSplit& split,
                         const CurvePaintArea& area, bool symbolsShown)
{
    painter.setClipRect(clipRect(area.lineClip));
    if (stroke.m_penWidth > 1)
        DrawThick(painter, stroke);
    else
        DrawThin(painter, stroke, split);
    if (symbolsShown)
        DrawSymbols(painter, stroke, area);
}

void StrokePainter::DrawSymbols(QPainter& painter, const CStroke& stroke, const CurvePaintArea& area)
{
    const QColor color = ColorFromColorRef(stroke.m_color);
    QPen pen(color, std::max(stroke.m_symbolEdge, 1));
    pen.setCosmetic(stroke.m_symbolEdge <= 1);
    painter.setClipRect(clipRect(area.symbolClip));
    painter.setPen(pen);
    const TriangleDistances distances = TriangleDistancesFor(stroke.m_symbolShape, stroke.m_symbolSize);
    const PixelRect& test = area.symbolTest;
    for (size_t p = 0; p < stroke.m_points.size(); ++p) {
        double y = stroke.m_dataPoints[p].y;
        if (!std::isfinite(y))
            continue;
        if (area.logAbsY)
            y = y == 0 ? -std::numeric_limits<double>::max() : std::log10(std::fabs(y));
        const PixelPoint at = stroke.m_points[p];
        if (at.x < test.left || at.x >= test.right || at.y < test.top || at.y >= test.bottom ||
            !area.symbolValues.Contains(stroke.m_dataPoints[p].x, y))
            continue;
        DrawCurveSymbol(painter, at.x, at.y, color, stroke.m_symbolShape, stroke.m_symbolSize,
                        stroke.m_symbolInterior != 0, stroke.m_symbolEdge, distances);
    }
}

void DrawCurveSymbol(QPainter& painter, int x, int y, const QColor& color, int shape, int halfSize, bool fill,
                     int edgeWidth, TriangleDistances distances)
{
    const SymbolOutline outline = SymbolOutlineAt(x, y, shape, halfSize, edgeWidth, distances);
    painter.setBrush(fill && outline.kind != SymbolOutline::Cross ? QBrush(color) : QBrush(Qt::NoBrush));
    switch (outline.kind) {
    case SymbolOutline::Box: painter.drawRect(toQRect(outline.box)); break;
    case SymbolOutline::Ellipse: painter.drawEllipse(toQRect(outline.box)); break;
    case SymbolOutline::Polygon: {
        QPoint corners[4];
        for (int i = 0; i < outline.pointCount; ++i)
            corners[i] = QPoint(outline.points[static_cast<size_t>(i)].x, outline.points[static_cast<size_t>(i)].y);
        painter.drawPolygon(corners, outline.pointCount);
        break;
    }
    case SymbolOutline::Cross:
        drawOutlineLine(painter, outline.points[0], outline.points[1]);
        drawOutlineLine(painter, outline.points[2], outline.points[3]);
        break;
    }
}

void DrawCurveSymbolCentred(QPainter& painter, int x, int y, const QColor& color, int shape, int halfSize, bool fill,
                            int edgeWidth)
{
    DrawCurveSymbol(painter, x, y, color, shape, halfSize, fill, edgeWidth, TriangleDistancesFor(shape, halfSize));
}
