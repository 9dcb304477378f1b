// Storage of formula arrays: sizes, allocation and release in both layouts,
// and the raw element bytes of the project file and the clipboard.
#include "formula/ArrayLeaves.h"
#include "formula/ArrayRuntime.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/MessageBox.h"
#include "platform/TextFormat.h"

namespace formula {

static_assert(std::endian::native == std::endian::little,
              "element bytes are stored in the machine's order, which the files define as little-endian");

namespace {

constexpr platform::StringEntry kTexts[] = {
    {kMsgArrayAllocationFailed,
     "Array \"%s\" can not be allocated due to insufficient memory, or due to data fragmentation."},
};

// Shared by all threads. Relaxed loads suffice because the limit stands alone and no other data is
// published through it.
std::atomic<uint64_t> g_blockLimit{kArrayBlockLimit};

// The negated comparison also sends NaN to the maximum. The bound lies a little below 2^63, so the
// cast stays within range for the non-negative sizes computed here.
int64_t SaturatedInt64(double value)
{
    return !(value < 9.2e18) ? INT64_MAX : static_cast<int64_t>(value);
}

int32_t SaturatedInt32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

} // namespace

// Returns the previous limit so that the caller can put it back. Values above kArrayBlockLimit are
// cut to it.
uint64_t SetArrayBlockLimit(uint64_t bytes)
{
    return g_blockLimit.exchange(std::min(bytes, kArrayBlockLimit));
}

namespace detail {

void* AllocateZeroed(uint64_t count, size_t size)
{
    // Divides the limit instead of multiplying count by size, which could wrap. For 8-byte
    // elements the full limit allows 4294967295 / 8 = 536870911 of them. An empty request also
    // gives null, so callers see it as a failure.
    if (count == 0 || size == 0 || count > g_blockLimit.load(std::memory_order_relaxed) / size)
        return nullptr;
    return std::calloc(static_cast<size_t>(count), size);
}

} // namespace detail

void ReportArrayAllocationFailure(const ARRAYDATA& array, void* owner)
{
    // The text must be in the string table before loadString asks for it, and allocation can fail
    // before anything else has registered it.
    registerArrayMessages();
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = platform::formatText(platform::loadString(kMsgArrayAllocationFailed), {array.name});
    request.type = platform::mb::Ok | platform::mb::IconExclamation;
    platform::showProgramMessageBox(std::move(request));
}

std::span<const platform::StringEntry> arrayMessageTexts()
{
    return kTexts;
}

void registerArrayMessages()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kTexts); });
}

int64_t ComputeArrayMemory(int32_t type, int firstDimension, int n, const uint32_t* extents, int64_t* elementCountOut,
                           double* bytesOut)
{
    const bool contiguous = type < 0;
    const int32_t elementType = contiguous ? -1 - type : type;
    // Doubles keep huge extents from wrapping around; the results are saturated only when
    // converted to integers.
    double product = 1.0;
    double tableEntries = 0.0;
    for (int k = firstDimension; k < n; ++k) {
        product *= extents[k];
        // After dimension k the product is the number of pointers stored at that depth. Extents 2
        // × 3 × 4 give 2 + 6 = 8 entries and 24 elements, so 8-byte elements take 24 × 8 + 8 × 4 =
        // 224 bytes as a block tree.
        if (k < n - 1)
            tableEntries += product;
    }
    double bytes = static_cast<double>(GetElementSize(elementType)) * product;
    if (!contiguous)
        bytes += kStoredPointerSize * tableEntries;
    if (elementCountOut)
        *elementCountOut = SaturatedInt64(product);
    if (bytesOut)
        *bytesOut = bytes;
    return SaturatedInt64(bytes + 0.5);
}

int64_t ComputeArraySize(ARRAYDATA& array, int firstDimension, double* bytesOut)
{
    // Encodes the layout in the sign as ComputeArrayMemory expects: contiguous type 0 becomes −1,
    // type 1 becomes −2.
    const int32_t type = array.isBlockTree() ? array.elementType : -1 - array.elementType;
    const int n = std::clamp(array.dimensionCount, 0, kMaxArrayDimensions);
    int64_t count = 0;
    const int64_t bytes = ComputeArrayMemory(type, firstDimension, n, array.extents, &count, bytesOut);
    // Only the record's fields are cut to 32 bits; the return value and bytesOut keep the larger
    // size for limit checks.
    array.elementCount = SaturatedInt32(count);
    array.memorySize = SaturatedInt32(bytes);
    return bytes;
}

