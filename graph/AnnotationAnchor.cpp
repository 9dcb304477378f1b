#include "graph/AnnotationAnchor.h"

#include "formula/NumericRoutines.h"
#include "graph/GraphViewState.h"

#include <algorithm>
#include <cmath>

namespace {

// A pixel as a whole number within the clamp range, so that a far value
// never overflows an int.
int WholePixel(double pixel, int low, int high)
{
    return static_cast<int>(std::clamp(pixel + 0.5, static_cast<double>(low), static_cast<double>(high)));
}

// The edge of an annotation of `size` whose value anchor `type` puts its
// start, end or centre at `pixel`.
int EdgeAtValue(double pixel, int32_t offset, int32_t type, int size)
{
    int edge = formula::RoundToInteger(pixel + offset);
    if (type == anchor::kEndAt)
        edge -= size;
    else if (type == anchor::kCentreAt)
        edge -= size / 2;
    return edge;
}

bool IsValueType(int32_t type)
{
    return type >= anchor::kStartAt && type <= anchor::kCentreAt;
}

// Step 4 and 5 of the placement after a size change, shared by both
// directions. `endTypes` are the types measured to the far edge.
void KeepRelation(int& edge, int reference, const AnchorResize& resize, const AnchorAxis& anchor, bool measuredToEnd)
{
    if (!(resize.firstLayout && resize.sizeUnchanged)) {
        const int before = edge;
        const int oldSize = resize.oldSize;
        if (before + oldSize >= reference) {
            // Straddling the reference line: each side keeps its share.
            if (before < reference)
                edge = reference -
                    static_cast<int>(static_cast<double>(reference - before) / oldSize * resize.newSize + 0.5);
            return;
        }
    }
    edge = measuredToEnd ? reference + anchor.offset - resize.newSize
                         : reference + anchor.offset + resize.oldSize - resize.newSize;
}

AnchorResize Resize(int newSize, int oldSize, bool firstLayout)
{
    return {newSize, oldSize, firstLayout, newSize == oldSize};
}

} // namespace

AnchorGeometry AnchorGeometry::Of(const GraphViewState& graph, int windowRight, int windowBottom)
{
    AnchorGeometry g;
    g.windowRight = windowRight;
    g.windowBottom = windowBottom;
    g.plot = graph.m_plotRect;
    g.xMin = graph.m_xMin;
    g.xMax = graph.m_xMax;
    g.xMinPixel = graph.m_plotFrame.left;
    g.xPixelsPerUnit = graph.m_pixelsPerUnit[0];
    g.yMin = graph.m_yMin;
    g.yMax = graph.m_yMax;
    g.yMinPixel = graph.m_plotFrame.bottom;
    g.yPixelsPerUnit = graph.m_pixelsPerUnit[1];
    g.logY = graph.m_logAbsY != 0;
    g.logYMin = graph.m_logYLimits[0];
    g.logYMax = graph.m_logYLimits[1];
    g.clamp = graph.m_pixelClamp;
    return g;
}

double AnchorGeometry::PixelOfX(double value) const
{
    return (value - xMin) * xPixelsPerUnit + xMinPixel;
}

std::optional<double> AnchorGeometry::PixelOfY(double value) const
{
    if (!logY)
        return yMinPixel - (value - yMin) * yPixelsPerUnit;
    if (value == 0.0)
        return std::nullopt;
    return yMinPixel - (std::log10(std::fabs(value)) - logYMin) * yPixelsPerUnit;
}

bool AnchorGeometry::XInLimits(double value) const
{
    return value >= xMin && value <= xMax;
}

bool AnchorGeometry::YInLimits(double value) const
{
    if (!logY)
        return value >= yMin && value <= yMax;
    if (value == 0.0)
        return false;
    const double decades = std::log10(std::fabs(value));
    return decades >= logYMin && decades <= logYMax;
}

int PixelToAnchorX(const AnchorGeometry& g, int left, int width, int32_t type, double& value)
{
    switch (type) {
    case anchor::kWindowStart: return left;
    case anchor::kWindowEnd: return left + width - g.windowRight;
    case anchor::kPlotLow: return left - g.plot.left;
    case anchor::kPlotHigh: return left + width - g.plot.right;
    case anchor::kPlotCentre: return left - (g.plot.left + g.plot.right) / 2;
    case anchor::kValueLine: {
        const double limit = g.clamp.xMax;
        return formula::RoundToInteger(std::clamp(left - g.PixelOfX(value), -limit, limit));
    }
    case anchor::kStartAt:
    case anchor::kEndAt:
    case anchor::kCentreAt: {
        const int at = type == anchor::kStartAt ? left : (type == anchor::kEndAt ? left + width : left + width / 2);
        value = g.xMin + (at - g.xMinPixel) / g.xPixelsPerUnit;
        return 0;
    }
    default: return 0;
    }
}

int PixelToAnchorY(const AnchorGeometry& g, int top, int height, int32_t type, double& value)
{
    switch (type) {
    case anchor::kWindowStart: return top;
    case anchor::kWindowEnd: return top + height - g.windowBottom;
    case anchor::kPlotLow: return top + height - g.plot.bottom;
    case anchor::kPlotHigh: return top - g.plot.top;
    case anchor::kPlotCentre: return top - (g.plot.top + g.plot.bottom) / 2;
    case anchor::kValueLine: {
        const double limit = g.clamp.yMax;
        const std::optional<double> pixel = g.PixelOfY(value);
        if (!pixel)
            return -static_cast<int>(limit);
        return formula::RoundToInteger(std::clamp(top - *pixel, -limit, limit));
    }
    case anchor::kStartAt:
    case anchor::kEndAt:
    case anchor::kCentreAt: {
        const int at = type == anchor::kStartAt ? top : (type == anchor::kEndAt ? top + height : top + height / 2);
        const double units = (g.yMinPixel - at) / g.yPixelsPerUnit;
        if (!g.logY)
            value = g.yMin + units;
        else if (value != 0.0)
            value = std::copysign(std::pow(10.0, g.logYMin + units), value);
        return 0;
    }
    default: return 0;
    }
}

