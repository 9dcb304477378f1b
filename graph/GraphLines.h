#pragma once
// The lines of a graph besides its curves, kept as records in the graph's
// state: vertical lines at an X value, horizontal lines at a Y value, the
// current-time marker, and free-form lines (polylines in client pixels,
// anchored like text labels). They are strokes after the curves: the
// straight lines first, the free-form lines last. The stacking order of the
// annotations holds them too; a new or finished line goes on top.
#include "core/GraphRecord.h"
#include "frame/FormatTables.h"
#include "graph/AnnotationAnchor.h"
#include "graph/LineOutline.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class GraphViewState;

namespace lines {

// Kinds of straight lines as StraightLineRecord::kind stores them.
constexpr int32_t kVertical = 1;
constexpr int32_t kHorizontal = -1;

// Style, width and colour indices of a line's pen.
struct LinePen {
    int32_t style = 0;
    int32_t width = 0;
    int32_t color = 0;
};
// A new vertical or horizontal line is dashed, one pixel wide and red; a
// drawn free-form line solid, one pixel wide and black.
constexpr LinePen kNewStraightLinePen{1, 0, 2};
constexpr LinePen kNewFreeLinePen{0, 0, 0};

// The table's entry at `index`; an index outside the table takes the first.
int32_t TableEntry(const frame::FormatTable& table, int32_t index);

// Messages that refuse a place for a straight line.
enum class PlaceRefusal : uint32_t {
    None = 0,
    VerticalInMargin = 2316,   // the click lies left or right of the plot
    HorizontalInMargin = 2317, // the click lies above or below the plot
};
PlaceRefusal CheckStraightLinePlace(const GraphViewState& s, int32_t kind, PixelPoint at);

// A vertical or horizontal line through the client point `at` with the pen
// of new lines, on top of the annotations; its index.
int32_t AddStraightLine(GraphViewState& s, int32_t kind, PixelPoint at);

// The segment a straight line covers in client pixels: across the plot at
// its value; none while the value lies outside the axis limits (then the line
// is hidden). The current-time marker follows the graph's current time.
std::optional<std::array<PixelPoint, 2>> StraightLineSegment(GraphViewState& s, int32_t line);

// A straight line dragged so that its centre lies at pixel `centre` (x of a
// vertical line, y of a horizontal one): beyond the plot it stops at the
// plot's edge with the axis limit as its value. The marker moves the graph's
// current time. Returns the centre pixel where the line now stands.
int DragStraightLine(GraphViewState& s, int32_t line, int centre);

// The vertices of a free-form line in client pixels.
std::vector<PixelPoint> FreeLineVertices(const GraphFreeLineRecord& line);

// The line takes the polyline through the client points `vertices` (at
// least two) drawn `penWidth` pixels wide: its outlines, its window fitted to
// their box, and its anchors measured again from its new place.
void SetFreeLineShape(GraphFreeLineRecord& line, std::span<const PixelPoint> vertices, int penWidth,
                      const AnchorGeometry& geometry);

// Free-form line `line`, as a record that a paste or a file gives, on top of
// the annotations; its index.
int32_t AppendFreeLine(GraphViewState& s, GraphFreeLineRecord line);
// A new free-form line through `vertices` (client pixels, at least two),
// anchored to the window's top-left corner, on top of the annotations; its
// index.
int32_t AddFreeLine(GraphViewState& s, std::span<const PixelPoint> vertices, LinePen pen, int penWidth,
                    const AnchorGeometry& geometry);

// Moves free-form line `line` by (dx, dy) pixels and measures its anchors
// again.
void MoveFreeLine(GraphViewState& s, int32_t line, int dx, int dy, const AnchorGeometry& geometry);

// Vertex `vertex` of free-form line `line` moves to the client point `to`;
// the other vertices stay where they are on the screen.
void MoveVertex(GraphViewState& s, int32_t line, int32_t vertex, PixelPoint to, int penWidth,
                const AnchorGeometry& geometry);

// Takes a line out; the later lines of its list move up a place, in the
// list and in the stacking order, and nothing stays selected.
void DeleteFreeLine(GraphViewState& s, int32_t line);
void DeleteStraightLine(GraphViewState& s, int32_t line);

// The free-form lines after the geometry changed: each goes to its anchors,
// hidden while a value anchor lies outside its axis; a line that `dragged`
// names stays where the mouse put it.
void PlaceFreeLines(GraphViewState& s, const AnchorGeometry& geometry, const PixelRect& client,
                    const std::function<bool(int32_t line)>& dragged);

// Stroke numbers of lines, and the line a stroke number stands for.
int32_t StraightLineStroke(const GraphViewState& s, int32_t line);
int32_t FreeLineStroke(const GraphViewState& s, int32_t line);
std::optional<GraphAnnotationRef> LineOfStroke(const GraphViewState& s, int32_t stroke);

// The lines from the bottom of the stacking order up, for painting.
std::vector<GraphAnnotationRef> LinesBottomUp(const GraphViewState& s);
// The lines stacked above `annotation` (a text label or the legend), the
// lowest first; none when the stacking order does not hold it.
std::vector<GraphAnnotationRef> LinesAbove(const GraphViewState& s, GraphAnnotationRef annotation);

// The stroke number of the topmost line whose outline holds the client point
// `at`, -1 for none. `widths` gives the pens' widths in pixels.
int32_t HitTestLines(GraphViewState& s, PixelPoint at, const frame::FormatTable& widths);

} // namespace lines
