#pragma once
// A straight or free-form line dragged with the mouse, without windows: a
// free-form line moves by the mouse's steps, a straight line keeps its
// distance to the press point and stops at the plot's edges.
#include "graph/AnnotationAnchor.h"
#include "graph/GraphLines.h"

#include <cstdint>
#include <optional>

class GraphViewState;

class LineDrag {
public:
    // The drag of the line drawn as stroke `stroke`, pressed at client point
    // `at`; none when the stroke is no line that can be dragged.
    static std::optional<LineDrag> Begin(GraphViewState& s, int32_t stroke, PixelPoint at);

    GraphAnnotationRef line() const { return m_line; }
    // Moves the line with the mouse; true when it moved.
    bool DragTo(GraphViewState& s, PixelPoint at, const AnchorGeometry& geometry);

private:
    LineDrag(GraphAnnotationRef line, PixelPoint grab, int startCentre);

    GraphAnnotationRef m_line;
    PixelPoint m_grab;
    int m_startCentre = 0; // straight lines: the centre pixel at the press
};
