#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace frame {

// One table of choices that every curve-format control offers: a count,
// values and their texts. Curve formats of all graphs index these tables.
struct FormatTable {
    static constexpr int kCapacity = 100;
    int count = 0;
    std::array<int32_t, kCapacity> values{};
    std::array<std::string, kCapacity> texts;

    void Append(int32_t value, std::string text);
};

// The frame's shared format tables, with their names in the active language.
struct FormatTables {
    FormatTable palette; // COLORREF values 0x00BBGGRR
    FormatTable lineWidths;
    FormatTable lineStyles; // solid, dash, dot, dash-dot, dash-dot-dot
    FormatTable markerShapes;
    FormatTable markerFills; // open, solid
    FormatTable markerSizes; // shown as twice the value
    FormatTable outlineWidths;

    // Thin lines (pen width 1) are drawn in pieces of this many pixels with
    // these ratios.
    int thinLineStep = 200;
    double thinLineLowerRatio = 0.1;
    double thinLineUpperRatio = 0.7;

    // Fills every table; names come from the string table.
    void Load();
    // Palette index of white, the last one when white occurs more than once,
    // 0 when there is none.
    int WhiteColorIndex() const;
};

} // namespace frame
