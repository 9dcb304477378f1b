// The arrays' clipboard block: byte-exact against a hand-made fixture, read
// back into records and values, and refused whole when it is broken.
#include "program/ArrayClipboardBlock.h"

#include "core/ArrayRecords.h"
#include "formula/ArrayRuntime.h"
#include "platform/RecordIO.h"
#include "program/ArrayDefinition.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace program;

namespace {

// Writes the value low byte first, whatever the byte order of the machine. The cast to unsigned
// comes before the shift, so -1 becomes four bytes of 0xFF.
void Put32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[offset + static_cast<size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

// An array record image as the format lays it out, by hand.
std::vector<uint8_t> HandMadeImage(const char* name, std::vector<uint32_t> extents, int32_t type, bool allocated,
                                   int32_t memorySize)
{
    // Starts from zeros, so a field that is not set below is expected to be zero in the written
    // record too.
    std::vector<uint8_t> image(1544, 0);
    std::memcpy(image.data(), name, std::strlen(name));
    Put32(image, 1004, static_cast<int32_t>(extents.size()));
    int32_t count = 1;
    for (size_t d = 0; d < extents.size(); ++d) {
        // Extents start at 1008 and strides at 1088, 4 bytes each: the 80 bytes between them hold
        // twenty dimensions, as do the 80 from 1088 to the type at 1168.
        Put32(image, 1008 + 4 * d, static_cast<int32_t>(extents[d]));
        count *= static_cast<int32_t>(extents[d]);
    }
    int32_t stride = 1;
    // Walks from the last dimension back, so the last index moves fastest: extents {2, 3} give
    // stride 1 for the second dimension and 3 for the first.
    for (size_t d = extents.size(); d-- > 0;) {
        Put32(image, 1088 + 4 * d, stride);
        stride *= static_cast<int32_t>(extents[d]);
    }
    Put32(image, 1168, type);
    Put32(image, 1172, allocated ? 1 : 0);
    Put32(image, 1176, memorySize);
    Put32(image, 1180, count);
    // These five values fill 1204 to 1223, right up to the dimension text at 1224.
    for (size_t k = 0; k < 5; ++k)
        Put32(image, 1204 + 4 * k, -1);
    // The text is not built from the extents: one dimension gets "100" and anything else "2, 3",
    // so a test with another shape needs its own text here.
    const char* text = extents.size() == 1 ? "100" : "2, 3";
    std::memcpy(image.data() + 1224, text, std::strlen(text));
    std::memcpy(image.data() + 1325, "0", 1);
    std::memcpy(image.data() + 1426, "i1, i2, i3", 10);
    return image;
}

// Makes a record of the given shape from the template, with strides, size and dimension text that
// agree with its extents. It allocates nothing: a test that needs values calls AllocateArrayData
// and frees the storage itself.
formula::ARRAYDATA Shaped(const char* name, std::vector<uint32_t> extents, int32_t type)
{
    formula::ARRAYDATA array = ArrayTemplate();
    StoreText(array.name, sizeof array.name, name);
    array.dimensionCount = static_cast<int32_t>(extents.size());
    std::copy(extents.begin(), extents.end(), array.extents);
    array.elementType = type;
    ComputeStrides(array);
    formula::ComputeArraySize(array);
    std::string text;
    for (size_t d = 0; d < extents.size(); ++d)
        text += (d ? ", " : "") + std::to_string(extents[d]);
    StoreText(array.dimensionText, sizeof array.dimensionText, text);
    return array;
}

// Compares whole blocks byte for byte with images built without the writer, so a change of layout
// shows even when reader and writer change together. The second block is then read back into a
// fresh array.
TEST(ArrayClipboardBlock, BlocksMatchTheHandMadeLayout)
{
    // The template has 100 elements of type 0 at 8 bytes each, hence the memory size of 800 in the
    // expected image although no values follow it.
    formula::ARRAYDATA unallocated = ArrayTemplate();
    const formula::ARRAYDATA* one[] = {&unallocated};
    std::vector<uint8_t> expected = {1, 0, 0, 0};
    const std::vector<uint8_t> image = HandMadeImage("Array", {100}, 0, false, 800);
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(WriteArrayBlock(one), expected) << "unallocated: 4 + 1544 bytes";

    formula::ARRAYDATA shorts = Shaped("Short", {2, 3}, 4);
    ASSERT_NE(formula::AllocateArrayData(shorts), nullptr);
    // The values run from -2 to 3, so negative numbers are covered as well.
    for (int k = 0; k < 6; ++k)
        static_cast<int16_t*>(shorts.data)[k] = static_cast<int16_t>(k - 2);
    const formula::ARRAYDATA* two[] = {&shorts};
    std::vector<uint8_t> withValues = {1, 0, 0, 0};
    const std::vector<uint8_t> shortImage = HandMadeImage("Short", {2, 3}, 4, true, 12);
    withValues.insert(withValues.end(), shortImage.begin(), shortImage.end());
    for (int k = 0; k < 6; ++k) {
        // The expected bytes are the low byte first: -2 is 0xFFFE and is written as FE, FF.
        const auto value = static_cast<uint16_t>(k - 2);
        withValues.push_back(static_cast<uint8_t>(value & 0xFF));
        withValues.push_back(static_cast<uint8_t>(value >> 8));
    }
    const std::vector<uint8_t> block = WriteArrayBlock(two);
    EXPECT_EQ(block.size(), 4u + 1544u + 12u);
    EXPECT_EQ(block, withValues);

    std::vector<BlockArray> read;
    ASSERT_TRUE(ReadArrayBlock(block, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].allocated);
    EXPECT_EQ(read[0].valueBytes, 12u);
    // The record read from the block says what shape to allocate; the values are copied only once
    // the array has storage of its own.
    formula::ARRAYDATA pasted = read[0].record;
    ASSERT_NE(formula::AllocateArrayData(pasted), nullptr);
    ASSERT_TRUE(ReadBlockValues(block, read[0], pasted));
    EXPECT_EQ(std::memcmp(pasted.data, shorts.data, 12), 0);
    formula::FreeArrayData(pasted);
    formula::FreeArrayData(shorts);
}

// An unallocated array puts no values in the block, so the second record starts straight after the
// first at 4 + 1544, and its values start at 4 + 2 * 1544 = 3092.
TEST(ArrayClipboardBlock, TheSecondRecordFollowsAnUnallocatedFirst)
{
    formula::ARRAYDATA first = Shaped("First", {3}, 0);
    formula::ARRAYDATA second = Shaped("Second", {2}, 6);
    ASSERT_NE(formula::AllocateArrayData(second), nullptr);
    static_cast<int8_t*>(second.data)[1] = -5;
    const formula::ARRAYDATA* both[] = {&first, &second};
    const std::vector<uint8_t> block = WriteArrayBlock(both);
    std::vector<BlockArray> read;
    ASSERT_TRUE(ReadArrayBlock(block, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(read[0].allocated);
    EXPECT_EQ(std::string(read[1].record.name), "Second");
    EXPECT_EQ(read[1].valueOffset, 4u + 2 * 1544u);
    formula::FreeArrayData(second);
}

// Each case spoils one thing in a block that is otherwise good, so a refusal can be put down to
// that one change.
TEST(ArrayClipboardBlock, BrokenBlocksAreRefusedWhole)
{
    formula::ARRAYDATA shorts = Shaped("Short", {2, 3}, 4);
    ASSERT_NE(formula::AllocateArrayData(shorts), nullptr);
    const formula::ARRAYDATA* one[] = {&shorts};
    const std::vector<uint8_t> good = WriteArrayBlock(one);
    formula::FreeArrayData(shorts);

    // The block's count takes the first 4 bytes, so a record field is found at 4 plus its offset
    // in the image. The stride case writes 7 where the shape {2, 3} needs 3. The last case makes
    // the shape 2000000000 by 3 with 2 bytes each, about 12 GB.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"count beyond the bytes", [](auto& b) { Put32(b, 0, 2); }},
        {"negative count", [](auto& b) { Put32(b, 0, -1); }},
        {"values cut short", [](auto& b) { b.pop_back(); }},
        {"record cut short", [](auto& b) { b.resize(1000); }},
        {"zero extent", [](auto& b) { Put32(b, 4 + 1008, 0); }},
        {"too many dimensions", [](auto& b) { Put32(b, 4 + 1004, 21); }},
        {"unknown type", [](auto& b) { Put32(b, 4 + 1168, 9); }},
        {"strides of another shape", [](auto& b) { Put32(b, 4 + 1088, 7); }},
        {"name longer than 50", [](auto& b) { std::memset(b.data() + 4, 'a', 60); }},
        {"no name", [](auto& b) { b[4] = 0; }},
        {"more than 2 GB", [](auto& b) { Put32(b, 4 + 1008, 2000000000); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = good;
        c.spoil(block);
        // The list starts with one entry, so finding it empty shows that a refusal clears it and
        // does not merely add nothing.
        std::vector<BlockArray> read(1);
        EXPECT_FALSE(ReadArrayBlock(block, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
    }
}

} // namespace
