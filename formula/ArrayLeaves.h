#pragma once
// Internal to the array runtime: a walk over the leaves of an array's
// storage in index order. A leaf is a run of consecutive elements of the last
// dimension: a leaf block of a block tree, or a row of contiguous storage
// (or the whole block when the caller does not need the rows).

#include "formula/ArrayData.h"
#include "formula/ArrayElementTypes.h"

#include <cstddef>
#include <cstdint>

namespace formula::detail {

// Elements of a record of valid shape: the product of its extents.
inline int64_t ElementCountOf(const ARRAYDATA& array)
{
    int64_t count = 1;
    for (int d = 0; d < array.dimensionCount; ++d)
        count *= array.extents[d];
    return count;
}

// A zero-filled block of `count` elements of `size` bytes from the C heap;
// null when it cannot be had or passes the block limit (SetArrayBlockLimit).
void* AllocateZeroed(uint64_t count, size_t size);

// enter(depth, i) runs before the walk descends into entry i of a dimension
// above the last; leaf(elements, count) runs for each leaf. Null entries of
// a block tree are skipped. The array must have storage and a valid shape.
template <typename Enter, typename Leaf> class LeafWalk {
public:
    LeafWalk(const ARRAYDATA& array, Enter& enter, Leaf& leaf)
        : m_array(array)
        , m_enter(enter)
        , m_leaf(leaf)
    {
    }

    void run(bool wholeContiguousBlock)
    {
        const ARRAYDATA& a = m_array;
        if (wholeContiguousBlock && !a.isBlockTree()) {
            m_leaf(a.data, ElementCountOf(a));
            return;
        }
        walk(0, a.data, 0);
    }

private:
    void walk(int depth, void* node, int64_t offset)
    {
        const ARRAYDATA& a = m_array;
        const uint32_t extent = a.extents[depth];
        if (depth == a.dimensionCount - 1) {
            m_leaf(a.isBlockTree() ? node : ElementAddress(node, a.elementType, offset), int64_t{extent});
            return;
        }
        for (uint32_t i = 0; i < extent; ++i) {
            m_enter(depth, i);
            if (!a.isBlockTree()) {
                walk(depth + 1, node, offset + int64_t{i} * a.strides[depth]);
                continue;
            }
            if (void* child = static_cast<void**>(node)[i])
                walk(depth + 1, child, 0);
        }
    }

    const ARRAYDATA& m_array;
    Enter& m_enter;
    Leaf& m_leaf;
};

template <typename Enter, typename Leaf>
void WalkArrayLeaves(const ARRAYDATA& array, bool wholeContiguousBlock, Enter enter, Leaf leaf)
{
    LeafWalk<Enter, Leaf>(array, enter, leaf).run(wholeContiguousBlock);
}

} // namespace formula::detail
