// Element-wise work over whole formula arrays: copying between arrays of
// one shape, changing the element type, and running an initialiser.
#include "formula/ArrayLeaves.h"
#include "formula/ArrayRuntime.h"

#include <cstdlib>
#include <cstring>

namespace formula {

namespace {

bool SameShape(const ARRAYDATA& a, const ARRAYDATA& b)
{
    if (a.dimensionCount != b.dimensionCount)
        return false;
    for (int d = 0; d < a.dimensionCount; ++d)
        if (a.extents[d] != b.extents[d])
            return false;
    return true;
}

// Moves `count` elements from `source` (of sourceType) to `target` (of
// targetType): bytes as they are for equal types, else one conversion each.
void ConvertElements(void* target, int32_t targetType, const void* source, int32_t sourceType, int64_t count)
{
    const size_t targetSize = GetElementSize(targetType);
    if (targetType == sourceType) {
        std::memmove(target, source, static_cast<size_t>(count) * targetSize);
        return;
    }
    const size_t sourceSize = GetElementSize(sourceType);
    auto* out = static_cast<unsigned char*>(target);
    const auto* in = static_cast<const unsigned char*>(source);
    for (int64_t i = 0; i < count; ++i)
        SetTypedValue(GetTypedValue(in + i * sourceSize, sourceType), out + i * targetSize, targetType);
}

// Converts one leaf of `count` elements; returns the leaf that holds the new
// type (the same one when the sizes agree, else a new one, the old one
// freed), or null, the old leaf untouched, when a new one could not be had.
void* ConvertLeaf(void* leaf, int64_t count, int32_t previousType, int32_t newType, bool keepValues)
{
    const size_t newSize = GetElementSize(newType);
    if (newSize == GetElementSize(previousType)) {
        if (keepValues)
            ConvertElements(leaf, newType, leaf, previousType, count);
        else
            std::memset(leaf, 0, static_cast<size_t>(count) * newSize);
        return leaf;
    }
    void* converted = detail::AllocateZeroed(static_cast<uint64_t>(count), newSize);
    if (!converted)
        return nullptr;
    if (keepValues)
        ConvertElements(converted, newType, leaf, previousType, count);
    std::free(leaf);
    return converted;
}

// Converts the sub-tree at `depth` in place; false when memory ran out (the
// tree then holds leaves of both types).
bool ConvertArrayBlocks(void*& block, int depth, const ARRAYDATA& array, int32_t previousType, bool keepValues)
{
    if (!block)
        return true;
    if (depth == array.dimensionCount - 1) {
        void* converted = ConvertLeaf(block, array.extents[depth], previousType, array.elementType, keepValues);
        if (converted)
            block = converted;
        return converted != nullptr;
    }
    auto* table = static_cast<void**>(block);
    for (uint32_t i = 0; i < array.extents[depth]; ++i)
        if (!ConvertArrayBlocks(table[i], depth + 1, array, previousType, keepValues))
            return false;
    return true;
}

// The position of the leaf with the leading indices `path` in `array`.
int64_t LeafPosition(const ARRAYDATA& array, const uint32_t* path)
{
    int64_t position = 0;
    for (int d = 0; d < array.dimensionCount - 1; ++d)
        position += int64_t{path[d]} * ArrayDimensionStep(array, d);
    return position;
}

} // namespace

bool CopyArrayElements(ARRAYDATA& destination, const ARRAYDATA& source)
{
    if (!destination.data || !source.data || !SameShape(destination, source) || !ArrayShapeIsValid(destination) ||
        !ArrayShapeIsValid(source))
        return false;
    uint32_t path[kMaxArrayDimensions] = {};
    detail::WalkArrayLeaves(
        destination, false, [&](int depth, uint32_t i) { path[depth] = i; },
        [&](void* leaf, int64_t count) {
            if (const void* from = ResolveArrayPosition(source, LeafPosition(source, path)))
                ConvertElements(leaf, destination.elementType, from, source.elementType, count);
        });
    return true;
}

bool ChangeArrayElementType(ARRAYDATA& array, int32_t previousType, void* owner, bool keepValues)
{
    if (previousType == array.elementType || !array.data)
        return true;
    if (!IsValidElementType(previousType) || !ArrayShapeIsValid(array)) {
        // Storage of an unknown type cannot be converted: start afresh.
        return AllocateArrayData(array, owner) != nullptr;
    }
    bool converted = true;
    if (array.isBlockTree()) {
        converted = ConvertArrayBlocks(array.data, 0, array, previousType, keepValues);
        if (!converted)
            FreeArrayData(array);
    } else if (void* leaf = ConvertLeaf(array.data, detail::ElementCountOf(array), previousType, array.elementType,
                                        keepValues)) {
        array.data = leaf;
    } else {
        // The values stay as they were, of the type they were stored as.
        array.elementType = previousType;
        converted = false;
    }
    if (!converted)
        ReportArrayAllocationFailure(array, owner);
    return converted;
}

void RunArrayInitializer(ARRAYDATA& array, ArrayInitializer& initializer)
{
    if (!array.data || !ArrayShapeIsValid(array) || !initializer.evaluate)
        return;
    const int last = array.dimensionCount - 1;
    const int32_t type = array.elementType;
    const size_t size = GetElementSize(type);
    auto publishIndex = [&](int depth, double oneBased) {
        if (depth < static_cast<int>(initializer.indexSlots.size()) && initializer.indexSlots[depth])
            *initializer.indexSlots[depth] = oneBased;
    };
    unsigned char onceValue[8] = {};
    detail::WalkArrayLeaves(
        array, false, [&](int depth, uint32_t i) { publishIndex(depth, i + 1.0); },
        [&](void* leaf, int64_t count) {
            auto* element = static_cast<unsigned char*>(leaf);
            if (initializer.evaluateOnce == 1) {
                publishIndex(last, 1.0);
                SetTypedValue(initializer.evaluate(true), onceValue, type);
                initializer.evaluateOnce = 2;
            }
            for (int64_t i = 0; i < count; ++i, element += size) {
                publishIndex(last, static_cast<double>(i + 1));
                if (initializer.evaluateOnce == 2) {
                    std::memcpy(element, onceValue, size);
                    continue;
                }
                SetTypedValue(initializer.evaluate(false), element, type);
                if (initializer.iPoint)
                    *initializer.iPoint += 1.0;
            }
        });
}

} // namespace formula
