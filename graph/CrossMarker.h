#pragma once
// The cross that marks the current point of the point dialog: a plus sign
// whose arms are twice a symbol size long, drawn over the graph. At most one
// cross is visible in the whole program; showing it in one graph hides it in
// the graph that showed it last.
#include "frame/FormatTables.h"
#include "graph/PlotGeometry.h"

#include <array>
#include <cstdint>

struct CrossShape {
    int32_t sizeIndex = 4;  // into the symbol size table, never below 4
    int32_t colorIndex = 2; // palette index
    int halfArm = 0;        // h: from the centre to the end of an arm
    int penWidth = 1;       // w: the arms' thickness
    int extent = 0;         // E: the square the plus sign spans
    // The plus sign's corners relative to the square's top-left corner,
    // which lies at the centre minus (h, h).
    std::array<PixelPoint, 12> polygon{};
};

// The shape for symbol size index `sizeIndex`, arms `penWidth` pixels thick
// and palette colour `colorIndex`.
CrossShape MakeCrossShape(int32_t sizeIndex, int penWidth, int32_t colorIndex, const frame::FormatTable& symbolSizes);

// The cross's colour next to a curve of palette colour `curveColor`: red,
// or purple on a red curve.
int32_t CrossColorIndex(int32_t curveColor);

// Which graph shows the program's one visible cross.
class CrossMarkerOwner {
public:
    static constexpr int32_t kNone = -1;
    // Graph `graph` shows its cross; returns the graph whose cross must be
    // hidden now, kNone when there is none.
    int32_t Show(int32_t graph);
    // Graph `graph` hid its cross (or went).
    void Hidden(int32_t graph);
    int32_t shownIn() const { return m_graph; }

private:
    int32_t m_graph = kNone;
};
