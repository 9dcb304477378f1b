// Array storage in both layouts: sizes, allocation, element bytes in
// streams, copying, changing the element type and running an initialiser.
#include "ArrayFixture.h"

#include "formula/ArrayRuntime.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace formula;
using formula::testing::Layout;
using formula::testing::MakeArray;
using formula::testing::OwnedArray;

namespace {

constexpr Layout kLayouts[] = {Layout::Contiguous, Layout::BlockTree};

std::string LayoutName(Layout layout)
{
    return layout == Layout::Contiguous ? "contiguous" : "block tree";
}

// Collects the message boxes shown while it lives.
struct MessageCatcher {
    std::vector<platform::MessageBoxRequest> boxes;
    // Kept so that the destructor can put it back; catchers that end in reverse order of their
    // creation therefore nest correctly.
    platform::MessageBoxHandler previous;
    MessageCatcher()
    {
        // The handler captures this object by address, so the catcher must stay where it was built
        // until its destructor runs. Answering Ok at once keeps a test from waiting for a user.
        previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request);
            return platform::answer::Ok;
        });
    }
    ~MessageCatcher() { platform::setMessageBoxHandler(previous); }
};

// Fills the array with 1, 2, 3, ... in index order.
void FillInIndexOrder(ARRAYDATA& array)
{
    int64_t count = 1;
    for (int d = 0; d < array.dimensionCount; ++d)
        count *= array.extents[d];
    ArrayWalkStart start;
    start.firstExtent = array.extents[0];
    double indices[kMaxArrayDimensions];
    for (int64_t n = 0; n < count; ++n) {
        // Splits n into indices like the digits of a number, the last dimension changing fastest.
        // In a 2 x 3 x 4 array n = 4 gives 4 % 4 + 1 = 1 for the last index, then 1 % 3 + 1 = 2,
        // then 1, so element (1, 2, 1) receives 5.
        int64_t rest = n;
        for (int d = array.dimensionCount - 1; d >= 0; --d) {
            indices[d] = static_cast<double>(rest % array.extents[d] + 1);
            rest /= array.extents[d];
        }
        ArrayWalkResult walk;
        // A failed assertion leaves only this helper and not the test that called it, so the rest
        // of the array would stay unfilled.
        ASSERT_EQ(WalkArrayIndices(array, start, indices, array.dimensionCount, walk), kArrayAccessOk);
        ASSERT_TRUE(WriteArrayElement(array, walk.position, static_cast<double>(n + 1)));
    }
}

std::vector<uint8_t> ElementBytes(const ARRAYDATA& array)
{
    platform::RecordWriter writer;
    WriteArrayElements(array, writer);
    return writer.take();
}

TEST(ArrayStorage, ComputedSizeCountsPointerTablesOnlyForTheBlockTree)
{
    ARRAYDATA tree = MakeArray({2, 3, 4}, ElementDouble, Layout::BlockTree);
    double bytes = 0;
    // The 24 doubles take 192 bytes. The tables have 2 entries at the top and 2 * 3 = 6 below, and
    // these 8 entries count four bytes each, which adds 32.
    EXPECT_EQ(ComputeArraySize(tree, 0, &bytes), 224);
    EXPECT_EQ(bytes, 224.0);
    EXPECT_EQ(tree.elementCount, 24);
    EXPECT_EQ(tree.memorySize, 224);

    ARRAYDATA block = MakeArray({2, 3, 4}, ElementDouble, Layout::Contiguous);
    EXPECT_EQ(ComputeArraySize(block), 192);

    int64_t count = 0;
    // The element type goes in as -1 - type, which is negative even for type 0, and the result
    // holds elements alone, without tables. Starting at dimension 1 leaves 3 * 4 = 12 elements of
    // two bytes.
    EXPECT_EQ(ComputeArrayMemory(-1 - ElementInt16, 1, 3, block.extents, &count), 24);
    EXPECT_EQ(count, 12);
}

TEST(ArrayStorage, SizeOfAHugeShapeSaturatesInsteadOfOverflowing)
{
    ARRAYDATA huge = MakeArray({}, ElementDouble, Layout::BlockTree);
    // The count is set by hand because MakeArray received no extents. Twenty extents near 2^32
    // multiply to about 2^640, far above a 64-bit integer but still within the range of a double.
    huge.dimensionCount = 20;
    for (uint32_t& extent : huge.extents)
        extent = 0xFFFFFFFFu;
    double bytes = 0;
    // The integer result stops at its maximum, while the double still shows how far the shape
    // exceeds the limit. The fields of the record stop at the 32-bit maximum in the same way.
    EXPECT_EQ(ComputeArraySize(huge, 0, &bytes), INT64_MAX);
    EXPECT_GT(bytes, kMaxArrayBytes);
    EXPECT_EQ(huge.memorySize, INT32_MAX);
    EXPECT_EQ(huge.elementCount, INT32_MAX);
    EXPECT_FALSE(ArrayShapeIsValid(huge));
}

