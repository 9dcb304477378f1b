#pragma once
// Painting a graph's lines over its curves, bottom of the stacking order
// first: straight lines across the plot, free-form lines (thin pens with the
// splitting of long slanted segments, wide pens as their filled outlines),
// the line being drawn with its rubber segment, the vertex handles of the
// line whose shape is edited, and the cross marker.
#include "frame/FormatTables.h"
#include "graph/CrossMarker.h"
#include "graph/FreeLineDrawing.h"
#include "graph/GraphLines.h"
#include "graph/ShapeEditing.h"

#include <array>
#include <vector>

class GraphViewState;
class QPainter;

class LinePainter {
public:
    explicit LinePainter(const frame::FormatTables& tables)
        : m_tables(tables)
    {
    }

    // Every shown line of the graph; the line whose shape is edited (when
    // `editing` is given) shows a dragged vertex where the drag has it and
    // its handles, the line being drawn (`drawing`) its rubber segment.
    void PaintLines(QPainter& painter, GraphViewState& s, const ShapeEditing* editing,
                    const FreeLineDrawing* drawing) const;
    // The lines stacked above a text label or the legend, which paints them
    // over itself: the view paints every line under its child windows.
    void PaintLinesAbove(QPainter& painter, GraphViewState& s, const ShapeEditing* editing,
                         GraphAnnotationRef annotation) const;
    // The cross of `shape` centred on `centre`.
    void PaintCross(QPainter& painter, const CrossShape& shape, PixelPoint centre) const;

    void PaintStraightLine(QPainter& painter, const std::array<PixelPoint, 2>& segment, lines::LinePen pen) const;
    void PaintPolyline(QPainter& painter, const std::vector<PixelPoint>& vertices, lines::LinePen pen) const;

private:
    void PaintLine(QPainter& painter, GraphViewState& s, const ShapeEditing* editing, GraphAnnotationRef line) const;
    void PaintVertexHandles(QPainter& painter, const GraphViewState& s, const ShapeEditing& editing) const;
    int PenWidth(const lines::LinePen& pen) const { return lines::TableEntry(m_tables.lineWidths, pen.width); }

    const frame::FormatTables& m_tables;
};
