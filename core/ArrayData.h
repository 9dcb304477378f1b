#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/RecordIO.h"

// One array of the formula language: a user array or one of the 18 built-in
// arrays. In memory it holds the address of its element storage; its stored
// form (project file, clipboard) is the 1544-byte image that
// WriteArrayDataImage and ReadArrayDataImage produce and read field by field.
struct ARRAYDATA {
    static constexpr size_t kMaxDimensions = 20;
    static constexpr size_t kImageSize = 1544;

    char name[1001] = {};
    int32_t dimensionCount = 0;
    uint32_t extents[kMaxDimensions] = {};
    // A first stride of 0 means block-tree storage; otherwise contiguous
    // storage with these strides in elements.
    int32_t strides[kMaxDimensions] = {};
    int32_t elementType = 0;
    void* data = nullptr; // element storage, null while not allocated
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
};

// Appends the 1544-byte image. The storage address does not travel: its word
// is 1 when the array is allocated, else 0.
void WriteArrayDataImage(const ARRAYDATA& array, platform::RecordWriter& writer);
// Reads a 1544-byte image into `array` (storage null, every text
// NUL-terminated inside its field). `hadStorage` tells whether the writer's
// array was allocated, that is whether its element bytes follow. Returns false
// when the image is short.
bool ReadArrayDataImage(platform::RecordReader& reader, ARRAYDATA& array, bool& hadStorage);

// Element sizes in bytes by element type code: 8, 4, 4, 4, 2, 2, 1, 1 for the
// codes 0 to 7 and 0 for 8 to 99.
constexpr size_t kElementSizeTableSize = 100;
std::array<int32_t, kElementSizeTableSize> ElementSizeTable();

// The template of a new user array: "Array", one dimension of 100 doubles.
ARRAYDATA ArrayTemplate();

// The 18 built-in array records as they are before any data exist: copies of
// the template with their name, dimension count and built-in number, no
// extents, strides or storage.
std::vector<ARRAYDATA> BuiltInArrays();
