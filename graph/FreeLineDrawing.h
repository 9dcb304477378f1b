#pragma once
// A free-form line being drawn, without windows: the vertices placed by
// left clicks (client pixels) and a rubber segment from the last of them to
// the mouse; a right click places the last vertex and makes the line.
#include "graph/AnnotationAnchor.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <vector>

class GraphViewState;

class FreeLineDrawing {
public:
    // Drawing starts with a vertex at `start`.
    explicit FreeLineDrawing(PixelPoint start);

    const std::vector<PixelPoint>& placedVertices() const { return m_placed; }
    PixelPoint rubberEnd() const { return m_rubberEnd; }
    // The rubber segment's moving end follows the mouse; false when it
    // stands there already.
    bool MoveRubber(PixelPoint at);
    // A left click places a vertex.
    void AddVertex(PixelPoint at);
    // The right click at `at`: the last vertex, and the new line (its index)
    // in the graph's lines.
    int32_t Finish(GraphViewState& s, PixelPoint at, int penWidth, const AnchorGeometry& geometry);

private:
    std::vector<PixelPoint> m_placed;
    PixelPoint m_rubberEnd;
};
