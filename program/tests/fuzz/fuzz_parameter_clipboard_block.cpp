// Any bytes through the reader of the parameters' clipboard block: it reads
// only within the block, and what it read writes again and reads back the
// same.
#include "program/ParameterBlock.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<formula::PARMDATA> read = program::ReadParameterBlock(std::span<const uint8_t>(data, size));
    const std::vector<formula::PARMDATA> again = program::ReadParameterBlock(program::WriteParameterBlock(read));
    if (again.size() != read.size())
        std::abort();
    for (size_t i = 0; i < read.size(); ++i) {
        const bool sameValue =
            again[i].value == read[i].value || (std::isnan(again[i].value) && std::isnan(read[i].value));
        if (again[i].expression != read[i].expression || !sameValue || again[i].name != read[i].name.substr(0, 55))
            std::abort();
    }
    return 0;
}
