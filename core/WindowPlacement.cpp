/*
 * Converts stored placements to window geometry and back, rescales them and fits rectangles into
 * an area. GeometryOf turns edges into position and size, and StoreGeometry writes them back as
 * edges into the same record, so words it does not set survive the round trip. ScalePlacement
 * works on the stored edges directly, while KeptInsideArea works on the converted geometry.
 */
#include "core/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The flag of a minimised window that is restored to maximised.
constexpr int32_t kRestoreToMaximized = 0x2;

// The final minimum lets a small area win over `smallest`: with limits 300 to 600, an extent of
// 1000 gives 500, but 250 is first raised to 300 and then cut to 250. A negative extent gives 0.
int32_t HalfWithin(int32_t extent, int32_t smallest, int32_t largest)
{
    extent = std::max(extent, 0);
    return std::min(std::clamp(extent / 2, smallest, largest), extent);
}

int32_t Scaled(int32_t value, double factor)
{
    // Clamped while still a double, because converting an out-of-range double to int32_t is
    // undefined.
    const double scaled = std::clamp(std::round(value * factor), double{INT32_MIN}, double{INT32_MAX});
    return static_cast<int32_t>(scaled);
}

// The extent between two stored edges; a pair of edges too far apart for a
// window (a damaged or foreign file) gives no rectangle rather than overflowing.
int32_t Extent(int32_t from, int32_t to)
{
    // Subtracted in 64 bits: edges at -2000000000 and 2000000000 lie 4000000000 apart, which
    // becomes 0, so hasRectangle() is false.
    const int64_t extent = int64_t{to} - from;
    return extent > INT32_MAX ? 0 : static_cast<int32_t>(std::max<int64_t>(extent, INT32_MIN));
}

} // namespace

WindowGeometry GeometryOf(const WINDOWPLACEMENT& placement)
{
    WindowGeometry geometry;
    geometry.x = placement.normalLeft;
    geometry.y = placement.normalTop;
    geometry.width = Extent(placement.normalLeft, placement.normalRight);
    geometry.height = Extent(placement.normalTop, placement.normalBottom);
    // Three stored commands fold into Minimized, and Restore or an unknown value counts as Normal,
    // so storing the geometry again can write a different command than was read.
    switch (placement.showCommand) {
    case showCommand::Maximized: geometry.show = WindowShow::Maximized; break;
    case showCommand::Minimized:
    case showCommand::Minimize:
    case showCommand::MinimizedInactive: geometry.show = WindowShow::Minimized; break;
    default: geometry.show = WindowShow::Normal; break;
    }
    // The flag bit counts only for a minimised window; otherwise it is ignored here and
    // StoreGeometry clears it.
    geometry.restoreMaximized = geometry.show == WindowShow::Minimized && (placement.flags & kRestoreToMaximized) != 0;
    return geometry;
}

void StoreGeometry(const WindowGeometry& geometry, WINDOWPLACEMENT& placement)
{
    placement.length = static_cast<int32_t>(WINDOWPLACEMENT::kImageSize);
    switch (geometry.show) {
    case WindowShow::Normal: placement.showCommand = showCommand::Normal; break;
    case WindowShow::Minimized: placement.showCommand = showCommand::Minimized; break;
    case WindowShow::Maximized: placement.showCommand = showCommand::Maximized; break;
    }
    if (geometry.restoreMaximized && geometry.show == WindowShow::Minimized)
        placement.flags |= kRestoreToMaximized;
    else
        placement.flags &= ~kRestoreToMaximized;
    placement.normalLeft = geometry.x;
    placement.normalTop = geometry.y;
    placement.normalRight = geometry.x + geometry.width;
    placement.normalBottom = geometry.y + geometry.height;
}

void ScalePlacement(WINDOWPLACEMENT& placement, const PlacementScale& scale)
{
    // Edges are scaled, not the size, so windows that share an edge still share it. At factor 1.5,
    // edges 101 and 202 become 152 and 303, a width of 151.
    placement.normalLeft = Scaled(placement.normalLeft, scale.x);
    placement.normalRight = Scaled(placement.normalRight, scale.x);
    placement.normalTop = Scaled(placement.normalTop, scale.y);
    placement.normalBottom = Scaled(placement.normalBottom, scale.y);
}

WindowGeometry KeptInsideArea(WindowGeometry geometry, int32_t areaWidth, int32_t areaHeight)
{
    if (!geometry.hasRectangle() || areaWidth <= 0 || areaHeight <= 0)
        return geometry;
    // Clipped first: a damaged file may hold a rectangle of millions of
    // pixels around the area, which no window can take.
    geometry.width = std::min(geometry.width, areaWidth);
    geometry.height = std::min(geometry.height, areaHeight);
    // The far edges are exclusive and summed in 64 bits, so a left edge near INT32_MAX cannot wrap
    // round and seem to overlap.
    const int64_t right = int64_t{geometry.x} + geometry.width;
    const int64_t bottom = int64_t{geometry.y} + geometry.height;
    const bool overlaps = geometry.x < areaWidth && right > 0 && geometry.y < areaHeight && bottom > 0;
    if (overlaps)
        return geometry;
    // The clipping above keeps the upper bounds from going below 0, as std::clamp requires. In an
    // area 800 wide, a window 300 wide at x 900 moves to 500, and one at -400 moves to 0.
    geometry.x = std::clamp(geometry.x, 0, areaWidth - geometry.width);
    geometry.y = std::clamp(geometry.y, 0, areaHeight - geometry.height);
    return geometry;
}

ChildWindowSize DefaultChildWindowSize(int32_t clientWidth, int32_t clientHeight)
{
    return {HalfWithin(clientWidth, 300, 600), HalfWithin(clientHeight, 200, 400)};
}