TEST(ArrayStorage, ShapeChecksRefuseWhatStorageCannotHold)
{
    struct Case {
        const char* what;
        ARRAYDATA array;
        bool valid;
    };
    ARRAYDATA badStrides = MakeArray({2, 3}, ElementDouble, Layout::Contiguous);
    badStrides.strides[0] = 7;
    ARRAYDATA zeroExtent = MakeArray({2, 0}, ElementDouble, Layout::BlockTree);
    ARRAYDATA badType = MakeArray({2}, 8, Layout::Contiguous);
    ARRAYDATA noDimensions = MakeArray({}, ElementDouble, Layout::Contiguous);
    ARRAYDATA tooMany = MakeArray({2}, ElementDouble, Layout::BlockTree);
    tooMany.dimensionCount = 21;
    // 65536 * 32769 is 2^31 + 65536, so even one-byte elements take this shape just past 2 GB.
    ARRAYDATA tooLarge = MakeArray({65536, 32769}, ElementUInt8, Layout::Contiguous);
    const Case cases[] = {
        {"2 x 3 contiguous", MakeArray({2, 3}, ElementDouble, Layout::Contiguous), true},
        {"strides not in index order", badStrides, false},
        {"zero extent", zeroExtent, false},
        {"unknown type", badType, false},
        {"no dimensions", noDimensions, false},
        {"21 dimensions", tooMany, false},
        {"above 2 GB", tooLarge, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrayShapeIsValid(c.array), c.valid) << c.what;
}

TEST(ArrayStorage, AllocationIsZeroedInEveryTypeAndLayout)
{
    for (Layout layout : kLayouts) {
        for (int32_t type = 0; type < kElementTypeCount; ++type) {
            SCOPED_TRACE(LayoutName(layout) + " type " + std::to_string(type));
            OwnedArray array({2, 3, 4}, type, layout);
            ASSERT_NE(array.record.data, nullptr);
            const std::vector<uint8_t> bytes = ElementBytes(array.record);
            // 24 elements and nothing else: pointer tables do not reach the stream, so the size is
            // the same for both layouts.
            EXPECT_EQ(bytes.size(), 24 * GetElementSize(type));
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(bytes.size()));
        }
    }
}

TEST(ArrayStorage, FailedAllocationIsReportedOnceAndLeavesNoStorage)
{
    // The messages are registered before the allocation that fails, because the text of its box is
    // compared below.
    registerArrayMessages();
    MessageCatcher catcher;
    // 2^32 elements of eight bytes make 32 GB, which is refused whatever memory the machine has.
    ARRAYDATA array = MakeArray({65536, 65536}, ElementDouble, Layout::BlockTree, "Big");
    EXPECT_EQ(AllocateArrayData(array), nullptr);
    EXPECT_EQ(array.data, nullptr);
    // One box for the whole array, although a block tree of this shape would need many blocks.
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text,
              "Array \"Big\" can not be allocated due to insufficient memory, or due to data fragmentation.");
    // The mask leaves the icon bits only, so the test does not depend on the buttons in the same
    // value.
    EXPECT_EQ(catcher.boxes[0].type & platform::mb::IconMask, platform::mb::IconExclamation);
    FreeArrayData(array); // no storage: nothing to do
}

TEST(ArrayStorage, ElementBytesRoundTripInIndexOrderAcrossLayouts)
{
    // One type for each of the sizes 8, 2 and 1. The largest value, 24, fits them all, so no
    // conversion hides a wrong order.
    for (int32_t type : {ElementDouble, ElementInt16, ElementUInt8}) {
        OwnedArray block({2, 3, 4}, type, Layout::Contiguous);
        OwnedArray tree({2, 3, 4}, type, Layout::BlockTree);
        FillInIndexOrder(block.record);
        FillInIndexOrder(tree.record);
        const std::vector<uint8_t> bytes = ElementBytes(block.record);
        // Equal bytes mean that a stream does not reveal the layout it came from, and an array
        // written in one layout can be read into the other.
        EXPECT_EQ(bytes, ElementBytes(tree.record)) << type;

        OwnedArray back({2, 3, 4}, type, Layout::BlockTree);
        platform::RecordReader reader(bytes);
        EXPECT_TRUE(ReadArrayElements(back.record, reader));
        EXPECT_EQ(reader.remaining(), 0u);
        EXPECT_EQ(back.at({2, 3, 4}), 24.0);
        // Element (1, 2, 1) follows the four elements of (1, 1), so it is the fifth in index
        // order.
        EXPECT_EQ(back.at({1, 2, 1}), 5.0);
    }
}

