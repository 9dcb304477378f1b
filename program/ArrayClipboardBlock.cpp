/*
 * Packs arrays into one byte block and reads such a block back in two passes. The first pass
 * checks each record and notes where its values lie without copying them; the second copies the
 * values of one array once the caller has allocated it. The same block must therefore stay
 * available, unchanged, between the passes.
 */
#include "program/ArrayClipboardBlock.h"

#include "core/ArrayRecords.h"
#include "formula/ArrayRuntime.h"
#include "program/ArrayDefinition.h"

#include <cstring>

namespace program {

std::vector<uint8_t> WriteArrayBlock(std::span<const formula::ARRAYDATA* const> arrays)
{
    platform::RecordWriter writer;
    writer.writeInt32(static_cast<int32_t>(arrays.size()));
    for (const formula::ARRAYDATA* array : arrays) {
        WriteArrayDataImage(*array, writer);
        formula::WriteArrayElements(*array, writer);
    }
    return writer.take();
}

bool ReadArrayBlock(std::span<const uint8_t> block, std::vector<BlockArray>& arrays)
{
    arrays.clear();
    platform::RecordReader reader(block.data(), block.size());
    int32_t count = 0;
    // The product is taken in 64 bits and checked before the reserve below, so a wild count is
    // refused rather than turned into a huge allocation.
    if (!reader.readInt32(count) || count < 0 ||
        static_cast<uint64_t>(count) * formula::ARRAYDATA::kImageSize > reader.remaining())
        return false;
    std::vector<BlockArray> found;
    found.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        BlockArray entry;
        if (!ReadArrayDataImage(reader, entry.record, entry.allocated))
            return false;
        const size_t nameLength = strnlen(entry.record.name, sizeof entry.record.name);
        if (nameLength == 0 || nameLength > kMaxArrayNameLength || !formula::ArrayShapeIsValid(entry.record))
            return false;
        // A pasted array is a user array, whatever the record says.
        entry.record.builtInNumber = 0;
        // The size is worked out again from the shape, so the byte count below does not rest on
        // sizes carried in the block.
        formula::ComputeArraySize(entry.record);
        if (entry.allocated) {
            const int64_t bytes = formula::ArrayElementBytes(entry.record);
            if (bytes <= 0 || static_cast<uint64_t>(bytes) > reader.remaining())
                return false;
            entry.valueOffset = reader.offset();
            entry.valueBytes = static_cast<size_t>(bytes);
            reader.skip(entry.valueBytes);
        }
        found.push_back(entry);
    }
    // The caller's list is filled only here, so it stays empty when any record is refused.
    arrays = std::move(found);
    return true;
}

bool ReadBlockValues(std::span<const uint8_t> block, const BlockArray& source, formula::ARRAYDATA& array)
{
    if (!source.allocated || source.valueOffset + source.valueBytes > block.size() ||
        formula::ArrayElementBytes(array) != static_cast<int64_t>(source.valueBytes))
        return false;
    platform::RecordReader reader(block.data() + source.valueOffset, source.valueBytes);
    return formula::ReadArrayElements(array, reader);
}

} // namespace program
