/*
 * Computes window positions as plain numbers, without touching a window: cascades, the next place
 * beside a given window, and rows of minimised windows. HeightAboveMinimizedRows turns those rows
 * into the area height left for arranging the others.
 */
#include "frame/CascadeLayout.h"

#include <algorithm>

namespace frame {

std::vector<CascadePlace> CascadePlaces(int areaWidth, int areaHeight, int count, int step)
{
    std::vector<CascadePlace> places;
    if (count <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return places;
    step = std::max(step, 1);
    // A third of the height holds the steps; the windows take the rest.
    const int steps = std::max(areaHeight / (3 * step), 0);
    // With an 800 x 600 area and a step of 20 there are 10 steps, so windows are 600 x 400; the
    // one at offset 200 just reaches both far edges, and the twelfth starts again at 0.
    const int width = std::max(areaWidth - steps * step, 1);
    const int height = std::max(areaHeight - steps * step, 1);
    places.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int offset = step * (i % (steps + 1));
        places.push_back({offset, offset, width, height});
    }
    return places;
}

CascadePlace NextCascadePlace(const CascadePlace& from, int areaWidth, int areaHeight, int step)
{
    CascadePlace next = from;
    next.left += step;
    next.top += step;
    // Each axis wraps on its own, so a window at the bottom edge may return to the top and still
    // move right.
    if (next.left + next.width > areaWidth)
        next.left = 0;
    if (next.top + next.height > areaHeight)
        next.top = 0;
    return next;
}

std::vector<CascadePlace> MinimizedRowPlaces(int areaWidth, int areaHeight, int width, int height, int count)
{
    std::vector<CascadePlace> places;
    if (count <= 0)
        return places;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int perRow = std::max(areaWidth / width, 1);
    places.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        places.push_back({(i % perRow) * width, areaHeight - (i / perRow + 1) * height, width, height});
    return places;
}

int HeightAboveMinimizedRows(const std::vector<CascadePlace>& places, int areaHeight)
{
    int top = areaHeight;
    for (const CascadePlace& place : places)
        top = std::min(top, place.top);
    // Rows that fill the whole area leave the arranged windows all of it.
    return top > 0 ? top : areaHeight;
}

} // namespace frame