TEST(ArrayStorage, ReadingWithoutStorageSkipsTheSameBytesAWriterProduces)
{
    OwnedArray written({3, 5}, ElementFloat, Layout::BlockTree);
    FillInIndexOrder(written.record);
    std::vector<uint8_t> stream = ElementBytes(written.record);
    stream.push_back(0x5A); // the next record's first byte

    ARRAYDATA unallocated = MakeArray({3, 5}, ElementFloat, Layout::BlockTree);
    platform::RecordReader reader(stream);
    // Success although nothing is stored: the 15 floats, 60 bytes, still have to be passed over so
    // that the next record is read from its own first byte.
    EXPECT_TRUE(ReadArrayElements(unallocated, reader));
    uint8_t next = 0;
    EXPECT_TRUE(reader.readUInt8(next));
    EXPECT_EQ(next, 0x5A);

    platform::RecordWriter nothing;
    WriteArrayElements(unallocated, nothing);
    // An array without storage adds nothing to the stream, not even zeros.
    EXPECT_EQ(nothing.size(), 0u);
}

TEST(ArrayStorage, ShortStreamFailsTheReader)
{
    OwnedArray array({4}, ElementDouble, Layout::Contiguous);
    // Four doubles need 32 bytes, so the stream ends one byte short.
    const std::vector<uint8_t> bytes(31, 0);
    platform::RecordReader reader(bytes);
    EXPECT_FALSE(ReadArrayElements(array.record, reader));

    ARRAYDATA unallocated = MakeArray({4}, ElementDouble, Layout::Contiguous);
    platform::RecordReader again(bytes);
    // Skipping has to notice the short stream just as storing does.
    EXPECT_FALSE(ReadArrayElements(unallocated, again));
}

TEST(ArrayStorage, CopyConvertsTypesAndLayouts)
{
    OwnedArray source({2, 3}, ElementDouble, Layout::Contiguous);
    FillInIndexOrder(source.record);
    // Replaces the last value, 6, by one that shows the conversion: the 8-bit target must hold -1,
    // truncated toward zero, and not -2.
    source.set({2, 3}, -1.7);
    for (Layout layout : kLayouts) {
        OwnedArray target({2, 3}, ElementInt8, layout);
        ASSERT_TRUE(CopyArrayElements(target.record, source.record)) << LayoutName(layout);
        EXPECT_EQ(target.at({1, 1}), 1.0);
        EXPECT_EQ(target.at({2, 1}), 4.0);
        EXPECT_EQ(target.at({2, 3}), -1.0);

        OwnedArray again({2, 3}, ElementDouble, Layout::BlockTree);
        ASSERT_TRUE(CopyArrayElements(again.record, source.record));
        // With equal types the copy must match bit for bit even though the layouts differ.
        EXPECT_EQ(ElementBytes(again.record), ElementBytes(source.record));
    }
    // This shape also has six elements, so the refusal rests on the extents and not on the count.
    OwnedArray otherShape({3, 2}, ElementDouble, Layout::Contiguous);
    EXPECT_FALSE(CopyArrayElements(otherShape.record, source.record));
}

TEST(ArrayStorage, ChangingTheTypeConvertsEveryElement)
{
    for (Layout layout : kLayouts) {
        SCOPED_TRACE(LayoutName(layout));
        OwnedArray array({2, 3}, ElementDouble, layout);
        FillInIndexOrder(array.record);
        array.set({1, 1}, 0.1);
        // The caller writes the new type into the record first and then passes the old one, which
        // tells the function how to read the bytes. Between these two steps the record does not
        // describe its storage, so no element may be accessed.
        array.record.elementType = ElementFloat;
        ASSERT_TRUE(ChangeArrayElementType(array.record, ElementDouble));
        EXPECT_EQ(array.at({1, 1}), static_cast<double>(0.1f));
        EXPECT_EQ(array.at({2, 3}), 6.0);

        // Between two 4-byte types the storage stays where it is.
        const void* before = array.record.data;
        array.record.elementType = ElementInt32;
        ASSERT_TRUE(ChangeArrayElementType(array.record, ElementFloat));
        // Checked for the contiguous layout only; for a block tree this test demands nothing about
        // where the storage lies.
        if (layout == Layout::Contiguous) {
            EXPECT_EQ(array.record.data, before);
        }
        // The float 0.1 truncates to 0 as an integer.
        EXPECT_EQ(array.at({1, 1}), 0.0);
        EXPECT_EQ(array.at({1, 2}), 2.0);

        array.record.elementType = ElementUInt8;
        // The last argument turns the conversion off. The storage takes the new type's size, six
        // one-byte elements, and the 2 that stood at (1, 2) is replaced by zero.
        ASSERT_TRUE(ChangeArrayElementType(array.record, ElementInt32, nullptr, false));
        EXPECT_EQ(array.at({1, 2}), 0.0);
        EXPECT_EQ(ElementBytes(array.record).size(), 6u);
    }
}

