#pragma once
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace tables {

// The sizes of the rows or of the columns of a grid. The first `OwnCount`
// items have a size each; every later item has the one shared size. A grid
// with uniform sizes keeps only its fixed items as own ones, a grid with
// individual sizes keeps all of them.
//
// Every answer that would sum over items is found in a tree of per-block
// summaries: logarithmic in the own items, constant for the shared ones.
// Sizes are pixels; 0 hides an item.
class AxisSizes {
public:
    explicit AxisSizes(std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    // Makes room for `ownCount` own sizes, so that a Resize to that many
    // cannot fail. Throws std::bad_alloc and then changes nothing.
    void Reserve(int ownCount);
    // `count` items of which the first `ownCount` keep their sizes (new own
    // items get `newOwnSize`). Throws std::bad_alloc only when more room is
    // needed than was reserved, and then changes nothing.
    void Resize(int count, int ownCount, uint32_t newOwnSize);
    void SetOwn(int index, uint32_t size);
    // Gives items [first, last) of the own ones one size.
    void FillOwn(int first, int last, uint32_t size);
    // Gives every visible item of [first, last) among the own ones `size`.
    void ResizeVisibleOwn(int first, int last, uint32_t size);
    void SetShared(uint32_t size);

    int Count() const { return m_count; }
    int OwnCount() const { return static_cast<int>(m_own.size()); }
    uint32_t Shared() const { return m_shared; }
    uint32_t Size(int index) const { return index < OwnCount() ? m_own[index] : m_shared; }

    // The summed sizes of items [0, index), index in [0, Count()].
    int64_t Start(int index) const;
    int64_t Total() const { return Start(m_count); }
    // The first item whose start is at or past `offset`; Count() when none.
    int FirstStartingAtOrAfter(int64_t offset) const;
    // The item that covers `offset` (hidden items cover nothing); Count()
    // when `offset` lies at or past the end.
    int ItemAt(int64_t offset) const;

    // Visible (non-zero) items: the next after and the last before `index`,
    // -1 when there is none.
    int NextVisible(int index) const;
    int PrevVisible(int index) const;
    // The number of visible items in [0, index).
    int VisibleBefore(int index) const;
    // The n-th (n >= 1) visible item at or after `from`, -1 when none.
    int NthVisibleFrom(int from, int n) const;
    // The first visible item at or after `from` whose size is at most `limit`, -1 when none.
    int FirstVisibleNotLargerFrom(int from, uint32_t limit) const;
    // The last visible item before `before` whose size is at most `limit`, -1 when none.
    int LastVisibleNotLargerBefore(int before, uint32_t limit) const;

    size_t AllocatedBytes() const;

private:
    struct Summary {
        int64_t sum = 0;
        int32_t visible = 0;
        uint32_t minVisible = UINT32_MAX;
    };
    static constexpr int kBlockShift = 6;
    static constexpr int kBlock = 1 << kBlockShift;

    int BlockCount() const { return (OwnCount() + kBlock - 1) >> kBlockShift; }
    Summary SummarizeBlock(int block) const;
    void Rebuild();
    void UpdateBlock(int block);
    Summary Combine(const Summary& a, const Summary& b) const;
    // Sums of the own blocks before `block`.
    int64_t OwnSumBefore(int block) const;
    int32_t OwnVisibleBefore(int block) const;
    int64_t OwnStart(int index) const;
    int32_t OwnVisibleCount(int index) const;
    int FindBlockBySum(int64_t atLeast, bool strictly, int64_t& before) const;
    int FindBlockByVisible(int32_t atLeast, int32_t& before) const;
    int FindBlockWithSmall(int node, int lo, int hi, int fromBlock, uint32_t limit) const;
    int FindLastBlockWithSmall(int node, int lo, int hi, int toBlock, uint32_t limit) const;

    int m_count = 0;
    uint32_t m_shared = 0;
    std::pmr::vector<uint32_t> m_own;
    std::pmr::vector<Summary> m_tree; // perfect binary tree over the blocks, root at 1
    int m_leaves = 0;
};

} // namespace tables
