/*
 * Converts array records to and from their stored image and builds the starting records for user
 * and built-in arrays. The write and read functions walk the fields in the same order with the
 * same gaps, so a change to one must be made in the other. BuiltInArrays() starts from
 * ArrayTemplate(), and therefore a change to the template also reaches the built-in records.
 */
#include "core/ArrayRecords.h"

#include "formula/ArrayElementTypes.h"
#include "formula/Opcodes.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// Zeroes the whole field so that no old bytes remain, then copies at most Size - 1 characters; a
// longer text is cut and still ends in NUL.
template <size_t Size> void setText(char (&field)[Size], std::string_view text)
{
    std::memset(field, 0, Size);
    std::memcpy(field, text.data(), std::min(text.size(), Size - 1));
}

// The last byte is overwritten after reading, so a stored text that fills its field loses its last
// character but stays terminated.
template <size_t Size> bool readText(platform::RecordReader& reader, char (&field)[Size])
{
    bool ok = reader.readBytes(field, Size);
    field[Size - 1] = '\0';
    return ok;
}

// The reader call is chosen at compile time: the unsigned extents need readUInt32, the signed word
// arrays readInt32.
template <typename Int, size_t Count> void readInts(platform::RecordReader& reader, Int (&values)[Count])
{
    for (Int& value : values) {
        if constexpr (std::is_same_v<Int, uint32_t>)
            reader.readUInt32(value);
        else
            reader.readInt32(value);
    }
}

// Entry i belongs to the name at the same position in kBuiltInArrayNames and to built-in number i
// + 1, so the order must not change.
constexpr std::array<int32_t, formula::kBuiltInArrayCount> kBuiltInDimensions = {3, 3, 1, 3, 2, 3, 1, 1, 1,
                                                                                 1, 2, 2, 1, 1, 1, 3, 3, 1};

} // namespace

void WriteArrayDataImage(const ARRAYDATA& array, platform::RecordWriter& writer)
{
    writer.writeBytes(array.name, sizeof array.name);
    // Fills the 1001-byte name up to 1004 bytes, so the words that follow start at a multiple of
    // four.
    writer.writeZeros(3);
    writer.writeInt32(array.dimensionCount);
    for (uint32_t extent : array.extents)
        writer.writeUInt32(extent);
    for (int32_t stride : array.strides)
        writer.writeInt32(stride);
    writer.writeInt32(array.elementType);
    writer.writeInt32(array.data != nullptr ? 1 : 0);
    writer.writeInt32(array.memorySize);
    writer.writeInt32(array.elementCount);
    writer.writeInt32(array.builtInNumber);
    for (int32_t word : array.reserved1)
        writer.writeInt32(word);
    for (int32_t word : array.reserved2)
        writer.writeInt32(word);
    writer.writeBytes(array.dimensionText, sizeof array.dimensionText);
    writer.writeBytes(array.initializer, sizeof array.initializer);
    writer.writeBytes(array.indexNames, sizeof array.indexNames);
    // The three 101-byte texts take 303 bytes; one more restores the multiple of four.
    writer.writeZeros(1);
    writer.writeInt32(array.sameValue);
    for (int32_t word : array.reserved3)
        writer.writeInt32(word);
}

bool ReadArrayDataImage(platform::RecordReader& reader, ARRAYDATA& array, bool& hadStorage)
{
    // Starts from a fresh record, which leaves the storage pointer null. Storage the record
    // pointed to before is not released here, so the caller must have dealt with it.
    array = ARRAYDATA();
    int32_t storageWord = 0;
    readText(reader, array.name);
    reader.skip(3);
    reader.readInt32(array.dimensionCount);
    readInts(reader, array.extents);
    readInts(reader, array.strides);
    reader.readInt32(array.elementType);
    reader.readInt32(storageWord);
    reader.readInt32(array.memorySize);
    reader.readInt32(array.elementCount);
    reader.readInt32(array.builtInNumber);
    readInts(reader, array.reserved1);
    readInts(reader, array.reserved2);
    readText(reader, array.dimensionText);
    readText(reader, array.initializer);
    readText(reader, array.indexNames);
    reader.skip(1);
    reader.readInt32(array.sameValue);
    readInts(reader, array.reserved3);
    // Single read results are not checked above; the reader's state decides at the end. After a
    // short image the record may be partly filled and hadStorage is false.
    hadStorage = reader.ok() && storageWord != 0;
    return reader.ok();
}

std::array<int32_t, kElementSizeTableSize> ElementSizeTable()
{
    std::array<int32_t, kElementSizeTableSize> sizes{};
    for (size_t type = 0; type < sizes.size(); ++type)
        sizes[type] = static_cast<int32_t>(formula::GetElementSize(static_cast<int32_t>(type)));
    return sizes;
}

ARRAYDATA ArrayTemplate()
{
    ARRAYDATA array;
    setText(array.name, "Array");
    array.dimensionCount = 1;
    array.extents[0] = 100;
    array.strides[0] = 1;
    array.elementType = 0;
    array.elementCount = 100;
    // Code 0 is the 8-byte double, so 100 elements take 800 bytes.
    array.memorySize = 100 * ElementSizeTable()[0];
    for (int32_t& word : array.reserved2)
        word = -1;
    setText(array.dimensionText, "100");
    setText(array.initializer, "0");
    setText(array.indexNames, "i1, i2, i3");
    return array;
}

std::vector<ARRAYDATA> BuiltInArrays()
{
    std::vector<ARRAYDATA> arrays;
    arrays.reserve(kBuiltInDimensions.size());
    for (size_t i = 0; i < kBuiltInDimensions.size(); ++i) {
        ARRAYDATA array = ArrayTemplate();
        setText(array.name, formula::kBuiltInArrayNames[i]);
        array.dimensionCount = kBuiltInDimensions[i];
        // Numbers start at 1 because 0 marks a user array: index 0 becomes 1 and index 17 becomes
        // 18.
        array.builtInNumber = static_cast<int32_t>(i) + 1;
        // The copied template still describes 100 elements with stride 1, which would be untrue
        // for an array without data.
        std::fill(std::begin(array.extents), std::end(array.extents), 0u);
        std::fill(std::begin(array.strides), std::end(array.strides), 0);
        // No extents, so no elements yet: the size follows the data the
        // program fills in later.
        array.elementCount = 0;
        array.memorySize = 0;
        arrays.push_back(array);
    }
    return arrays;
}
