#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {
class RecordReader;
class RecordWriter;
} // namespace platform

// Sizes of the main frame's style tables that the indices of a curve format
// point into.
inline constexpr int kPaletteColorCount = 13;
inline constexpr int kLineWidthCount = 10;
inline constexpr int kLineStyleCount = 5;
inline constexpr int kSymbolShapeCount = 6;
inline constexpr int kSymbolInteriorCount = 2;
inline constexpr int kSymbolSizeCount = 9;
inline constexpr int kSymbolEdgeCount = 4;

// CURVEFORMAT: how one curve is drawn. Colours, widths, styles and symbol
// properties are indices into the main frame's style tables, never values.
// Project files and the clipboard keep it as a 56-byte image of fourteen
// little-endian int32 in this order.
struct CURVEFORMAT {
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
    bool operator==(const CURVEFORMAT&) const = default;
};

inline constexpr size_t kCurveFormatBytes = 56;

// The formats that new curves of a graph take: model functions and XTDATA
// curves, formulas and the free curves that users create, and the free curves
// that the elementary analysis creates.
CURVEFORMAT DefaultModelFormat();
CURVEFORMAT DefaultFormulaFormat();
CURVEFORMAT DefaultFreeCurveFormat();

// Moves every style index into the range of its table, so that a format read
// from a file or the clipboard never indexes past a table.
void ClampStyleIndices(CURVEFORMAT& format);

// Reads a 56-byte image; the style indices are clamped. On a short read the
// reader fails and the format is left as the read zeroed it.
void ReadCurveFormat(platform::RecordReader& reader, CURVEFORMAT& format);
void WriteCurveFormat(platform::RecordWriter& writer, const CURVEFORMAT& format);
