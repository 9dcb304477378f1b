// Any bytes through the reader of the arrays' clipboard block: it reads only
// within the block, every array it accepts can be allocated and filled from
// the block, and the values it fills stay within the array.
#include "formula/ArrayRuntime.h"
#include "program/ArrayClipboardBlock.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> block(data, size);
    std::vector<program::BlockArray> arrays;
    if (!program::ReadArrayBlock(block, arrays))
        return 0;
    for (const program::BlockArray& entry : arrays) {
        if (!formula::ArrayShapeIsValid(entry.record))
            std::abort();
        // Large shapes are valid but not worth allocating here.
        if (!entry.allocated || entry.valueBytes > (size_t(1) << 20))
            continue;
        formula::ARRAYDATA array = entry.record;
        if (!formula::AllocateArrayData(array))
            continue;
        if (!program::ReadBlockValues(block, entry, array))
            std::abort();
        formula::FreeArrayData(array);
    }
    return 0;
}
