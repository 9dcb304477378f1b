#pragma once
// The per-curve records of a graph that project files and the clipboard
// carry: the drawing format of a curve and the description of a model curve
// at a fixed value of the other variable.
#include <cstdint>
#include <cstdlib>

#include "core/FixedText.h"

// CURVEFORMAT: how one curve is drawn. Colours, widths, styles and symbol
// properties are indices into the main frame's style tables, never values.
struct CURVEFORMAT {
    static constexpr size_t kImageSize = 56;

    int32_t number = 0;    // curve number within its kind (function number of a model function)
    int32_t maxPoints = 0; // largest number of points shown
    int32_t pointStep = 0; // every pointStep-th stored point is drawn; set when the curve is built
    int32_t color = 0;
    int32_t width = 0;
    int32_t style = 0;
    int32_t shape = 0;
    int32_t interior = 0; // 0 open, 1 solid
    int32_t size = 0;
    int32_t edge = 0;
    int32_t legend = 0;  // 1: the curve's name is listed in the legend
    int32_t line = 0;    // > 0: the points are connected
    int32_t symbols = 0; // > 0: the points are drawn as symbols
    int32_t last = 0;    // carried with the format, unused by the program

    // A curve is plotted when it shows its line or its symbols.
    bool IsPlotted() const { return line > 0 || symbols > 0; }
    // A hidden curve keeps its look with its line and symbol codes negative:
    // neither is drawn, whatever sign each had.
    void Hide()
    {
        line = -std::abs(line);
        symbols = -std::abs(symbols);
    }
    // The look a hidden curve kept, drawn again.
    void Unhide()
    {
        line = std::abs(line);
        symbols = std::abs(symbols);
    }
    bool operator==(const CURVEFORMAT&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.number);
        f(r.maxPoints);
        f(r.pointStep);
        f(r.color);
        f(r.width);
        f(r.style);
        f(r.shape);
        f(r.interior);
        f(r.size);
        f(r.edge);
        f(r.legend);
        f(r.line);
        f(r.symbols);
        f(r.last);
    }
};

// XTDATA: a model curve at a fixed value of the other variable, a coordinate
// function at a fixed x in a graph of time functions.
struct XTDATA {
    static constexpr size_t kImageSize = 1032;

    FixedText<1004> name = {}; // "%s (x = %-.6g)" of the function's name and x when the selection made it
    int32_t function = 0;      // function number within the family
    int32_t layer = 0;         // model layer of the function, 0..10
    int32_t layerFunction = 0; // number of the function within its layer's outputs
    double fixedValue = 0.0;   // x of f(x=const,t), t of f(x,t=const)
    int32_t deletedMark = 0;   // marks of the fixed-x selection dialog
    int32_t changedMark = 0;

    bool operator==(const XTDATA&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.name);
        f(r.function);
        f(r.layer);
        f(r.layerFunction);
        f(r.fixedValue);
        f(r.deletedMark);
        f(r.changedMark);
    }
};
