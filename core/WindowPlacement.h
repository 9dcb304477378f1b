#pragma once
// The one conversion between a window placement as the files store it and the
// terms a window of the multiple-document area is placed in: its normal
// (restored) rectangle and whether it is shown maximised or minimised. The
// words a window has no place for (the minimised and maximised positions and
// the other flags) stay in the image, so that a placement applied and read
// back writes the same 44 bytes.
#include <cstdint>

#include "core/ViewRecords.h"

// Show commands of a placement.
namespace showCommand {
constexpr int32_t Normal = 1;
constexpr int32_t Minimized = 2;
constexpr int32_t Maximized = 3;
constexpr int32_t Minimize = 6;
constexpr int32_t MinimizedInactive = 7;
constexpr int32_t Restore = 9;
} // namespace showCommand

enum class WindowShow { Normal, Minimized, Maximized };

struct WindowGeometry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    WindowShow show = WindowShow::Normal;
    // A minimised window that comes back maximised.
    bool restoreMaximized = false;

    // Whether the placement holds a normal rectangle to place the window by.
    bool hasRectangle() const { return width > 0 && height > 0; }
    bool operator==(const WindowGeometry&) const = default;
};

// The window's terms of a stored placement.
WindowGeometry GeometryOf(const WINDOWPLACEMENT& placement);

// Writes `geometry` into `placement`: length, show command, the
// restore-to-maximised flag and the normal rectangle; the other words are
// kept.
void StoreGeometry(const WindowGeometry& geometry, WINDOWPLACEMENT& placement);

// Horizontal and vertical factors of a screen of another size.
struct PlacementScale {
    double x = 1.0;
    double y = 1.0;

    bool operator==(const PlacementScale&) const = default;
};

// Scales the normal rectangle (each edge rounded to the nearest pixel); the
// show command is kept, so a window comes back maximised or minimised.
void ScalePlacement(WINDOWPLACEMENT& placement, const PlacementScale& scale);

// A restored window's rectangle moved where the user can see it in an area
// of `areaWidth` by `areaHeight` pixels: its size is clipped to the area's;
// then a rectangle that shares any pixel with the area stays where it is,
// one wholly outside moves to the nearest place inside it. An area without
// size (not laid out yet) changes nothing.
WindowGeometry KeptInsideArea(WindowGeometry geometry, int32_t areaWidth, int32_t areaHeight);

struct ChildWindowSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The size a new information or program window takes in a client area of
// the main frame: half of it, the width within 300 to 600 pixels and the
// height within 200 to 400, never beyond the area.
ChildWindowSize DefaultChildWindowSize(int32_t clientWidth, int32_t clientHeight);
