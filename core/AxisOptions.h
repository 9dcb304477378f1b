#pragma once
// AXISOPTIONS: everything the user sets for one axis of a graph except its
// limits. Every graph holds one for its X axis and one for its Y axis; the
// application keeps a built-in, a program-default and a project copy of each
// (AppSettings). The defaults file and the project file store it as its
// 704-byte image. Side 1 is the bottom side for X and the left side for Y,
// side 2 the top and the right; colours, widths and styles are indices into
// the main frame's tables; flags are 0 or 1.
#include <array>
#include <cstdint>

#include "core/FixedText.h"

struct AXISOPTIONS {
    static constexpr size_t kImageSize = 704;

    int32_t axisLineSide1 = 0;
    int32_t axisLineSide2 = 0;
    int32_t labelsSide1 = 0;
    int32_t gridLines = 0;
    int32_t ticksSide1 = 0;
    int32_t ticksOutside = 0;         // 1: tick marks point out of the plot area
    int32_t rescaleOnCurveChange = 0; // rescale after a curve is added or deleted
    // Rescale the Y axis after a change of the current time or of the X
    // limits; the Y record's value counts, the X record carries the same.
    int32_t rescaleOnTimeOrXChange = 0;
    int32_t axisColor = 0;
    int32_t axisWidth = 0;
    int32_t gridColor = 0;
    int32_t gridWidth = 0;
    int32_t gridStyle = 0;
    int32_t tickLength = 0; // pixels
    int32_t tickWidth = 0;
    int32_t labelFontSize = 0; // points
    int32_t labelColor = 0;
    std::array<uint8_t, 4> alignment = {};
    double multiplier = 0.0; // axis values are shown multiplied by it
    // X record: left and right margin (fractions of the window width); Y
    // record: top and bottom margin (fractions of its height).
    double margin1 = 0.0;
    double margin2 = 0.0;
    double minTickStep = 0.0; // a smaller computed tick step is raised to it
    FixedText<100> labelFormat = {};
    // Tick label format of the log10(|y|) axis without a "10" before the
    // value; the Y record counts.
    FixedText<100> logLabelFormat = {};
    FixedText<200> fontName = {};
    int32_t largeTickDensity = 0; // 0 "small", 1 "large"
    int32_t labelsSide2 = 0;
    int32_t ticksSide2 = 0;
    int32_t exponentWithE = 0; // 1: "1.2E6", 0: 1.2x10 with a raised exponent
    int32_t noTenPrefix = 0;   // log10(|y|) axis: 1 the value alone, 0 "10" raised to it; the Y record counts
    FixedText<100> logExponentFormat = {};
    int32_t reservedInts[5] = {};
    int32_t reservedIndexes[5] = {};
    double reservedReals[5] = {};

    bool operator==(const AXISOPTIONS&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.axisLineSide1);
        f(r.axisLineSide2);
        f(r.labelsSide1);
        f(r.gridLines);
        f(r.ticksSide1);
        f(r.ticksOutside);
        f(r.rescaleOnCurveChange);
        f(r.rescaleOnTimeOrXChange);
        f(r.axisColor);
        f(r.axisWidth);
        f(r.gridColor);
        f(r.gridWidth);
        f(r.gridStyle);
        f(r.tickLength);
        f(r.tickWidth);
        f(r.labelFontSize);
        f(r.labelColor);
        f(r.alignment);
        f(r.multiplier);
        f(r.margin1);
        f(r.margin2);
        f(r.minTickStep);
        f(r.labelFormat);
        f(r.logLabelFormat);
        f(r.fontName);
        f(r.largeTickDensity);
        f(r.labelsSide2);
        f(r.ticksSide2);
        f(r.exponentWithE);
        f(r.noTenPrefix);
        f(r.logExponentFormat);
        f(r.reservedInts);
        f(r.reservedIndexes);
        f(r.reservedReals);
    }
};
