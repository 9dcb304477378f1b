// Element types: sizes, stores through each type and the conversion of values
// outside an integer type's range.
#include "formula/ArrayElementTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace formula;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ArrayElementTypes, SizesByTypeCode)
{
    // Indexed by type code. The two zeros are codes 8 and 9, the first ones past the valid types,
    // so the loop also checks the upper edge of the table.
    const size_t expected[] = {8, 4, 4, 4, 2, 2, 1, 1, 0, 0};
    for (int32_t type = 0; type < 10; ++type)
        EXPECT_EQ(GetElementSize(type), expected[type]) << type;
    EXPECT_EQ(GetElementSize(-1), 0u);
    EXPECT_EQ(GetElementSize(99), 0u);
}

// What a store of `stored` reads back as, through each element type.
TEST(ArrayElementTypes, StoreTruncatesTowardZeroAndKeepsTheLowBits)
{
    struct Case {
        int32_t type;
        double stored;
        double readBack;
    };
    // The narrow integer rows follow from keeping the low bits after truncation: 70000 is 65536 +
    // 4464, so 16 bits keep 4464; 200 needs the top bit of a signed byte and reads as 200 - 256 =
    // -56; 300 - 256 leaves 44.
    const Case cases[] = {
        {ElementDouble, 0.1, 0.1},
        {ElementFloat, 0.1, static_cast<double>(0.1f)},
        {ElementFloat, 1e300, kInf},
        {ElementFloat, -1e300, -kInf},
        {ElementInt32, 3.9, 3},
        {ElementInt32, -3.9, -3},
        {ElementInt32, 2147483647.9, 2147483647},
        {ElementInt32, 2147483648.0, -2147483648.0}, // outside: integer indefinite
        {ElementInt32, -2147483649.0, -2147483648.0},
        {ElementInt32, kNaN, -2147483648.0},
        {ElementUInt32, 3000000000.0, 3000000000.0},
        {ElementUInt32, -1.0, 4294967295.0},
        {ElementUInt32, 4294967296.0 + 5, 5}, // 64-bit truncation, low 32 bits
        {ElementUInt32, 1e30, 0},             // beyond 64 bits: indefinite -2^63
        {ElementUInt32, kNaN, 0},
        {ElementInt16, 3.9, 3},
        {ElementInt16, -3.9, -3},
        {ElementInt16, 70000, 4464},
        {ElementInt16, 1e10, 0}, // indefinite -2^31 has low bits 0
        {ElementUInt16, -1, 65535},
        {ElementUInt16, 70000, 4464},
        {ElementInt8, 200, -56},
        {ElementInt8, -128.7, -128},
        {ElementUInt8, -1, 255},
        {ElementUInt8, 300, 44},
        {ElementUInt8, kInf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " value " << c.stored);
        // Eight bytes hold the widest type, and the array starts zeroed in each case, so no bytes
        // of an earlier store can be read back.
        alignas(8) unsigned char element[8] = {};
        StoreTypedElement(element, c.type, c.stored);
        EXPECT_EQ(GetTypedValue(element, c.type), c.readBack);
    }
}

TEST(ArrayElementTypes, StoreWritesOnlyTheElementsOwnBytes)
{
    for (int32_t type = 0; type < kElementTypeCount; ++type) {
        // One guard byte in front, up to eight for the element and one behind it. The element
        // starts at offset 1, so the store also has to work at an odd address.
        unsigned char bytes[10];
        std::memset(bytes, 0xAB, sizeof bytes);
        SetTypedValue(-1.0, bytes + 1, type);
        const size_t size = GetElementSize(type);
        EXPECT_EQ(bytes[0], 0xAB) << type;
        // The first byte past the element: bytes[9] for a double, bytes[2] for a one-byte type.
        EXPECT_EQ(bytes[1 + size], 0xAB) << type;
    }
}

TEST(ArrayElementTypes, UnknownTypeStoresNothingAndReadsNaN)
{
    unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SetTypedValue(42.0, bytes, 8);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_TRUE(std::isnan(GetTypedValue(bytes, 8)));
    // Without an element size there is no address to step to, so the answer is null and not the
    // start of the block.
    EXPECT_EQ(ElementAddress(bytes, 8, 1), nullptr);
}

TEST(ArrayElementTypes, ElementAddressStepsByTheElementSize)
{
    unsigned char block[64] = {};
    // The index counts from zero here: index 3 lies 24 bytes in for doubles and 6 for 16-bit
    // integers, well inside the block.
    for (int32_t type = 0; type < kElementTypeCount; ++type)
        EXPECT_EQ(ElementAddress(block, type, 3), block + 3 * GetElementSize(type)) << type;
}

} // namespace
