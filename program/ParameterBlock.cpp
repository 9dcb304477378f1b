/*
 * Turns parameter rows into the clipboard block and back; writer and reader take the fields in the
 * same order and widths, so both must change together.
 */
#include "program/ParameterBlock.h"

#include "platform/RecordIO.h"

#include <algorithm>

namespace program {

namespace {

// With the 8-byte value the widths add up to kParameterRecordBytes: 56 + 8 + 104 = 168.
constexpr size_t kNameBytes = 56;
constexpr size_t kExpressionBytes = 104;

} // namespace

std::vector<uint8_t> WriteParameterBlock(std::span<const formula::PARMDATA> parameters)
{
    platform::RecordWriter writer;
    writer.writeInt32(static_cast<int32_t>(parameters.size()));
    for (const formula::PARMDATA& parameter : parameters) {
        writer.writeFixedText(parameter.name, kNameBytes);
        writer.writeDouble(parameter.value);
        writer.writeFixedText(parameter.expression.substr(0, formula::kMaxExpressionLength), kExpressionBytes);
    }
    return writer.take();
}

std::vector<formula::PARMDATA> ReadParameterBlock(std::span<const uint8_t> block)
{
    platform::RecordReader reader(block.data(), block.size());
    int32_t count = 0;
    if (!reader.readInt32(count) || count < 0)
        return {};
    // Whole records limit the count, so a large one cannot force a large allocation: a count of 5
    // with 400 bytes left gives 400 / 168 = 2 rows.
    const size_t held = std::min(static_cast<size_t>(count), reader.remaining() / kParameterRecordBytes);
    std::vector<formula::PARMDATA> parameters(held);
    for (formula::PARMDATA& parameter : parameters) {
        reader.readFixedText(parameter.name, kNameBytes);
        reader.readDouble(parameter.value);
        reader.readFixedText(parameter.expression, kExpressionBytes);
        if (parameter.expression.size() > formula::kMaxExpressionLength)
            parameter.expression.resize(formula::kMaxExpressionLength);
    }
    return parameters;
}

} // namespace program
