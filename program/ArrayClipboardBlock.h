#pragma once
// The arrays' clipboard block: an int32 count N, then per array its
// 1544-byte record image followed, when the image's storage word is non-zero,
// by its raw element bytes in index order. The reader checks the whole block
// before anything is taken from it.
#include "formula/ArrayData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace program {

// The block of `arrays` (allocated ones with their values).
std::vector<uint8_t> WriteArrayBlock(std::span<const formula::ARRAYDATA* const> arrays);

// One array of a checked block: its record (storage null) and where its
// element bytes lie in the block (none when it was not allocated).
struct BlockArray {
    formula::ARRAYDATA record;
    bool allocated = false;
    size_t valueOffset = 0;
    size_t valueBytes = 0;
};

// The arrays of `block`, or false when the block is broken: a count that the
// bytes left cannot hold, a short or impossible record (a shape the runtime
// cannot hold, a name of more than 50 characters or none), element bytes
// that do not match the shape or run past the block.
bool ReadArrayBlock(std::span<const uint8_t> block, std::vector<BlockArray>& arrays);

// Fills the allocated `array` from its element bytes in `block`.
bool ReadBlockValues(std::span<const uint8_t> block, const BlockArray& source, formula::ARRAYDATA& array);

} // namespace program