AnchorResize ResizeX(int newWidth, int /*newHeight*/, int oldWidth, int oldHeight, bool drawnOnce)
{
    const bool oldGiven = oldWidth != 0 || oldHeight != 0;
    return Resize(newWidth, oldGiven ? oldWidth : newWidth, !drawnOnce && oldGiven);
}

AnchorResize ResizeY(int /*newWidth*/, int newHeight, int oldWidth, int oldHeight, bool drawnOnce)
{
    const bool oldGiven = oldWidth != 0 || oldHeight != 0;
    return Resize(newHeight, oldGiven ? oldHeight : newHeight, !drawnOnce && oldGiven);
}

std::optional<int> ReferenceLineX(const AnchorGeometry& g, const AnchorAxis& anchor)
{
    switch (anchor.type) {
    case anchor::kWindowStart: return 0;
    case anchor::kWindowEnd: return g.windowRight;
    case anchor::kPlotLow: return g.plot.left;
    case anchor::kPlotHigh: return g.plot.right;
    case anchor::kPlotCentre: return (g.plot.left + g.plot.right) / 2;
    case anchor::kValueLine: return WholePixel(g.PixelOfX(anchor.value), g.clamp.xMin, g.clamp.xMax);
    default: return std::nullopt;
    }
}

std::optional<int> ReferenceLineY(const AnchorGeometry& g, const AnchorAxis& anchor)
{
    switch (anchor.type) {
    case anchor::kWindowStart: return 0;
    case anchor::kWindowEnd: return g.windowBottom;
    case anchor::kPlotLow: return g.plot.bottom;
    case anchor::kPlotHigh: return g.plot.top;
    case anchor::kPlotCentre: return (g.plot.top + g.plot.bottom) / 2;
    case anchor::kValueLine:
        if (!g.YInLimits(anchor.value))
            return std::nullopt;
        return WholePixel(*g.PixelOfY(anchor.value), g.clamp.yMin, g.clamp.yMax);
    default: return std::nullopt;
    }
}

void PlaceAnnotationX(const AnchorGeometry& g, int& edge, int& referencePixel, const AnchorResize& resize,
                      const AnchorAxis& anchor)
{
    if (IsValueType(anchor.type)) {
        if (g.XInLimits(anchor.value))
            edge = EdgeAtValue(g.PixelOfX(anchor.value), anchor.offset, anchor.type, resize.newSize);
        return;
    }
    const std::optional<int> line = ReferenceLineX(g, anchor);
    if (!line)
        return;
    referencePixel = *line;
    const bool measuredToEnd = anchor.type == anchor::kWindowEnd || anchor.type == anchor::kPlotHigh;
    KeepRelation(edge, referencePixel, resize, anchor, measuredToEnd);
}

void PlaceAnnotationY(const AnchorGeometry& g, int& edge, int& referencePixel, const AnchorResize& resize,
                      const AnchorAxis& anchor)
{
    if (IsValueType(anchor.type)) {
        if (g.YInLimits(anchor.value))
            edge = EdgeAtValue(*g.PixelOfY(anchor.value), anchor.offset, anchor.type, resize.newSize);
        return;
    }
    if (anchor.type < anchor::kWindowStart || anchor.type > anchor::kValueLine)
        return;
    // A value the axis does not show keeps the last reference line.
    if (const std::optional<int> line = ReferenceLineY(g, anchor))
        referencePixel = *line;
    const bool measuredToEnd = anchor.type == anchor::kWindowEnd || anchor.type == anchor::kPlotLow;
    KeepRelation(edge, referencePixel, resize, anchor, measuredToEnd);
}

AnnotationPlace PlaceAnnotation(const AnchorGeometry& g, const PixelRect& client, const PixelRect& box,
                                const AnchorAxis& x, const AnchorAxis& y)
{
    AnnotationPlace place{true, box.left, box.top};
    const int width = box.Width();
    const int height = box.Height();
    switch (x.type) {
    case anchor::kWindowStart: break;
    case anchor::kWindowEnd: place.left = client.right + x.offset - width; break;
    case anchor::kPlotLow: place.left = g.plot.left + x.offset; break;
    case anchor::kPlotHigh: place.left = g.plot.right + x.offset - width; break;
    case anchor::kPlotCentre: place.left = (g.plot.left + g.plot.right) / 2 + x.offset; break;
    default:
        if (!g.XInLimits(x.value))
            return {false, box.left, box.top};
        place.left = EdgeAtValue(g.PixelOfX(x.value), x.offset, x.type, width);
        break;
    }
    switch (y.type) {
    case anchor::kWindowStart: break;
    case anchor::kWindowEnd: place.top = client.bottom + y.offset - height; break;
    case anchor::kPlotLow: place.top = g.plot.bottom + y.offset - height; break;
    case anchor::kPlotHigh: place.top = g.plot.top + y.offset; break;
    case anchor::kPlotCentre: place.top = (g.plot.top + g.plot.bottom) / 2 + y.offset; break;
    default:
        if (!g.YInLimits(y.value))
            return {false, box.left, box.top};
        place.top = EdgeAtValue(*g.PixelOfY(y.value), y.offset, y.type, height);
        break;
    }
    return place;
}
