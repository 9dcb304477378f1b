#pragma once
#include "graph/PlotGeometry.h"

#include <array>

// Symbol shapes of a curve.
enum SymbolShape { SymbolSquare = 0, SymbolCircle, SymbolTriangleUp, SymbolTriangleDown, SymbolDiamond, SymbolCross };

// How far the apex and the base of a triangle symbol lie from its centre, so
// that the triangle looks centred; 0 and 0 for the other shapes.
struct TriangleDistances {
    int apex = 0;
    int base = 0;
};

TriangleDistances TriangleDistancesFor(int shape, int halfSize);

// The outline of one symbol centred on (x, y) with half size c: a box
// (square and circle), a polygon (triangles and diamond) or the two lines of
// the cross; only the cross cannot be filled.
struct SymbolOutline {
    enum Kind { Box, Ellipse, Polygon, Cross };

    Kind kind = Box;
    PixelRect box;                      // Box and Ellipse: the right and bottom edges lie outside
    std::array<PixelPoint, 4> points{}; // Polygon: pointCount corners; Cross: two lines, points 0-1 and 2-3
    int pointCount = 0;
};

// Lines are drawn without their end pixel; the lines of a cross drawn with
// an edge below 2 pixels reach one pixel further, to the box's far corners.
SymbolOutline SymbolOutlineAt(int x, int y, int shape, int halfSize, int edgeWidth, TriangleDistances distances);
