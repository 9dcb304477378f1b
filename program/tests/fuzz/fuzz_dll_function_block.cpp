// Any bytes through the reader of the user library functions' clipboard
// block: it reads only within the block, and a block it accepts writes back
// to the same bytes.
#include "program/DllFunctionBlock.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> block(data, size);
    const auto declarations = program::ReadDllFunctionBlock(block);
    if (!declarations)
        return 0;
    const std::vector<uint8_t> written = program::WriteDllFunctionBlock(*declarations);
    if (written.size() != size || !std::equal(written.begin(), written.end(), data))
        std::abort();
    return 0;
}
