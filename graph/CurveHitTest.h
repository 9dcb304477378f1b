#pragma once
// Finding what lies under the mouse in a graph: the axis areas, free-form
// lines, marker lines and the curves' strokes, and the point of a stroke that
// a click or the point dialog's stepping makes current. Works on pixels and
// strokes only, so it needs no window.
#include "graph/GraphViewState.h"
#include "graph/Stroke.h"

#include <array>
#include <span>
#include <vector>

// Results of a hit test that are not selection numbers.
constexpr int32_t kHitXAxis = -1;
constexpr int32_t kHitYAxis = -2;
constexpr int32_t kHitBothAxes = -3;
constexpr int32_t kHitNothing = GraphViewState::kNothingSelected;

// The first point of points[first..last] near (x, y) within `tolerance`
// pixels, walking the segments in order: a vertex within the tolerance, or
// with `connect` a segment passing within it (then the nearer of its ends);
// -1 when nothing is near.
int HitTestPolyline(PixelPoint at, std::span<const PixelPoint> points, bool connect, int first, int last,
                    int tolerance);
// The same along a stroke's drawn line: a segment starts at the re-entry
// point of a point that is not drawn and ends at its exit point.
int HitTestStroke(PixelPoint at, const CStroke& stroke, int first, int last, int tolerance);

// The points of a stroke whose device x lies within x +- tolerance, found by
// bisection on the device x values; first > last when there is none.
struct PointRange {
    int first = 0;
    int last = -1;
};
PointRange StrokePointsNearX(const CStroke& stroke, int x, int tolerance);

// -1 inside an X axis band, -2 inside a Y axis band, -3 inside both, -4 in
// neither. The bands are bottom, top, left and right as EdgeBands gives them.
int32_t AxisAreaAt(PixelPoint at, const std::array<PixelRect, 4>& bands);

// A shown straight marker line in client pixels.
struct MarkerLineArea {
    int32_t selection = kHitNothing;
    bool vertical = false;
    int position = 0; // x of a vertical line, y of a horizontal one
};

// A shown free-form line in client pixels.
struct FreeLineArea {
    int32_t selection = kHitNothing;
    std::vector<PixelPoint> vertices;
};

struct GraphHitAreas {
    PixelRect plot;
    std::array<PixelRect, 4> axisBands{};
    int tolerance = 3;
    // In list order; the last is on top.
    std::vector<FreeLineArea> freeLines;
    std::vector<MarkerLineArea> markerLines;
    // Curves are only hit while the graph has data to draw.
    bool hasData = false;
};

struct GraphHit {
    int32_t selection = kHitNothing; // or one of the axis results
    int pointIndex = -1;             // the stroke point hit
};

// What lies under `at`: a free-form line, a marker line or a curve, the
// topmost first; otherwise the axis area.
GraphHit HitTestGraph(PixelPoint at, const GraphHitAreas& areas, const GraphViewState& graph,
                      const StrokeList& strokes);

// The selection number of stroke `stroke`, and back; kHitNothing and -1 when
// there is none.
int32_t SelectionOfStroke(const GraphViewState& graph, int stroke);
int StrokeOfSelection(const GraphViewState& graph, int32_t selection);

// The point a curve without a current point starts at: 0, or 1 when its
// first point lies outside the plot and its second inside.
int StartingPoint(const CStroke& stroke, const PixelRect& plot);

// The point of the stroke whose data abscissa is nearest to x (the upper one
// at equal distance); -1 for a stroke without points.
int NearestPointIndex(const CStroke& stroke, double x);

// The next (or previous) stroke after `from` that has points, without
// wrapping; -1 when there is none.
int AdjacentStrokeWithPoints(const StrokeList& strokes, int from, bool backwards);
