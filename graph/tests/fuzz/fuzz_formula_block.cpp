// The formula block reader against any bytes: an accepted block keeps its
// texts within their fields and its local parameter count within 0..20, and
// writes back to the same text and record.
#include "graph/CurveClipboardBlocks.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FormulaBlock block;
    if (!ReadFormulaBlock(data, size, block))
        return 0;
    if (block.record.localCount < 0 || block.record.localCount > formula::kMaxLocalParameters)
        abort();
    if (FixedTextView(block.record.name).size() >= block.record.name.size())
        abort();
    const std::vector<uint8_t> image = FormulaBlockImage(block.text, block.record);
    FormulaBlock again;
    // Images, not records, are compared: a value may be a NaN.
    if (!ReadFormulaBlock(image.data(), image.size(), again) || again.text != block.text ||
        FormulaBlockImage(again.text, again.record) != image)
        abort();
    return 0;
}
