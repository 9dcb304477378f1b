#pragma once
// The clipboard block of global and local parameters
// (CF_CURVIDORPARAMETERS): an int32 count, then per parameter its 168-byte
// record: the name (56 bytes), the value (double) and the expression (104
// bytes), texts NUL-terminated and zero-padded, all little-endian. Either
// list pastes the other's records.
#include "formula/EqData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace program {

inline constexpr size_t kParameterRecordBytes = 168;

std::vector<uint8_t> WriteParameterBlock(std::span<const formula::PARMDATA> parameters);

// The records of a block: as many as its count names and its bytes hold
// (none for a negative count or a block shorter than the count itself);
// texts end at their first NUL or at their field's end, an expression is
// cut to 100 characters.
std::vector<formula::PARMDATA> ReadParameterBlock(std::span<const uint8_t> block);

} // namespace program
