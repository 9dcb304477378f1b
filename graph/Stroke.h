#pragma once
#include "graph/PlotGeometry.h"
#include "graph/StrokeArray.h"

#include <cstdint>
#include <memory>
#include <vector>

// Where the walk along a stroke's line goes, as a pen would: it moves without
// drawing or draws a straight line from where it stands.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void MoveTo(PixelPoint point) = 0;
    virtual void LineTo(PixelPoint point) = 0;
};

// How one-pixel lines are drawn: a line longer than `step` pixels (counted
// along both axes) whose slope |dx / dy| lies strictly between the two ratios
// is drawn in pieces of about `step` pixels, so that its staircase of pixels
// comes out even.
struct ThinLineSplit {
    int step = 0;
    double lowerRatio = 0.0;
    double upperRatio = 0.0;
};

// The pieces of a slanted one-pixel line from `from` to `to` by `split`: the
// intermediate points, without the end.
void SplitThinLine(LineSink& sink, PixelPoint from, PixelPoint to, const ThinLineSplit& split);

// CStroke: one curve as it is drawn, in client pixels of the size it was built
// for. The stroke builder fills it; painting scales it to the current client
// size and walks its line. Point i is drawn at m_points[i] when m_visible[i]
// is set; otherwise the line to it stops at m_exits[i], where it leaves the
// drawable area, and goes on from m_reentries[i], where the next segment comes
// back. Colours, widths and symbol properties are values, not style indices.
class CStroke {
public:
    int32_t m_symbolsShown = 0;
    int32_t m_color = 0;    // 0x00BBGGRR
    int32_t m_penStyle = 0; // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
    int32_t m_symbolShape = 0;
    int32_t m_symbolInterior = 0;
    int32_t m_symbolSize = 0; // half size in pixels
    int32_t m_symbolEdge = 0; // pen width of the symbol outline
    int32_t m_penWidth = 1;
    int32_t m_lineShown = 0;

    StrokeArray<PixelPoint> m_points;
    StrokeArray<DoublePoint> m_exactPoints;
    StrokeArray<DoublePoint> m_dataPoints;
    StrokeArray<DoublePoint> m_exactExits;
    StrokeArray<DoublePoint> m_exactReentries;
    StrokeArray<PixelPoint> m_exits;
    StrokeArray<PixelPoint> m_reentries;
    StrokeArray<int32_t> m_visible;
    StrokeArray<int32_t> m_dataIndices;
    PixelRect m_clientRect; // the client rectangle the stroke was built for

    int PointCount() const { return static_cast<int>(m_exactPoints.size()); }
    // The line's pen draws a run of points on one pixel column as it draws
    // the run's first, lowest, highest and last point: a solid pen, or one
    // wider than a pixel (drawn solid). A dashed or dotted pattern follows
    // the length of the path instead.
    bool LineFoldsColumns() const { return m_penWidth > 1 || m_penStyle == 0; }
    // Only the line is drawn, with a pen that folds columns: points that
    // share a pixel column with their neighbours need not be kept.
    bool DrawnByColumns() const { return m_lineShown != 0 && m_symbolsShown == 0 && LineFoldsColumns(); }
    // Sizes every per-point array for `count` points; the points up to the
    // largest count so far keep what they held.
    void Resize(int count);
    // Empties every per-point array.
    void Clear();

    // Scales the exact points (and the exit and re-entry points of the points
    // that are not drawn) to a client area of the given size, clamps them and
    // rounds them into the device points. Allocates nothing, and does nothing
    // when the points were converted for this size and clamp since the last
    // Resize.
    void ConvertToDevice(int clientWidth, int clientHeight, const PixelClamp& clamp);

    // The device points were rounded from the exact points for the client
    // rectangle the stroke was built for and `clamp` (by the stroke builder,
    // as it goes): converting for that size has nothing to do.
    void MarkConverted(const PixelClamp& clamp);

    // Walks the line through the device points; nothing when the line is not
    // shown.
    void TraceLine(LineSink& sink) const;
    // The same walk for a one-pixel pen, with long slanted lines in pieces.
    void TraceThinLine(LineSink& sink, const ThinLineSplit& split) const;

private:
    template <typename Connect> void walk(LineSink& sink, Connect connect) const;

    // What the device points were converted for; a width of -1: not yet.
    int m_convertedWidth = -1;
    int m_convertedHeight = -1;
    PixelClamp m_convertedClamp;
};

// The strokes of a graph in drawing order. Deleted strokes are kept as spares
// with their arrays, so that the next build of the graph reuses their memory
// instead of allocating and clearing it again.
class StrokeList {
public:
    // A new last stroke with the look of a default CStroke; its arrays keep
    // the size a spare had.
    CStroke& NewStroke();
    // Every stroke becomes a spare.
    void DeleteContents();
    // The memory of a graph that cannot be seen goes: every stroke and
    // spare is deleted, or with `keepStrokes` every stroke keeps its place
    // and look (so that stroke numbers stay valid) with its per-point arrays
    // emptied and released.
    void Release(bool keepStrokes);
    // Appends a copy of `stroke`.
    CStroke& Add(const CStroke& stroke) { return NewStroke() = stroke; }

    size_t size() const { return m_strokes.size(); }
    bool empty() const { return m_strokes.empty(); }
    CStroke& operator[](size_t i) const { return *m_strokes[i]; }

    std::vector<std::unique_ptr<CStroke>> m_strokes;

private:
    std::vector<std::unique_ptr<CStroke>> m_spareStrokes;
};
