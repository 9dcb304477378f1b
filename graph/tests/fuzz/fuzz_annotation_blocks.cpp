// The readers of the label, line and group blocks against any bytes: an
// accepted block keeps its records within their tables, and writes back to
// a block that reads again to the same image.
#include "graph/AnnotationClipboardBlocks.h"

#include "graph/CurveFormat.h"

#include <cstdlib>

namespace {

void checkLabel(const TextLabelBlock& label)
{
    if (label.record.textColor < 0 || label.record.textColor >= kPaletteColorCount ||
        FixedTextView(label.record.faceName).size() >= label.record.faceName.size())
        abort();
}

void checkLine(const GraphFreeLineRecord& line)
{
    if (line.vertices.size() != 2 * static_cast<size_t>(line.record.segments + 1) ||
        line.outline.size() != 10 * static_cast<size_t>(line.record.segments) || line.record.color < 0 ||
        line.record.color >= kPaletteColorCount)
        abort();
}

// Images, not records, are compared: a value may be a NaN.
template <typename Read, typename Write> void checkRoundTrip(const std::vector<uint8_t>& image, Read read, Write write)
{
    const auto again = read(image);
    if (!again || write(*again) != image)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    if (const std::optional<TextLabelBlock> label = ReadTextLabelBlock(bytes)) {
        checkLabel(*label);
        checkRoundTrip(TextLabelBlockImage(*label), ReadTextLabelBlock, TextLabelBlockImage);
    }
    if (const std::optional<GraphFreeLineRecord> line = ReadLineBlock(bytes)) {
        checkLine(*line);
        checkRoundTrip(LineBlockImage(*line), ReadLineBlock, LineBlockImage);
    }
    if (const std::optional<ObjectGroupBlock> group = ReadObjectGroupBlock(bytes)) {
        for (const auto& item : group->items) {
            if (const auto* label = std::get_if<TextLabelBlock>(&item))
                checkLabel(*label);
            else
                checkLine(std::get<GraphFreeLineRecord>(item));
        }
        checkRoundTrip(ObjectGroupBlockImage(*group), ReadObjectGroupBlock, ObjectGroupBlockImage);
    }
    return 0;
}
