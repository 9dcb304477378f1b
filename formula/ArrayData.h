#pragma once
// ARRAYDATA: one array of the formula language in memory, a user array or one
// of the 18 built-in arrays. Its stored form (project file, clipboard) is a
// 1544-byte image that core/ArrayRecords.h reads and writes field by field; the
// storage address never travels.

#include <cstddef>
#include <cstdint>

namespace formula {

inline constexpr int kMaxArrayDimensions = 20;

struct ARRAYDATA {
    static constexpr size_t kMaxDimensions = kMaxArrayDimensions;
    static constexpr size_t kImageSize = 1544;

    char name[1001] = {};
    int32_t dimensionCount = 0;
    uint32_t extents[kMaxDimensions] = {};
    // A first stride of 0 means block-tree storage (a tree of native pointer
    // tables down to leaf blocks of the last dimension); otherwise contiguous
    // storage with these strides in elements, the last index running fastest.
    int32_t strides[kMaxDimensions] = {};
    int32_t elementType = 0; // ElementType code 0-7
    void* data = nullptr;    // element storage, null while not allocated
    int32_t memorySize = 0;
    int32_t elementCount = 0;
    int32_t builtInNumber = 0; // 0 for a user array, 1 to 18 for a built-in one
    int32_t reserved1[4] = {};
    int32_t reserved2[5] = {};
    char dimensionText[101] = {};
    char initializer[101] = {};
    char indexNames[101] = {};
    int32_t sameValue = 0; // "Use same value for all elements"
    int32_t reserved3[3] = {};

    bool isBlockTree() const { return strides[0] == 0; }
};

} // namespace formula
