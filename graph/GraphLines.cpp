/*
 * Creates, moves, deletes, places and hit-tests the straight and free-form lines of a graph. A
 * straight line stores an axis value, and its pixels are worked out anew on request; a free-form
 * line stores a pixel box, vertices relative to the box corner, and anchor offsets from which
 * PlaceFreeLines finds the box again. The records, the stacking order and the stroke count have to
 * change together, because the order refers to records by index and stroke numbers are derived
 * from the counts.
 */
#include "graph/GraphLines.h"

#include "formula/NumericRoutines.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphViewState.h"
#include "graph/TimeMarker.h"

#include <algorithm>
#include <cmath>

namespace lines {

namespace {

int32_t SizeOf(const auto& list)
{
    return static_cast<int32_t>(list.size());
}

// The graph's geometry for value anchors; the window's edges play no part.
AnchorGeometry ValueGeometry(const GraphViewState& s)
{
    return AnchorGeometry::Of(s, 0, 0);
}

// The Y value at client row `y` inside the plot; `sign` gives the sign of a
// value on the log10 |y| axis.
double YValueAt(const GraphViewState& s, double y, double sign)
{
    // With the plot bottom at 400, y = 300 and 50 pixels per unit this is 2 units: 3 on a linear
    // axis starting at 1, or 10 to the power 1 on a log axis whose lower exponent is -1. The log
    // axis shows only magnitudes, so the sign has to come from the caller.
    const double units = (s.m_plotFrame.bottom - y) / s.m_pixelsPerUnit[1];
    if (s.m_logAbsY != 0)
        return sign * std::pow(10.0, units + s.m_logYLimits[0]);
    return units + s.m_yMin;
}

double XValueAt(const GraphViewState& s, double x)
{
    return (x - s.m_plotFrame.left) / s.m_pixelsPerUnit[0] + s.m_xMin;
}

// Has to follow each change of the box's place or size: PlaceFreeLines computes the position from
// these offsets, so with stale ones the line would jump back at the next placement.
void MeasureAnchors(GraphFreeLineRecord& line, const AnchorGeometry& geometry)
{
    LINERECORD& r = line.record;
    r.xOffset = PixelToAnchorX(geometry, r.x, r.width, r.xReferenceType, r.xValue);
    r.yOffset = PixelToAnchorY(geometry, r.y, r.height, r.yReferenceType, r.yValue);
}

std::vector<GraphAnnotationRef> LinesOf(const GraphViewState& s)
{
    // From the top: the lines in the stacking order, then any the order
    // misses (below the others).
    std::vector<GraphAnnotationRef> lines;
    for (const GraphAnnotationRef& a : s.m_annotationOrder)
        if (a.kind == GraphAnnotationRef::StraightLine || a.kind == GraphAnnotationRef::FreeLine)
            lines.push_back(a);
    const auto addMissing = [&](int32_t kind, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (std::find(lines.begin(), lines.end(), GraphAnnotationRef{kind, i}) == lines.end())
                lines.push_back({kind, i});
    };
    addMissing(GraphAnnotationRef::StraightLine, SizeOf(s.m_straightLineRecords));
    addMissing(GraphAnnotationRef::FreeLine, SizeOf(s.m_freeLineRecords));
    return lines;
}

} // namespace

// An index outside the table falls back to the first entry, and an empty table gives 0.
int32_t TableEntry(const frame::FormatTable& table, int32_t index)
{
    if (table.count <= 0)
        return 0;
    return index >= 0 && index < table.count ? table.values[static_cast<size_t>(index)] : table.values[0];
}

// Checks just the coordinate the line will keep: a horizontal line may be placed from the left
// margin, but not from above or below the plot. The plot's edges count as inside.
PlaceRefusal CheckStraightLinePlace(const GraphViewState& s, int32_t kind, PixelPoint at)
{
    const PixelRect& plot = s.m_plotRect;
    if (kind == kHorizontal)
        return at.y < plot.top || at.y > plot.bottom ? PlaceRefusal::HorizontalInMargin : PlaceRefusal::None;
    return at.x < plot.left || at.x > plot.right ? PlaceRefusal::VerticalInMargin : PlaceRefusal::None;
}

int32_t AddStraightLine(GraphViewState& s, int32_t kind, PixelPoint at)
{
    StraightLineRecord line;
    // Any kind but horizontal becomes vertical, so a time marker cannot be created here.
    line.kind = kind == kHorizontal ? kHorizontal : kVertical;
    line.style = kNewStraightLinePen.style;
    line.width = kNewStraightLinePen.width;
    line.color = kNewStraightLinePen.color;
    if (line.kind == kVertical)
        line.x = XValueAt(s, at.x);
    else
        line.y = YValueAt(s, at.y, 1.0);
    s.m_straightLineRecords.push_back(line);
    const int32_t index = SizeOf(s.m_straightLineRecords) - 1;
    // The record has to be in the list before this, since the order stores its index and
    // CountStrokes counts the lists.
    RaiseAnnotation(s.m_annotationOrder, {GraphAnnotationRef::StraightLine, index});
    s.CountStrokes();
    return index;
}

std::optional<std::array<PixelPoint, 2>> StraightLineSegment(GraphViewState& s, int32_t line)
{
    const StraightLineRecord& r = s.m_straightLineRecords[static_cast<size_t>(line)];
    const PixelRect& plot = s.m_plotRect;
    if (r.kind == kTimeMarkerKind) {
        // The marker's column comes from PositionTimeMarker, not from r.x; without a column there
        // is nothing to draw or hit.
        const std::optional<int> column = PositionTimeMarker(s);
        if (!column)
            return std::nullopt;
        return std::array<PixelPoint, 2>{PixelPoint{*column, plot.top}, PixelPoint{*column, plot.bottom}};
    }
    const AnchorGeometry g = ValueGeometry(s);
    if (r.kind == kHorizontal) {
        // This check has to stay ahead of the dereference of PixelOfY's result below, which is not
        // tested itself.
        if (!g.YInLimits(r.y))
            return std::nullopt;
        const int row = formula::RoundToInteger(*g.PixelOfY(r.y));
        return std::array<PixelPoint, 2>{PixelPoint{plot.left, row}, PixelPoint{plot.right, row}};
    }
    if (!g.XInLimits(r.x))
        return std::nullopt;
    const int column = formula::RoundToInteger(g.PixelOfX(r.x));
    return std::array<PixelPoint, 2>{PixelPoint{column, plot.top}, PixelPoint{column, plot.bottom}};
}

// Moves the line's value to pixel `centre` and returns the pixel where the line really stands,
// held within the plot.
int DragStraightLine(GraphViewState& s, int32_t line, int centre)
{
    StraightLineRecord& r = s.m_straightLineRecords[static_cast<size_t>(line)];
    const PixelRect& plot = s.m_plotRect;
    if (r.kind == kHorizontal) {
        // The sign of a value on the log axis stays.
        const double sign = r.y < 0 ? -1.0 : 1.0;
        const bool log = s.m_logAbsY != 0;
        if (centre < plot.top) {
            // The factor keeps the value a hair inside the limit, so rounding in pow cannot push
            // it out: an upper exponent of 3 gives 999.99999999999 instead of 1000. The lower
            // limit is nudged upwards likewise.
            r.y = log ? sign * std::pow(10.0, s.m_logYLimits[1]) * 0.99999999999999 : s.m_yMax;
            return plot.top;
        }
        if (centre > plot.bottom) {
            r.y = log ? sign * std::pow(10.0, s.m_logYLimits[0]) * 1.000000000000001 : s.m_yMin;
            return plot.bottom;
        }
        r.y = YValueAt(s, centre, sign);
        return centre;
    }
    int at = centre;
    if (centre < plot.left) {
        r.x = s.m_xMin;
        // The right edge itself takes the exact maximum instead of a value computed from the
        // pixel.
        at = plot.left;
    } else if (centre >= plot.right) {
        r.x = s.m_xMax;
        at = plot.right;
    } else {
        r.x = XValueAt(s, centre);
    }
    // The marker stands for the current time, so both have to change together.
    if (r.kind == kTimeMarkerKind)
        s.m_currentTime = r.x;
    return at;
}

std::vector<PixelPoint> FreeLineVertices(const GraphFreeLineRecord& line)
{
    std::vector<PixelPoint> vertices;
    vertices.reserve(line.vertices.size() / 2);
    // The list holds x, y pairs relative to the box corner: with the corner at (100, 50) the pair
    // 5, 8 gives (105, 58). A trailing single number is ignored.
    for (size_t i = 0; i + 1 < line.vertices.size(); i += 2)
        vertices.push_back({line.record.x + line.vertices[i], line.record.y + line.vertices[i + 1]});
    return vertices;
}

// Takes vertices in client pixels and replaces the line's whole geometry; the pen and the
// reference types stay. NormalizeToBox gives the corner, which becomes the record's position,
// while the shape is stored relative to it. The anchors come last because they are measured from
// the new box.
void SetFreeLineShape(GraphFreeLineRecord& line, std::span<const PixelPoint> vertices, int penWidth,
                      const AnchorGeometry& geometry)
{
    LineShape shape = BuildLineShape(vertices, penWidth);
    const PixelPoint origin = NormalizeToBox(shape);
    LINERECORD& r = line.record;
    r.x = origin.x;
    r.y = origin.y;
    r.segments = static_cast<int32_t>(vertices.size()) - 1;
    r.outlinePoints = static_cast<int32_t>(shape.outline.size());
    r.boxMinX = 0;
    r.boxMinY = 0;
    r.boxMaxX = shape.box.maxX;
    r.boxMaxY = shape.box.maxY;
    r.width = shape.box.maxX;
    r.height = shape.box.maxY;
    r.visible = 1;
    r.kind = 0;
    line.vertices.clear();
    for (PixelPoint p : shape.vertices)
        line.vertices.insert(line.vertices.end(), {p.x, p.y});
    line.outline.clear();
    for (PixelPoint p : shape.outline)
        line.outline.insert(line.outline.end(), {p.x, p.y});
    MeasureAnchors(line, geometry);
}

int32_t AddFreeLine(GraphViewState& s, std::span<const PixelPoint> vertices, LinePen pen, int penWidth,
                    const AnchorGeometry& geometry)
{
    GraphFreeLineRecord line;
    line.record.penStyle = pen.style;
    // The record keeps the index into the width table, while penWidth is the width in pixels that
    // shapes the outline.
    line.record.penWidth = pen.width;
    line.record.color = pen.color;
    SetFreeLineShape(line, vertices, penWidth, geometry);
    return AppendFreeLine(s, std::move(line));
}

// Expects a line whose shape and anchors are already set; nothing is measured here.
int32_t AppendFreeLine(GraphViewState& s, GraphFreeLineRecord line)
{
    s.m_freeLineRecords.push_back(std::move(line));
    const int32_t index = SizeOf(s.m_freeLineRecords) - 1;
    RaiseAnnotation(s.m_annotationOrder, {GraphAnnotationRef::FreeLine, index});
    s.CountStrokes();
    return index;
}

void MoveFreeLine(GraphViewState& s, int32_t line, int dx, int dy, const AnchorGeometry& geometry)
{
    GraphFreeLineRecord& l = s.m_freeLineRecords[static_cast<size_t>(line)];
    // Vertices and outline are relative to the corner, so shifting it moves them all without a
    // rebuild.
    l.record.x += dx;
    l.record.y += dy;
    MeasureAnchors(l, geometry);
}

void MoveVertex(GraphViewState& s, int32_t line, int32_t vertex, PixelPoint to, int penWidth,
                const AnchorGeometry& geometry)
{
    GraphFreeLineRecord& l = s.m_freeLineRecords[static_cast<size_t>(line)];
    std::vector<PixelPoint> vertices = FreeLineVertices(l);
    if (vertex < 0 || vertex >= SizeOf(vertices) || vertices.size() < 2)
        return;
    vertices[static_cast<size_t>(vertex)] = to;
    // The shape is rebuilt in full because one moved vertex can shift the box corner, against
    // which all the others are stored.
    SetFreeLineShape(l, vertices, penWidth, geometry);
}

void DeleteFreeLine(GraphViewState& s, int32_t line)
{
    if (line < 0 || line >= SizeOf(s.m_freeLineRecords))
        return;
    s.m_freeLineRecords.erase(s.m_freeLineRecords.begin() + line);
    RemoveAnnotation(s.m_annotationOrder, GraphAnnotationRef::FreeLine, line);
    // Later lines move down by one index, so a kept stroke number could now mean another line.
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    s.CountStrokes();
}

void DeleteStraightLine(GraphViewState& s, int32_t line)
{
    if (line < 0 || line >= SizeOf(s.m_straightLineRecords))
        return;
    // The marker is removed entirely by RemoveTimeMarker; the steps below are for ordinary lines.
    if (s.m_straightLineRecords[static_cast<size_t>(line)].kind == kTimeMarkerKind) {
        RemoveTimeMarker(s);
        return;
    }
    s.m_straightLineRecords.erase(s.m_straightLineRecords.begin() + line);
    RemoveAnnotation(s.m_annotationOrder, GraphAnnotationRef::StraightLine, line);
    // The erase may have moved the marker to a lower index, so it is looked up again.
    s.m_timeMarkerLine = FindTimeMarker(s);
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    s.CountStrokes();
}

void PlaceFreeLines(GraphViewState& s, const AnchorGeometry& geometry, const PixelRect& client,
                    const std::function<bool(int32_t line)>& dragged)
{
    for (int32_t index = 0; index < SizeOf(s.m_freeLineRecords); ++index) {
        // A line being dragged keeps its present position instead of being pulled back to its
        // anchors.
        if (dragged(index))
            continue;
        LINERECORD& r = s.m_freeLineRecords[static_cast<size_t>(index)].record;
        const PixelRect box{r.x, r.y, r.x + r.width, r.y + r.height};
        // The anchors are only read here, so pixel rounding does not add up over repeated
        // placements.
        const AnnotationPlace place = PlaceAnnotation(geometry, client, box, {r.xReferenceType, r.xOffset, r.xValue},
                                                      {r.yReferenceType, r.yOffset, r.yValue});
        r.visible = place.visible ? 1 : 0;
        r.x = place.left;
        r.y = place.top;
    }
}

int32_t StraightLineStroke(const GraphViewState& s, int32_t line)
{
    return s.m_curveCount - s.m_freeLineCount - SizeOf(s.m_straightLineRecords) + line;
}

int32_t FreeLineStroke(const GraphViewState& s, int32_t line)
{
    return s.m_curveCount - s.m_freeLineCount + line;
}

std::optional<GraphAnnotationRef> LineOfStroke(const GraphViewState& s, int32_t stroke)
{
    const int32_t straight = stroke - StraightLineStroke(s, 0);
    if (straight >= 0 && straight < SizeOf(s.m_straightLineRecords))
        return GraphAnnotationRef{GraphAnnotationRef::StraightLine, straight};
    const int32_t free = stroke - FreeLineStroke(s, 0);
    if (free >= 0 && free < SizeOf(s.m_freeLineRecords))
        return GraphAnnotationRef{GraphAnnotationRef::FreeLine, free};
    return std::nullopt;
}

std::vector<GraphAnnotationRef> LinesBottomUp(const GraphViewState& s)
{
    std::vector<GraphAnnotationRef> lines = LinesOf(s);
    std::reverse(lines.begin(), lines.end());
    return lines;
}

std::vector<GraphAnnotationRef> LinesAbove(const GraphViewState& s, GraphAnnotationRef annotation)
{
    const auto place = std::find(s.m_annotationOrder.begin(), s.m_annotationOrder.end(), annotation);
    std::vector<GraphAnnotationRef> above;
    if (place == s.m_annotationOrder.end())
        return above;
    // The order runs from the top down, and the reverse iterator starts just before `place`,
    // leaving the annotation itself out. The nearest line above comes first, the topmost last.
    for (auto a = std::make_reverse_iterator(place); a != s.m_annotationOrder.rend(); ++a)
        if (a->kind == GraphAnnotationRef::StraightLine || a->kind == GraphAnnotationRef::FreeLine)
            above.push_back(*a);
    return above;
}

int32_t HitTestLines(GraphViewState& s, PixelPoint at, const frame::FormatTable& widths)
{
    // Tests each segment's outline at the pen's width; fewer than two vertices never hit.
    const auto hits = [&](std::span<const PixelPoint> vertices, int penWidth) {
        for (size_t i = 1; i < vertices.size(); ++i) {
            OutlineBox box = OutlineBox::At(vertices[i - 1]);
            if (OutlineContains(BuildSegmentOutline(vertices[i - 1], vertices[i], penWidth, box), at))
                return true;
        }
        return false;
    };
    // LinesOf runs from the top, so where lines overlap the uppermost one wins.
    for (const GraphAnnotationRef& a : LinesOf(s)) {
        if (a.kind == GraphAnnotationRef::StraightLine) {
            const StraightLineRecord& r = s.m_straightLineRecords[static_cast<size_t>(a.index)];
            const std::optional<std::array<PixelPoint, 2>> segment = StraightLineSegment(s, a.index);
            if (segment && hits(*segment, TableEntry(widths, r.width)))
                return StraightLineStroke(s, a.index);
        } else {
            const GraphFreeLineRecord& l = s.m_freeLineRecords[static_cast<size_t>(a.index)];
            if (l.record.visible != 0 && hits(FreeLineVertices(l), TableEntry(widths, l.record.penWidth)))
                return FreeLineStroke(s, a.index);
        }
    }
    return -1;
}

} // namespace lines
