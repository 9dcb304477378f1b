#pragma once
// The button grid that the workspace's list dialogs (Parameter values,
// Subroutines) place their buttons on: rows of equal buttons from the left
// edge.
#include <QRect>

namespace program {

constexpr int kListButtonHeight = 26;
// From one button row to the next.
constexpr int kListRowStep = kListButtonHeight + 6;

// The place of the button in `column` of the row at `y`.
inline QRect ListButtonPlace(int column, int y, int width = 86)
{
    constexpr int kColumnStep = 88;
    return QRect(10 + column * kColumnStep, y, width, kListButtonHeight);
}

} // namespace program
