#pragma once
// Where an annotation (the legend, a text label, a line) sits in its graph.
// Each direction keeps a reference type, an offset in pixels and a data
// value, so that the annotation follows the window, the margins and the axes
// when they change. These are the conversions between such an anchor and a
// pixel position, over the plot geometry alone.
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <optional>

class GraphViewState;

namespace anchor {
// Reference types, per direction (X / Y).
constexpr int32_t kWindowStart = 0; // the window's left / top edge
constexpr int32_t kWindowEnd = 1;   // the window's right / bottom edge
constexpr int32_t kPlotLow = 2;     // the plot's left / bottom edge
constexpr int32_t kPlotHigh = 3;    // the plot's right / top edge
constexpr int32_t kPlotCentre = 4;  // the plot's centre line
constexpr int32_t kValueLine = 5;   // a constant distance to the line X = value / Y = value
constexpr int32_t kStartAt = 6;     // the left / top edge lies at the value
constexpr int32_t kEndAt = 7;       // the right / bottom edge lies at the value
constexpr int32_t kCentreAt = 8;    // the centre lies at the value
} // namespace anchor

// One direction of an anchored position.
struct AnchorAxis {
    int32_t type = anchor::kWindowStart;
    int32_t offset = 0;
    double value = 0.0;

    bool operator==(const AnchorAxis&) const = default;
};

// The geometry of a graph as the anchors see it.
struct AnchorGeometry {
    // The window's right and bottom edges.
    int windowRight = 0;
    int windowBottom = 0;
    PixelRect plot;
    // Axis transforms: the pixel of the minimum and pixels per unit; the Y
    // axis may show log10 |y| between logYMin and logYMax.
    double xMin = 0.0;
    double xMax = 1.0;
    double xMinPixel = 0.0;
    double xPixelsPerUnit = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    double yMinPixel = 0.0;
    double yPixelsPerUnit = 1.0;
    bool logY = false;
    double logYMin = 0.0;
    double logYMax = 1.0;
    PixelClamp clamp;

    // The geometry of `graph`, whose window edges are windowRight and
    // windowBottom.
    static AnchorGeometry Of(const GraphViewState& graph, int windowRight, int windowBottom);

    double PixelOfX(double value) const;
    // None for 0 on the log axis.
    std::optional<double> PixelOfY(double value) const;
    // The value is inside the axis limits (on the log axis: non-zero with its
    // log10 |value| inside the log limits).
    bool XInLimits(double value) const;
    bool YInLimits(double value) const;
};

// The offset of an annotation at (left, width) for reference type `type`; the
// types that anchor at a data value write it into `value` and return 0.
int PixelToAnchorX(const AnchorGeometry& geometry, int left, int width, int32_t type, double& value);
int PixelToAnchorY(const AnchorGeometry& geometry, int top, int height, int32_t type, double& value);

// The pixel of the reference line of an anchor: none for the types that
// anchor at a data value, and on the Y axis none for a value line that the
// axis does not show.
std::optional<int> ReferenceLineX(const AnchorGeometry& geometry, const AnchorAxis& anchor);
std::optional<int> ReferenceLineY(const AnchorGeometry& geometry, const AnchorAxis& anchor);

// The edge (left or top) from an anchor after the annotation's size changed
// from oldSize to newSize in this direction, keeping its relation to the
// reference; `referencePixel` receives the reference line's pixel (kept for
// the value types). `edge` holds the current edge on entry. `firstLayout`:
// the graph has not been drawn yet and an old size was given.
struct AnchorResize {
    int newSize = 0;
    int oldSize = 0;
    bool firstLayout = false;
    bool sizeUnchanged = false;
};
void PlaceAnnotationX(const AnchorGeometry& geometry, int& edge, int& referencePixel, const AnchorResize& resize,
                      const AnchorAxis& anchor);
void PlaceAnnotationY(const AnchorGeometry& geometry, int& edge, int& referencePixel, const AnchorResize& resize,
                      const AnchorAxis& anchor);
// The resize description for a pair of new and old sizes: both old sizes 0
// stand for the new ones.
AnchorResize ResizeX(int newWidth, int newHeight, int oldWidth, int oldHeight, bool drawnOnce);
AnchorResize ResizeY(int newWidth, int newHeight, int oldWidth, int oldHeight, bool drawnOnce);

// The place of an annotation after the geometry changed: its new top-left
// corner, or hidden when a value anchor lies outside its axis.
struct AnnotationPlace {
    bool visible = true;
    int left = 0;
    int top = 0;
};
AnnotationPlace PlaceAnnotation(const AnchorGeometry& geometry, const PixelRect& client, const PixelRect& box,
                                const AnchorAxis& x, const AnchorAxis& y);
