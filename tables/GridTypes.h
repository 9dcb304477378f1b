#pragma once
#include <algorithm>
#include <cstdint>

namespace tables {

// A cell position; -1/-1 is no cell.
struct CCellID {
    int row = -1;
    int col = -1;

    bool IsValid() const { return row >= 0 && col >= 0; }
    friend bool operator==(const CCellID&, const CCellID&) = default;
};

// Four inclusive bounds. Valid when no bound is negative and each minimum is
// not above its maximum (the grid checks the maxima against its counts).
struct CCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    bool IsValid() const { return minRow >= 0 && minCol >= 0 && minRow <= maxRow && minCol <= maxCol; }
    bool Contains(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
    CCellID TopLeft() const { return {minRow, minCol}; }
    friend bool operator==(const CCellRange&, const CCellRange&) = default;
};

// Codes of the notifications a grid sends its owner; a negative answer to the
// two label-edit codes refuses the edit or undoes the change.
namespace notify {
constexpr int Click = -2;
constexpr int DoubleClick = -3;
constexpr int RightClick = -5;
constexpr int KillFocus = -8;
constexpr int ItemChanging = -100;
constexpr int ItemChanged = -101;
constexpr int BeginLabelEdit = -105;
constexpr int EndLabelEdit = -106;
} // namespace notify

// Commands the grid answers itself; owners route the same identifiers to it.
namespace command {
constexpr int Copy = 32854;
constexpr int Cut = 57635;
constexpr int Paste = 57637;
constexpr int SelectAll = 57642;
} // namespace command

// Grid lines drawn: none, horizontal, vertical or both.
enum GridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

// Pixel coordinates of the grid stay inside signed 32 bits: no total extent
// goes beyond this cap, and no uniform size beyond 2,000,000,000 / count.
constexpr int64_t kVirtualExtentCap = 2'010'000'000;
constexpr int64_t kUniformTotalLimit = 2'000'000'000;

inline int64_t CapExtent(int64_t extent)
{
    return std::min(extent, kVirtualExtentCap);
}

} // namespace tables