bool ArrayShapeIsValid(const ARRAYDATA& array)
{
    const int n = array.dimensionCount;
    // The dimension count has to pass first, because the loops below use it to index the extents.
    if (n < 1 || n > kMaxArrayDimensions || !IsValidElementType(array.elementType))
        return false;
    for (int d = 0; d < n; ++d)
        if (array.extents[d] == 0)
            return false;
    double elementBytes = static_cast<double>(GetElementSize(array.elementType));
    for (int d = 0; d < n; ++d)
        elementBytes *= array.extents[d];
    if (elementBytes > kMaxArrayBytes)
        return false;
    if (array.isBlockTree())
        return true;
    // Contiguous storage is addressed through the strides: they must be the
    // ones of index order with the last index running fastest.
    int64_t stride = 1;
    // Extents 2 × 3 × 4 require strides 12, 4 and 1. The size check above has already bounded this
    // product.
    for (int d = n - 1; d >= 0; --d) {
        if (array.strides[d] != stride)
            return false;
        stride *= array.extents[d];
    }
    return true;
}

int64_t ArrayElementBytes(const ARRAYDATA& array)
{
    const int n = std::clamp(array.dimensionCount, 0, kMaxArrayDimensions);
    if (n == 0 || !IsValidElementType(array.elementType))
        return 0;
    // Passes the contiguous encoding for either layout, so pointer tables are not counted: the
    // stream holds elements only.
    return ComputeArrayMemory(-1 - array.elementType, 0, n, array.extents);
}

// Builds the subtree that starts at `depth`, which must be below n. Extents 2 × 3 × 4 make one
// table of 2 pointers, two tables of 3 and six leaves of 4 elements.
void* AllocateArrayBlocks(int32_t type, int depth, int n, const uint32_t* extents)
{
    const uint32_t extent = extents[depth];
    if (depth == n - 1)
        return detail::AllocateZeroed(extent, GetElementSize(type));
    auto* table = static_cast<void**>(detail::AllocateZeroed(extent, sizeof(void*)));
    if (!table)
        return nullptr;
    for (uint32_t i = 0; i < extent; ++i) {
        table[i] = AllocateArrayBlocks(type, depth + 1, n, extents);
        if (!table[i]) {
            // The table came zeroed, so entries not yet reached are null and are passed over while
            // the finished subtrees are released.
            FreeArrayBlocks(table, depth, n, extents);
            return nullptr;
        }
    }
    return table;
}

// Needs the extents the tree was allocated with, since they are the only record of how long each
// table is. Children go first, because their pointers live in the table freed last.
void FreeArrayBlocks(void* block, int depth, int n, const uint32_t* extents)
{
    if (!block)
        return;
    if (depth < n - 1) {
        auto* table = static_cast<void**>(block);
        for (uint32_t i = 0; i < extents[depth]; ++i)
            FreeArrayBlocks(table[i], depth + 1, n, extents);
    }
    std::free(block);
}

void* AllocateArrayData(ARRAYDATA& array, void* owner)
{
    // Runs while the record still describes the old storage, and leaves the pointer null for a
    // refused shape. Release block-tree storage before changing extents or layout, not after.
    FreeArrayData(array);
    if (ArrayShapeIsValid(array)) {
        array.data = array.isBlockTree()
            ? AllocateArrayBlocks(array.elementType, 0, array.dimensionCount, array.extents)
            : detail::AllocateZeroed(static_cast<uint64_t>(detail::ElementCountOf(array)),
                                     GetElementSize(array.elementType));
    }
    if (!array.data)
        ReportArrayAllocationFailure(array, owner);
    return array.data;
}

void FreeArrayData(ARRAYDATA& array)
{
    if (!array.data)
        return;
    // The two layouts need different release: a tree has one heap block per table and leaf,
    // contiguous storage a single one.
    if (array.isBlockTree())
        FreeArrayBlocks(array.data, 0, std::clamp(array.dimensionCount, 1, kMaxArrayDimensions), array.extents);
    else
        std::free(array.data);
    array.data = nullptr;
}

bool ReadArrayElements(ARRAYDATA& array, platform::RecordReader& reader)
{
    if (!array.data) {
        // Skips the size this shape would occupy, or nothing when the dimension count or element
        // type is unusable.
        reader.skip(static_cast<size_t>(ArrayElementBytes(array)));
        return reader.ok();
    }
    const size_t size = GetElementSize(array.elementType);
    // Contiguous storage arrives as one run, a block tree leaf by leaf. The indices do not matter
    // here, so the enter callback is empty.
    detail::WalkArrayLeaves(
        array, true, [](int, uint32_t) {},
        [&](void* leaf, int64_t count) { reader.readBytes(leaf, static_cast<size_t>(count) * size); });
    return reader.ok();
}

void WriteArrayElements(const ARRAYDATA& array, platform::RecordWriter& writer)
{
    if (!array.data)
        return;
    const size_t size = GetElementSize(array.elementType);
    // Mirrors ReadArrayElements: same leaf order and no lengths or pointers in between, so a
    // complete tree and a contiguous block of one shape take the same number of bytes.
    detail::WalkArrayLeaves(
        array, true, [](int, uint32_t) {},
        [&](const void* leaf, int64_t count) { writer.writeBytes(leaf, static_cast<size_t>(count) * size); });
}

} // namespace formula
