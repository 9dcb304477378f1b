#pragma once
// The clipboard block of subroutines (CF_CURVIDORSUBROUTINES): an int32
// count, then per subroutine its EQDATA image (5440 bytes), its code text
// with a NUL, its formal-parameter count (int32), the 20 signature bytes,
// and its typed and one-line formal-parameter texts, each with a NUL; all
// little-endian and unaligned.
#include "formula/EqData.h"
#include "formula/FuncArgInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace program {

struct CopiedSubroutine {
    formula::EQDATA equation;
    std::string text;
    formula::FUNCARGINFO arguments;
};

std::vector<uint8_t> WriteSubroutineBlock(std::span<const CopiedSubroutine> subroutines);

// The subroutines of a block; nothing when the block is not one: shorter
// than its count says, a text that does not end inside it, a formal-
// parameter count outside 0 to 20, or bytes left over.
std::optional<std::vector<CopiedSubroutine>> ReadSubroutineBlock(std::span<const uint8_t> block);

} // namespace program
