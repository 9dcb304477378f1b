/*
 * Works out the corners of a plus-shaped marker from a symbol size and a pen width, and remembers
 * the one graph that shows such a marker, so that a change of graph tells the caller which one to
 * clear.
 */
#include "graph/CrossMarker.h"

#include <algorithm>

namespace {
constexpr int32_t kRed = 2, kPurple = 6;
constexpr int32_t kSmallestSizeIndex = 4;
} // namespace

CrossShape MakeCrossShape(int32_t sizeIndex, int penWidth, int32_t colorIndex, const frame::FormatTable& symbolSizes)
{
    CrossShape shape;
    // The upper bound is held at 4 or more, because std::clamp needs it not below the lower one.
    shape.sizeIndex = std::clamp(sizeIndex, kSmallestSizeIndex, std::max(symbolSizes.count - 1, kSmallestSizeIndex));
    shape.colorIndex = colorIndex;
    const int entry = shape.sizeIndex < symbolSizes.count ? symbolSizes.values[static_cast<size_t>(shape.sizeIndex)]
                                                          : shape.sizeIndex + 1;
    const int h = 2 * entry;
    const int w = std::max(penWidth, 1);
    // The arms run from d to c, w pixels thick: entry 5 and width 1 give h 10, c 11, d 10, e 21;
    // width 2 gives c 11, d 9, e 20.
    const int c = h + w - w / 2;
    const int d = h - w / 2;
    const int e = w % 2 != 0 ? 2 * h + 1 : 2 * h;
    shape.halfArm = h;
    shape.penWidth = w;
    shape.extent = e;
    shape.polygon = {{{c, d}, {c, 0}, {d, 0}, {d, d}, {0, d}, {0, c}, {d, c}, {d, e}, {c, e}, {c, c}, {e, c}, {e, d}}};
    return shape;
}

int32_t CrossColorIndex(int32_t curveColor)
{
    return curveColor == kRed ? kPurple : kRed;
}

int32_t CrossMarkerOwner::Show(int32_t graph)
{
    const int32_t previous = m_graph;
    m_graph = graph;
    return previous != graph ? previous : kNone;
}

void CrossMarkerOwner::Hidden(int32_t graph)
{
    // A graph that hides its cross after another took over must not clear the new owner.
    if (m_graph == graph)
        m_graph = kNone;
}
