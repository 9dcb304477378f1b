#include "graph/CurveFormat.h"

#include "platform/RecordIO.h"

#include <algorithm>

namespace {

constexpr int32_t kDefaultMaxPoints = 501;
constexpr int32_t kDefaultSymbolSize = 2;

CURVEFORMAT newCurveFormat(int32_t color, int32_t width)
{
    CURVEFORMAT format;
    format.maxPoints = kDefaultMaxPoints;
    format.color = color;
    format.width = width;
    format.size = kDefaultSymbolSize;
    format.legend = 1;
    format.line = 1;
    return format;
}

// The fields in image order; one list serves the reader and the writer.
template <typename Format, typename Visit> void visitFields(Format& f, Visit visit)
{
    for (auto* field : {&f.number, &f.maxPoints, &f.pointStep, &f.color, &f.width, &f.style, &f.shape, &f.interior,
                        &f.size, &f.edge, &f.legend, &f.line, &f.symbols, &f.last})
        visit(*field);
}

void clampIndex(int32_t& index, int count)
{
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

void ReadCurveFormat(platform::RecordReader& reader, CURVEFORMAT& format)
{
    visitFields(format, [&](int32_t& field) { reader.readInt32(field); });
    ClampStyleIndices(format);
}

void WriteCurveFormat(platform::RecordWriter& writer, const CURVEFORMAT& format)
{
    visitFields(format, [&](const int32_t& field) { writer.writeInt32(field); });
}
