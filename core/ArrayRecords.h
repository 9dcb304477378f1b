#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formula/ArrayData.h"
#include "platform/RecordIO.h"

// The in-memory array record is the formula language's (formula/ArrayData.h);
// its stored form is the 1544-byte image written and read here field by
// field.
using formula::ARRAYDATA;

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
