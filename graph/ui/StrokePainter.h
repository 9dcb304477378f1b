#pragma once
#include "graph/Stroke.h"
#include "graph/SymbolGeometry.h"
#include "graph/SymbolWindow.h"

#include <QColor>
#include <QPen>
#include <QPoint>

#include <vector>

class QPainter;

// The colour of a 0x00BBGGRR value of the style tables.
QColor ColorFromColorRef(int32_t colorRef);

// The pen of a curve line: styles other than solid only as one-pixel
// cosmetic pens; a wider pen draws solid with round ends.
QPen CurvePen(int32_t colorRef, int penStyle, int width);

// Where one paint of a graph draws its curves: lines within the plot grown
// by a pixel, symbols within the plot grown by the largest symbol; a symbol
// is drawn where its point lies in `symbolTest` and its data value (X, and Y
// or log10 |Y| on a log axis) in `symbolValues`.
struct CurvePaintArea {
    PixelRect lineClip;
    PixelRect symbolClip;
    PixelRect symbolTest;
    SymbolValueWindow symbolValues;
    bool logAbsY = false;
};

// Draws the lines of strokes. It keeps the points of the line being drawn
// between calls, so drawing allocates nothing once the longest line fitted.
class StrokePainter {
public:
    // A stroke as the graph paints it (converted to device points for the
    // present size): its line, with the pen its width asks for, then its
    // symbols when they are shown. Leaves the painter clipped.
    void Draw(QPainter& painter, const CStroke& stroke, const ThinLineSplit& split, const CurvePaintArea& area,
              bool symbolsShown);
    // A stroke whose pen is wider than one pixel.
    void DrawThick(QPainter& painter, const CStroke& stroke);
    // A stroke with a one-pixel pen: long slanted lines go in pieces.
    void DrawThin(QPainter& painter, const CStroke& stroke, const ThinLineSplit& split);

    // The symbols of a stroke, with a pen of the symbol edge.
    void DrawSymbols(QPainter& painter, const CStroke& stroke, const CurvePaintArea& area);

private:
    class PolylineSink;
    std::vector<QPoint> m_run;
};

// Draws one symbol centred on (x, y) with the painter's pen; it is filled
// with `color` when `fill` is set (the cross is never filled).
void DrawCurveSymbol(QPainter& painter, int x, int y, const QColor& color, int shape, int halfSize, bool fill,
                     int edgeWidth, TriangleDistances distances);
// The same with the triangle distances worked out for the shape and size.
void DrawCurveSymbolCentred(QPainter& painter, int x, int y, const QColor& color, int shape, int halfSize, bool fill,
                            int edgeWidth);
