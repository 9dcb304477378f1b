#pragma once
// Where "Cascade" puts the child windows: each a step right of and below the
// one before, all of one size that leaves room for a few steps, and back at
// the top left corner once the next step would no longer fit, so that every
// title bar and its buttons stay inside the area however many windows there
// are.
#include <vector>

namespace frame {

struct CascadePlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The places of `count` windows, in the order they are stacked from the
// bottom, in an area of `areaWidth` x `areaHeight` with a step of `step`
// (a title bar's height with its frame).
std::vector<CascadePlace> CascadePlaces(int areaWidth, int areaHeight, int count, int step);

// The place of a window made beside `from` (a copy of it): a step right of
// and below it, of its size, back at the left or top edge of the area where
// the step would take it out of the area.
CascadePlace NextCascadePlace(const CascadePlace& from, int areaWidth, int areaHeight, int step);

// The places of `count` minimised windows of `width` x `height`, arranged
// before Cascade or a tiling as the system arranges icons: left to right
// along the bottom of the area, a new row above once a row is full. The
// arranged windows take the area above the top row, so none covers them.
std::vector<CascadePlace> MinimizedRowPlaces(int areaWidth, int areaHeight, int width, int height, int count);

// The height above the minimised rows `places` (all of `areaHeight` without
// them) that Cascade and the tilings arrange the other windows in.
int HeightAboveMinimizedRows(const std::vector<CascadePlace>& places, int areaHeight);

} // namespace frame
