/*
 * Fills the starting formats of new curves from shared defaults, varying just colour and width,
 * and forces style indices into the ranges of their tables.
 */
#include "graph/CurveFormat.h"

#include <algorithm>

namespace {

constexpr int32_t kDefaultMaxPoints = 501;
constexpr int32_t kDefaultSymbolSize = 2;

CURVEFORMAT newCurveFormat(int32_t color, int32_t width)
{
    // Fields not set here keep the values CURVEFORMAT gives itself.
    CURVEFORMAT format;
    format.maxPoints = kDefaultMaxPoints;
    format.color = color;
    format.width = width;
    format.size = kDefaultSymbolSize;
    format.legend = 1;
    format.line = 1;
    return format;
}

void clampIndex(int32_t& index, int count)
{
    // A table of 13 has indices 0..12, so 13 becomes 12 and -1 becomes 0; count must be at least
    // 1.
    index = std::clamp(index, 0, count - 1);
}

} // namespace

CURVEFORMAT DefaultModelFormat()
{
    return newCurveFormat(1, 0);
}

CURVEFORMAT DefaultFormulaFormat()
{
    return newCurveFormat(0, 1);
}

CURVEFORMAT DefaultFreeCurveFormat()
{
    return newCurveFormat(2, 0);
}

void ClampStyleIndices(CURVEFORMAT& format)
{
    clampIndex(format.color, kPaletteColorCount);
    clampIndex(format.width, kLineWidthCount);
    clampIndex(format.style, kLineStyleCount);
    clampIndex(format.shape, kSymbolShapeCount);
    clampIndex(format.interior, kSymbolInteriorCount);
    clampIndex(format.size, kSymbolSizeCount);
    clampIndex(format.edge, kSymbolEdgeCount);
}
