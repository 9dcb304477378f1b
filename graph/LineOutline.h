#pragma once
// The shape of a drawn line: each segment is covered by a closed five-point
// outline as wide as the pen (at least two pixels), so that a click close to
// the line hits it, and the line's box holds every outline point.
#include "graph/PlotGeometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Minimum and maximum x and y of a set of points.
struct OutlineBox {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;

    static OutlineBox At(PixelPoint p) { return {p.x, p.x, p.y, p.y}; }
    void Grow(PixelPoint p);
    bool operator==(const OutlineBox&) const = default;
};

// The closed outline of one segment: four corners and the first again.
using SegmentOutline = std::array<PixelPoint, 5>;

// The outline of the segment from p1 to p2 drawn with a pen `penWidth` pixels
// wide; a pen wider than one pixel also covers half its width beyond each end.
// `box` grows to include the outline.
SegmentOutline BuildSegmentOutline(PixelPoint p1, PixelPoint p2, int penWidth, OutlineBox& box);

// A polyline with its outlines, all in one coordinate system.
struct LineShape {
    std::vector<PixelPoint> vertices;
    std::vector<PixelPoint> outline; // five per segment
    OutlineBox box;
};

// The outlines of the polyline through `vertices`, the box starting at the
// first vertex. At least one vertex.
LineShape BuildLineShape(std::span<const PixelPoint> vertices, int penWidth);

// Moves the shape's points so that its box starts at 0, 0; returns by how
// much the shape's window origin moves (the box's old minimum).
PixelPoint NormalizeToBox(LineShape& shape);

// Whether `p` lies inside the closed outline (its left and top edges count,
// its right and bottom ones do not, as for a window region).
bool OutlineContains(const SegmentOutline& outline, PixelPoint p);
