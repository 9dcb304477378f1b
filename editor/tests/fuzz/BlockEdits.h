#pragma once
// Fuzz inputs that start with 'E' are edits of a valid block: a change of its
// length (int16 / 64), then triples of offset (two bytes) and new byte, so
// that damaged but mostly well-formed blocks are reached. Any other input is
// a block as it stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> FuzzBlock(const uint8_t* data, size_t size, const std::vector<uint8_t>& valid)
{
    if (size == 0 || data[0] != 'E')
        return {data, data + size};
    std::vector<uint8_t> block = valid;
    if (size >= 3) {
        const int change = static_cast<int8_t>(data[1]) * 256 + data[2];
        block.resize(static_cast<size_t>(std::max<int>(0, static_cast<int>(block.size()) + change / 64)));
    }
    for (size_t k = 3; k + 2 < size && !block.empty(); k += 3) {
        const size_t at = (static_cast<size_t>(data[k]) << 8 | data[k + 1]) * 7 % block.size();
        block[at] = data[k + 2];
    }
    return block;
}
