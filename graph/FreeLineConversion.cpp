/*
 * Converts in both directions between drawn lines and curves. FreeLineValues maps pixel vertices
 * back through the axes to data values, and LineCurveRequest packs them into a request for
 * CreateFreeCurves. StrokeLinePoints goes the other way and collects a curve's visible pixels. The
 * name helpers serve the entry of the new curve's name.
 */
#include "graph/FreeLineConversion.h"

#include "graph/GraphViewState.h"
#include "graph/LineStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace lines {

std::optional<LineValues> FreeLineValues(const GraphViewState& s, int32_t line)
{
    const std::vector<PixelPoint> vertices = FreeLineVertices(s.m_freeLineRecords[static_cast<size_t>(line)]);
    LineValues values;
    int direction = 0;
    for (PixelPoint p : vertices) {
        // With the frame's left edge at 50, 20 pixels per unit and m_xMin 1, pixel 90 gives (90 -
        // 50) / 20 + 1 = 3. Y is measured up from the bottom edge because pixel rows grow
        // downwards.
        const double x = (p.x - s.m_plotFrame.left) / s.m_pixelsPerUnit[0] + s.m_xMin;
        const double units = (s.m_plotFrame.bottom - p.y) / s.m_pixelsPerUnit[1];
        const double y = s.m_logAbsY != 0 ? std::pow(10.0, units + s.m_logYLimits[0]) : units + s.m_yMin;
        // Equal X values leave the direction open: 1, 1, 2, 3 passes as rising, while 1, 2, 1 is
        // refused at the last vertex.
        if (!values.x.empty() && x != values.x.back()) {
            const int step = x > values.x.back() ? 1 : -1;
            if (direction == 0)
                direction = step;
            else if (step != direction)
                return std::nullopt;
        }
        values.x.push_back(x);
        values.y.push_back(y);
    }
    if (direction < 0) {
        std::reverse(values.x.begin(), values.x.end());
        std::reverse(values.y.begin(), values.y.end());
    }
    return values;
}

FreeCurveRequest LineCurveRequest(const GraphViewState& s, LineValues values, std::string name, std::string xName)
{
    FreeCurveRequest request;
    // The count must be read before values.x is moved away on the next line.
    request.columns.points = static_cast<int64_t>(values.x.size());
    request.columns.x = std::move(values.x);
    request.columns.curves = {std::move(values.y)};
    request.columns.names = {std::move(name)};
    request.columns.xTitle = std::move(xName);
    request.columns.direction = 1;
    request.format = s.m_defaultFormulaFormat;
    request.showForFreePlaces = true;
    return request;
}

std::optional<std::string> CheckNewFunctionName(std::string_view name)
{
    if (name.find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    RegisterLineStrings();
    return platform::formatText(platform::loadString(lineString::CanNotBeEmpty),
                                {platform::loadString(lineString::FunctionName)});
}

std::string NewFunctionNameFromEntry(std::string_view text)
{
    constexpr size_t kLongestName = 499;
    return std::string(text.substr(0, kLongestName));
}

std::optional<std::vector<PixelPoint>> StrokeLinePoints(const CStroke& stroke)
{
    std::vector<PixelPoint> points;
    for (size_t i = 0; i < stroke.m_points.size(); ++i)
        if (i >= stroke.m_visible.size() || stroke.m_visible[i] != 0)
            points.push_back(stroke.m_points[i]);
    if (points.size() < 2)
        return std::nullopt;
    return points;
}

} // namespace lines
