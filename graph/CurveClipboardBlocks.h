#pragma once
// The binary blocks a curve carries on the clipboard beside its text: the
// curve's format record, and a formula's block (its text, a NUL and its
// EQDATA record) as the formula copy writes it.
#include "core/EqDataRecord.h"
#include "core/GraphCurveRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FormulaBlock {
    std::string text;
    EqDataRecord record;
};

// The block of a formula: its text, a NUL, the record's image.
std::vector<uint8_t> FormulaBlockImage(std::string_view text, const EqDataRecord& record);

// Reads a formula block. It is refused (false) unless a NUL ends the text and
// the whole record follows it; the record's texts are ended by a NUL and its
// local parameter count is cut into 0..20.
bool ReadFormulaBlock(const uint8_t* data, size_t size, FormulaBlock& block);

// The format record's image, and its reading: a block shorter than the record is
// refused, and style indices are moved into their tables' ranges.
std::vector<uint8_t> CurveFormatImage(const CURVEFORMAT& format);
bool ReadCurveFormatBlock(const uint8_t* data, size_t size, CURVEFORMAT& format);
