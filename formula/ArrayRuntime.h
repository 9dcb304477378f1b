#pragma once
// The array runtime: storage of formula arrays in their two layouts
// (contiguous with strides, or a tree of pointer tables), its size,
// allocation and release, the raw element bytes of the project file and the
// clipboard, copying between arrays of one shape, changing the element type,
// and running an initialiser over all elements. Element access by index and
// the handles of compiled code: formula/ArrayHandle.h.

#include "formula/ArrayData.h"
#include "formula/ArrayElementTypes.h"
#include "formula/ArrayHandle.h"

#include <cstdint>
#include <functional>
#include <span>

#include "platform/RecordIO.h"
#include "platform/StringTable.h"

namespace formula {

// "Array "%s" can not be allocated due to insufficient memory, or due to
// data fragmentation."
inline constexpr uint32_t kMsgArrayAllocationFailed = 2811;
std::span<const platform::StringEntry> arrayMessageTexts();
void registerArrayMessages(); // idempotent
// Shows message 2811 for `array` (warning icon, owned by `owner`).
void ReportArrayAllocationFailure(const ARRAYDATA& array, void* owner);

// Largest storage of one array the dialogs accept: 2 GB.
inline constexpr double kMaxArrayBytes = 2147483648.0;
// The width of one pointer-table entry in the sizes shown and stored (the
// program's stored sizes count 4 bytes; the tables in memory hold native
// pointers).
inline constexpr int kStoredPointerSize = 4;

// Size of an array of `type` over extents[firstDimension .. n − 1]: element
// count and bytes (elements plus, for the block tree, the pointer tables). A
// negative type −1 − t means type t in contiguous storage; t ≥ 0 is a block
// tree. Returns the bytes rounded to the nearest integer.
int64_t ComputeArrayMemory(int32_t type, int firstDimension, int n, const uint32_t* extents,
                           int64_t* elementCountOut = nullptr, double* bytesOut = nullptr);

// Stores the element count and memory size into the record (saturated to
// 32 bits) and returns the size; the size as a double goes to bytesOut for
// the caller's 2 GB check.
int64_t ComputeArraySize(ARRAYDATA& array, int firstDimension = 0, double* bytesOut = nullptr);

// A record from a file or the clipboard describes a shape the runtime can
// hold: 1 to 20 dimensions, no zero extent, a known element type, at most
// 2 GB of elements.
bool ArrayShapeIsValid(const ARRAYDATA& array);

// Number of element bytes the stream of an array of this shape holds.
int64_t ArrayElementBytes(const ARRAYDATA& array);

// The largest block of element storage or pointer table asked of the
// system: 4 GB - 1 bytes, as the stored sizes are 32-bit. A larger block is
// refused as memory that cannot be had.
inline constexpr uint64_t kArrayBlockLimit = 0xFFFFFFFFu;
// Lowers (or restores, up to kArrayBlockLimit) that limit for every thread
// and returns the previous one: tests run arrays out of memory with it.
uint64_t SetArrayBlockLimit(uint64_t bytes);

// Block-tree primitives (depth counts from 0; leaves are zeroed).
void* AllocateArrayBlocks(int32_t type, int depth, int n, const uint32_t* extents);
void FreeArrayBlocks(void* block, int depth, int n, const uint32_t* extents);

// Allocates zeroed storage for the record's layout and stores it in the
// record. On failure (also for a shape ArrayShapeIsValid refuses) shows
// message 2811 with the array's name and a warning icon, owned by `owner`,
// and leaves the storage null. Storage already present is freed first.
void* AllocateArrayData(ARRAYDATA& array, void* owner = nullptr);
// Frees the storage and clears the pointer; no storage is fine.
void FreeArrayData(ARRAYDATA& array);

// The raw element bytes, leaves in index order, little-endian. Reading into
// an array without storage skips the same number of bytes, so the stream
// stays in step; writing one writes nothing. Reading returns reader.ok().
bool ReadArrayElements(ARRAYDATA& array, platform::RecordReader& reader);
void WriteArrayElements(const ARRAYDATA& array, platform::RecordWriter& writer);

// Copies every element of `source` into `destination`, converting element
// type and layout. False (nothing copied) when the two differ in shape or one
// has no storage.
bool CopyArrayElements(ARRAYDATA& destination, const ARRAYDATA& source);

// The record already carries the new element type; converts the storage
// from `previousType`. With keepValues each element is converted, else the
// new elements are zero. When memory runs out it reports message 2811 and
// returns false: contiguous storage is kept as it was, with the record back
// at `previousType`; a block tree, part converted, is freed (storage null).
bool ChangeArrayElementType(ARRAYDATA& array, int32_t previousType, void* owner = nullptr, bool keepValues = true);

// How RunArrayInitializer evaluates the initialiser: the code computes the
// value of the element whose 1-based indices the index slots hold.
struct ArrayInitializer {
    // The value slot of the index variable of each dimension (null entries
    // and a short list are allowed: those indices are not published).
    std::span<double* const> indexSlots;
    // The system variable iPoint, raised by one per evaluated element (may be null).
    double* iPoint = nullptr;
    // 0: evaluate for every element; 1: evaluate once, for the first element,
    // and store that value everywhere (becomes 2 after the evaluation).
    int32_t evaluateOnce = 0;
    // Runs the code; `topLevel` is true for the single evaluation of
    // evaluateOnce (no frame, no nesting state).
    std::function<double(bool topLevel)> evaluate;
};

// Evaluates the initialiser for every element of the allocated array, in
// index order, and stores the results converted to the element type.
void RunArrayInitializer(ARRAYDATA& array, ArrayInitializer& initializer);

} // namespace formula
