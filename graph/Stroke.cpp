/*
 * Scales the exact points of strokes to a client size, walks the rounded points as pen moves and
 * lines, and recycles stroke objects between builds. Conversion comes before tracing, since the
 * traces read the rounded points and not the exact ones. Resize invalidates a conversion and
 * MarkConverted declares one current, so converting again for the same size and clamp returns at
 * once. StrokeList moves strokes between its drawing list and its spares, arrays included.
 */
#include "graph/Stroke.h"

#include "graph/DevicePoint.h"

#include "formula/NumericRoutines.h"

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double scaleFactor(int current, int built)
{
    // Built for 400 pixels and shown at 600 gives 1.5; an empty built size keeps the scale and
    // avoids dividing by zero.
    return built > 0 ? static_cast<double>(current) / built : 1.0;
}

// The look of a stroke and the client rectangle it was built for, without its points.
void CopyLook(const CStroke& from, CStroke& to)
{
    to.m_symbolsShown = from.m_symbolsShown;
    to.m_color = from.m_color;
    to.m_penStyle = from.m_penStyle;
    to.m_symbolShape = from.m_symbolShape;
    to.m_symbolInterior = from.m_symbolInterior;
    to.m_symbolSize = from.m_symbolSize;
    to.m_symbolEdge = from.m_symbolEdge;
    to.m_penWidth = from.m_penWidth;
    to.m_lineShown = from.m_lineShown;
    to.m_clientRect = from.m_clientRect;
}

} // namespace

void SplitThinLine(LineSink& sink, PixelPoint from, PixelPoint to, const ThinLineSplit& split)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // This also keeps the ratio below from dividing by zero.
    if (dx == 0 || dy == 0)
        return;
    const int length = std::abs(dx) + std::abs(dy);
    const double ratio = std::fabs(static_cast<double>(dx) / dy);
    if (length <= split.step || split.step <= 0 || !(ratio > split.lowerRatio && ratio < split.upperRatio))
        return;
    // From (0,0) to (30,10) with step 10, if the ratio 3 lies between the limits: length 40 gives
    // 4 points, (6,2) to (24,8), and the caller's own LineTo draws the fifth piece.
    const int pieces = length / split.step;
    const double stepX = static_cast<double>(dx) / (pieces + 1);
    const double stepY = static_cast<double>(dy) / (pieces + 1);
    for (int j = 1; j <= pieces; ++j)
        sink.LineTo({formula::RoundToInteger(from.x + j * stepX), formula::RoundToInteger(from.y + j * stepY)});
}

void CStroke::Resize(int count)
{
    const size_t n = static_cast<size_t>(std::max(count, 0));
    m_points.resize(n);
    m_exactPoints.resize(n);
    m_dataPoints.resize(n);
    m_exactExits.resize(n);
    m_exactReentries.resize(n);
    m_exits.resize(n);
    m_reentries.resize(n);
    m_visible.resize(n);
    m_dataIndices.resize(n);
    // No real client width equals -1, so the next ConvertToDevice runs even at an unchanged size.
    m_convertedWidth = -1;
}

void CStroke::MarkConverted(const PixelClamp& clamp)
{
    m_convertedWidth = m_clientRect.Width();
    m_convertedHeight = m_clientRect.Height();
    m_convertedClamp = clamp;
}

void CStroke::Clear()
{
    Resize(0);
}

void CStroke::ConvertToDevice(int clientWidth, int clientHeight, const PixelClamp& clamp)
{
    if (clientWidth == m_convertedWidth && clientHeight == m_convertedHeight && clamp == m_convertedClamp)
        return;
    m_convertedWidth = clientWidth;
    m_convertedHeight = clientHeight;
    m_convertedClamp = clamp;
    const DeviceMap map(scaleFactor(clientWidth, m_clientRect.Width()),
                        scaleFactor(clientHeight, m_clientRect.Height()), clamp);
    const size_t n = m_exactPoints.size();
    for (size_t i = 0; i < n; ++i) {
        m_points[i] = map(m_exactPoints[i]);
        // The walk reads exits and re-entries of hidden points alone, so those of visible points
        // may stay stale.
        if (m_visible[i] == 0) {
            m_exits[i] = map(m_exactExits[i]);
            m_reentries[i] = map(m_exactReentries[i]);
        }
    }
}

template <typename Connect> void CStroke::walk(LineSink& sink, Connect connect) const
{
    if (m_lineShown == 0 || m_points.empty())
        return;
    PixelPoint position = m_points[0];
    sink.MoveTo(position);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const bool visible = m_visible[i] != 0;
        const PixelPoint target = visible ? m_points[i] : m_exits[i];
        // Runs before the LineTo, so that intermediate points reach the sink ahead of the
        // segment's end.
        connect(position, target);
        sink.LineTo(target);
        position = visible ? m_points[i] : m_reentries[i];
        if (!visible)
            sink.MoveTo(position);
    }
}

void CStroke::TraceLine(LineSink& sink) const
{
    walk(sink, [](PixelPoint, PixelPoint) {});
}

void CStroke::TraceThinLine(LineSink& sink, const ThinLineSplit& split) const
{
    walk(sink, [&](PixelPoint from, PixelPoint to) { SplitThinLine(sink, from, to, split); });
}

CStroke& StrokeList::NewStroke()
{
    if (m_spareStrokes.empty()) {
        m_strokes.push_back(std::make_unique<CStroke>());
        return *m_strokes.back();
    }
    m_strokes.push_back(std::move(m_spareStrokes.back()));
    m_spareStrokes.pop_back();
    CStroke& stroke = *m_strokes.back();
    // A spare still has its former curve's look; only that is reset, so the arrays keep their old
    // size and contents until the next Resize.
    CopyLook(CStroke(), stroke);
    return stroke;
}

void StrokeList::Release(bool keepStrokes)
{
    m_spareStrokes.clear();
    if (!keepStrokes) {
        m_strokes.clear();
        return;
    }
    for (std::unique_ptr<CStroke>& stroke : m_strokes) {
        // Moving a fresh stroke in gives up the arrays' memory, where Clear would only move their
        // ends.
        CStroke emptied;
        CopyLook(*stroke, emptied);
        *stroke = std::move(emptied);
    }
}

void StrokeList::DeleteContents()
{
    // Last first, so that the next build takes each stroke's own arrays back.
    for (auto stroke = m_strokes.rbegin(); stroke != m_strokes.rend(); ++stroke)
        m_spareStrokes.push_back(std::move(*stroke));
    m_strokes.clear();
}
