#pragma once
// Two settings records of the options sheet that the defaults file and the
// project file store whole: the font of the legend or of text labels, and the
// formula and program calculation options.
#include <array>
#include <cstdint>

#include "core/FixedText.h"

// A font block of 232 bytes: the legend font and the text-label font.
struct GraphFontBlock {
    static constexpr size_t kImageSize = 232;

    FixedText<184> faceName = {};
    int32_t size = 0;                     // points
    int32_t border = 0;                   // "Border": a frame around the legend or label
    std::array<uint8_t, 40> carried = {}; // copied along unchanged

    bool operator==(const GraphFontBlock&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.faceName);
        f(r.size);
        f(r.border);
        f(r.carried);
    }
};

// The formula and program calculation options: 23 words, of which the
// options sheet shows the first three.
struct CalcOptions {
    static constexpr size_t kImageSize = 92;

    int32_t recalcAfterBuiltInArrays = 0; // recalculate formulas after built-in arrays change
    int32_t recalcAfterArrayEdit = 0;     // ... after the user edits an array in the array editor
    int32_t savePlotPoints = 0;           // save the point coordinates of formula plots with the project
    int32_t further[20] = {};             // words 3 to 22, copied along

    bool operator==(const CalcOptions&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.recalcAfterBuiltInArrays);
        f(r.recalcAfterArrayEdit);
        f(r.savePlotPoints);
        f(r.further);
    }
};