// Under a lowered block limit storage cannot be had: a new array stays
// without storage, and a type change that needs a new block keeps
// contiguous values as they were (a block tree, part converted, goes).
TEST(ArrayStorage, MemoryThatCannotBeHadIsReportedOnceAndLosesNoContiguousValues)
{
    registerArrayMessages();
    for (Layout layout : kLayouts) {
        SCOPED_TRACE(LayoutName(layout));
        OwnedArray array({2, 3}, ElementInt16, layout);
        FillInIndexOrder(array.record);
        MessageCatcher catcher;
        // Lowered after the first array has its storage. The new doubles need 48 bytes in one
        // block or 24 for each row, so neither layout fits within 8.
        const uint64_t previous = SetArrayBlockLimit(8);
        ARRAYDATA fresh = MakeArray({2, 3}, ElementDouble, layout, "Fresh");
        EXPECT_EQ(AllocateArrayData(fresh), nullptr);
        array.record.elementType = ElementDouble;
        const bool converted = ChangeArrayElementType(array.record, ElementInt16);
        // Restored before the first check, because a failed assertion would leave the test early
        // and the low limit would stay in force for later allocations.
        SetArrayBlockLimit(previous);

        EXPECT_FALSE(converted);
        ASSERT_EQ(catcher.boxes.size(), 2u) << "one message for each refused array";
        if (layout == Layout::Contiguous) {
            // The record returns to its old type, which the kept bytes need in order to be read
            // correctly.
            EXPECT_EQ(array.record.elementType, ElementInt16);
            EXPECT_EQ(array.at({2, 3}), 6.0);
        } else {
            EXPECT_EQ(array.record.data, nullptr);
        }
    }
}

TEST(ArrayStorage, InitializerRunsForEveryElementWithOneBasedIndices)
{
    for (Layout layout : kLayouts) {
        OwnedArray array({2, 3}, ElementInt32, layout);
        double i1 = 0, i2 = 0, iPoint = 0;
        // The initialiser reports the current indices by writing through these pointers, one for
        // each dimension, and the expression reads the variables behind them. They must outlive
        // the run.
        double* slots[] = {&i1, &i2};
        ArrayInitializer initializer;
        initializer.indexSlots = slots;
        initializer.iPoint = &iPoint;
        initializer.evaluate = [&](bool topLevel) {
            // False marks a run for a single element; the run that serves all elements at once
            // passes true.
            EXPECT_FALSE(topLevel);
            return 10 * i1 + i2;
        };
        RunArrayInitializer(array.record, initializer);
        // The running number of the element ends at the count, 2 * 3.
        EXPECT_EQ(iPoint, 6.0);
        const std::vector<uint8_t> bytes = ElementBytes(array.record);
        std::vector<int32_t> values(6);
        // Copied into integers because the stream is a plain byte vector. Its index order lets one
        // comparison check every element.
        std::memcpy(values.data(), bytes.data(), bytes.size());
        EXPECT_EQ(values, (std::vector<int32_t>{11, 12, 13, 21, 22, 23})) << LayoutName(layout);
    }
}

TEST(ArrayStorage, InitializerWithTheSameValueForAllRunsOnce)
{
    for (Layout layout : kLayouts) {
        OwnedArray array({2, 3}, ElementDouble, layout);
        double i1 = 0, i2 = 0;
        double* slots[] = {&i1, &i2};
        int runs = 0;
        ArrayInitializer initializer;
        initializer.indexSlots = slots;
        // 1 asks for a single evaluation whose value goes to all elements. The run changes it to
        // 2, which records that the evaluation has taken place.
        initializer.evaluateOnce = 1;
        initializer.evaluate = [&](bool topLevel) {
            EXPECT_TRUE(topLevel);
            ++runs;
            return 10 * i1 + i2 + 0.5;
        };
        RunArrayInitializer(array.record, initializer);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(initializer.evaluateOnce, 2);
        // Both indices are 1 during the single run, so the value is 10 + 1 + 0.5. The last element
        // gets the same 11.5, and not 23.5 from its own indices.
        EXPECT_EQ(array.at({1, 1}), 11.5);
        EXPECT_EQ(array.at({2, 3}), 11.5) << LayoutName(layout);
    }
}

} // namespace
