#pragma once
// Array records for the array runtime's tests: a shape, an element type and
// a layout, with storage that the fixture frees.

#include "formula/ArrayRuntime.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace formula::testing {

enum class Layout { Contiguous, BlockTree };

inline ARRAYDATA MakeArray(std::initializer_list<uint32_t> extents, int32_t type, Layout layout,
                           std::string_view name = "A")
{
    ARRAYDATA array;
    std::memcpy(array.name, name.data(), name.size());
    array.dimensionCount = static_cast<int32_t>(extents.size());
    int d = 0;
    for (uint32_t extent : extents)
        array.extents[d++] = extent;
    array.elementType = type;
    if (layout == Layout::Contiguous) {
        int64_t stride = 1;
        for (d = array.dimensionCount - 1; d >= 0; --d) {
            array.strides[d] = static_cast<int32_t>(stride);
            stride *= array.extents[d];
        }
    }
    return array;
}

// An allocated array that frees its storage at the end of the test.
struct OwnedArray {
    ARRAYDATA record;
    OwnedArray(std::initializer_list<uint32_t> extents, int32_t type, Layout layout, std::string_view name = "A")
        : record(MakeArray(extents, type, layout, name))
    {
        AllocateArrayData(record);
    }
    ~OwnedArray() { FreeArrayData(record); }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;

    // Element at 1-based indices, as the language addresses it.
    double at(std::initializer_list<double> indices) const
    {
        ArrayWalkStart start;
        start.firstExtent = record.extents[0];
        ArrayWalkResult walk;
        double value = -12345.0;
        if (WalkArrayIndices(record, start, std::data(indices), static_cast<int>(indices.size()), walk) ==
            kArrayAccessOk)
            ReadArrayElement(record, walk.position, value);
        return value;
    }
    void set(std::initializer_list<double> indices, double value)
    {
        ArrayWalkStart start;
        start.firstExtent = record.extents[0];
        ArrayWalkResult walk;
        if (WalkArrayIndices(record, start, std::data(indices), static_cast<int>(indices.size()), walk) ==
            kArrayAccessOk)
            WriteArrayElement(record, walk.position, value);
    }
};

} // namespace formula::testing
