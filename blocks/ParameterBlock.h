#pragma once
// PARMBLOCK: the whole parameter set of the model. Curvidor sends the full
// form to the parameter editor; the short form, without descriptions, group
// templates and base names, is part of the project file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "blocks/ParameterRecord.h"

namespace editor {

enum class BlockForm { Full, Short };

struct ParameterBlock {
    std::string languageCode; // full form: the user interface language, "EN" for English
    std::string header;       // full form: the name of every new layer
    std::vector<ParameterRecord> records;

    bool operator==(const ParameterBlock&) const = default;
};

// Where and why a block could not be read.
struct BlockError {
    size_t offset = 0; // of the first field that is out of place
};

std::vector<uint8_t> WriteParameterBlock(const ParameterBlock& block, BlockForm form);

// Reads a whole block into a new ParameterBlock: every count, length and
// group entry is checked against the capacities of the records and the bytes
// left, the set layout of every record must add up to its parameters, and no
// byte may be left over. A full block holds at least one record; a short
// block without records stands for no model. Nothing is returned for a block
// that fails.
std::optional<ParameterBlock> ReadParameterBlock(std::span<const uint8_t> bytes, BlockForm form,
                                                 BlockError* error = nullptr);

// The short block of no model: a record count of 0 and nothing else.
inline bool IsShortBlockWithoutRecords(std::span<const uint8_t> bytes)
{
    return bytes.size() == 2 && bytes[0] == 0 && bytes[1] == 0;
}

// The largest full block the record capacities allow: what a channel that
// carries it may refuse beyond.
size_t LargestParameterBlock();

} // namespace editor
