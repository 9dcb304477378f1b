#include "graph/LineOutline.h"

#include "formula/NumericRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct Direction {
    double c = 1.0;
    double s = 0.0;
};

Direction DirectionOf(PixelPoint p1, PixelPoint p2)
{
    const double dx = static_cast<double>(p2.x) - p1.x;
    const double dy = static_cast<double>(p2.y) - p1.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return {};
    return {dx / length, dy / length};
}

// The whole number below `v` and its neighbour towards `v` (or below it when
// `v` is whole).
std::array<int, 2> Candidates(double v)
{
    const int whole = static_cast<int>(v);
    return {whole, whole < v ? whole + 1 : whole - 1};
}

int HalfUp(int v)
{
    return static_cast<int>(std::ceil(v / 2.0));
}
int HalfDown(int v)
{
    return static_cast<int>(std::floor(v / 2.0));
}

// A point moved by (dx, dy) or back; a point at the end of the pixel range
// (a line far outside the window) stays at that end.
PixelPoint Offset(PixelPoint p, int sign, int dx, int dy)
{
    const auto move = [sign](int v, int by) {
        const int64_t moved = int64_t{v} + int64_t{sign} * by;
        return static_cast<int>(
            std::clamp<int64_t>(moved, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {move(p.x, dx), move(p.y, dy)};
}

} // namespace

void OutlineBox::Grow(PixelPoint p)
{
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

SegmentOutline BuildSegmentOutline(PixelPoint p1, PixelPoint p2, int penWidth, OutlineBox& box)
{
    Direction d = DirectionOf(p1, p2);
    if (penWidth > 1) {
        // The pen's square ends reach half its width beyond the vertices.
        const double half = penWidth / 2.0;
        const auto stretch = [](int v, double by) {
            const double ref = v;
            return formula::RoundToInteger(v + by, &ref);
        };
        p2 = {stretch(p2.x, d.c * half), stretch(p2.y, d.s * half)};
        p1 = {stretch(p1.x, -d.c * half), stretch(p1.y, -d.s * half)};
        d = DirectionOf(p1, p2);
    }
    const double thickness = std::max(penWidth, 2);
    // The whole-pixel offset across the segment whose length comes closest
    // to the thickness.
    int a = 0, b = 0;
    double best = -1;
    for (int candidateA : Candidates(std::fabs(d.s) * thickness)) {
        for (int candidateB : Candidates(std::fabs(d.c) * thickness)) {
            const double miss = std::fabs(std::hypot(candidateA, candidateB) - thickness);
            if (best < 0 || miss < best) {
                best = miss;
                a = candidateA;
                b = candidateB;
            }
        }
    }
    int sx = -1, sy = -1;
    if (d.c >= 0 && d.s >= 0)
        sx = 1, sy = -1;
    else if (d.c <= 0 && d.s >= 0)
        sx = 1, sy = 1;
    else if (d.c <= 0 && d.s <= 0)
        sx = -1, sy = 1;
    const int hA = HalfUp(a), hB = HalfUp(b);
    // A thin pen centres the outline; a wide one gives the odd pixel to the
    // side the offset points away from.
    const int lA = penWidth < 2 ? hA : HalfDown(a);
    const int lB = penWidth < 2 ? hB : HalfDown(b);
    const SegmentOutline outline = {
        Offset(p1, 1, sx * lA, sy * lB), Offset(p1, -1, sx * hA, sy * hB), Offset(p2, -1, sx * hA, sy * hB),
        Offset(p2, 1, sx * lA, sy * lB), Offset(p1, 1, sx * lA, sy * lB),
    };
    for (size_t i = 0; i < 4; ++i)
        box.Grow(outline[i]);
    return outline;
}

LineShape BuildLineShape(std::span<const PixelPoint> vertices, int penWidth)
{
    LineShape shape;
    shape.vertices.assign(vertices.begin(), vertices.end());
    shape.box = OutlineBox::At(vertices.front());
    shape.outline.reserve(5 * (vertices.size() - 1));
    for (size_t i = 1; i < vertices.size(); ++i) {
        const SegmentOutline outline = BuildSegmentOutline(vertices[i - 1], vertices[i], penWidth, shape.box);
        shape.outline.insert(shape.outline.end(), outline.begin(), outline.end());
    }
    return shape;
}

PixelPoint NormalizeToBox(LineShape& shape)
{
    const PixelPoint shift{shape.box.minX, shape.box.minY};
    for (std::vector<PixelPoint>* points : {&shape.vertices, &shape.outline})
        for (PixelPoint& p : *points)
            p = {p.x - shift.x, p.y - shift.y};
    shape.box = {0, shape.box.maxX - shift.x, 0, shape.box.maxY - shift.y};
    return shift;
}

bool OutlineContains(const SegmentOutline& outline, PixelPoint p)
{
    // Winding number over the four edges, sampled at the pixel's centre so
    // that the left and top edges are inside and the right and bottom ones
    // outside.
    const double px = p.x + 0.5, py = p.y + 0.5;
    int winding = 0;
    for (size_t i = 0; i < 4; ++i) {
        const PixelPoint a = outline[i], b = outline[i + 1];
        const double cross =
            (static_cast<double>(b.x) - a.x) * (py - a.y) - (px - a.x) * (static_cast<double>(b.y) - a.y);
        if (a.y <= py && b.y > py && cross > 0)
            ++winding;
        else if (a.y > py && b.y <= py && cross < 0)
            --winding;
    }
    return winding != 0;
}
