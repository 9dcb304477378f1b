/*
 * Keeps the item sizes of one grid axis and answers position and visibility questions about them.
 * Own sizes lie in m_own in blocks of 64; m_tree holds, per block and per pair of nodes above, the
 * sum, the number of visible items and the smallest visible size. A change to an own size must be
 * followed by UpdateBlock or Rebuild, because queries descend the tree to one block and read only
 * that block's items. Items past the own ones stay out of the tree: their share is computed from
 * m_count and m_shared.
 */
#include "tables/AxisSizes.h"

#include <algorithm>

namespace tables {

namespace {

// Rounds up to a power of two, at least 1, so that node n always has the children 2n and 2n + 1; 0
// blocks give 1 leaf and 5 give 8.
int LeavesFor(int blocks)
{
    int leaves = 1;
    while (leaves < blocks)
        leaves <<= 1;
    return leaves;
}

} // namespace

AxisSizes::AxisSizes(std::pmr::memory_resource* memory)
    : m_own(memory)
    , m_tree(2, Summary{}, memory)
    , m_leaves(1)
{
}

AxisSizes::Summary AxisSizes::Combine(const Summary& a, const Summary& b) const
{
    return {a.sum + b.sum, a.visible + b.visible, std::min(a.minVisible, b.minVisible)};
}

// Hidden items add nothing to visible or minVisible, so a block of only hidden items keeps
// minVisible at UINT32_MAX. The last block may hold fewer than 64 items, hence the cap at
// OwnCount().
AxisSizes::Summary AxisSizes::SummarizeBlock(int block) const
{
    Summary summary;
    const int first = block << kBlockShift;
    const int last = std::min(first + kBlock, OwnCount());
    for (int i = first; i < last; ++i) {
        const uint32_t size = m_own[i];
        summary.sum += size;
        if (size > 0) {
            ++summary.visible;
            summary.minVisible = std::min(summary.minVisible, size);
        }
    }
    return summary;
}

void AxisSizes::Rebuild()
{
    for (int b = 0; b < m_leaves; ++b)
        m_tree[m_leaves + b] = b < BlockCount() ? SummarizeBlock(b) : Summary{};
    for (int node = m_leaves - 1; node >= 1; --node)
        m_tree[node] = Combine(m_tree[2 * node], m_tree[2 * node + 1]);
}

void AxisSizes::UpdateBlock(int block)
{
    int node = m_leaves + block;
    m_tree[node] = SummarizeBlock(block);
    for (node /= 2; node >= 1; node /= 2)
        m_tree[node] = Combine(m_tree[2 * node], m_tree[2 * node + 1]);
}

void AxisSizes::Reserve(int ownCount)
{
    ownCount = std::max(ownCount, 0);
    m_own.reserve(ownCount);
    // Two nodes per leaf: 130 own sizes make 3 blocks, so 4 leaves and 8 nodes.
    m_tree.reserve(2 * LeavesFor((ownCount + kBlock - 1) >> kBlockShift));
}

void AxisSizes::Resize(int count, int ownCount, uint32_t newOwnSize)
{
    count = std::max(count, 0);
    ownCount = std::clamp(ownCount, 0, count);
    // Reserving comes first as the one step that can allocate; the resize and the assign below
    // then fit the capacity, so a throw here leaves sizes, tree and count as they were.
    Reserve(ownCount);
    m_own.resize(ownCount, newOwnSize);
    m_leaves = LeavesFor(BlockCount());
    m_tree.assign(2 * m_leaves, Summary{});
    m_count = count;
    Rebuild();
}

void AxisSizes::SetOwn(int index, uint32_t size)
{
    if (m_own[index] == size)
        return;
    m_own[index] = size;
    UpdateBlock(index >> kBlockShift);
}

void AxisSizes::FillOwn(int first, int last, uint32_t size)
{
    first = std::max(first, 0);
    last = std::min(last, OwnCount());
    if (first >= last)
        return;
    std::fill(m_own.begin() + first, m_own.begin() + last, size);
    // Above 256 items one full rebuild replaces the walk to the root for each touched block.
    if (last - first > kBlock * 4) {
        Rebuild();
        return;
    }
    for (int b = first >> kBlockShift; b <= (last - 1) >> kBlockShift; ++b)
        UpdateBlock(b);
}

void AxisSizes::ResizeVisibleOwn(int first, int last, uint32_t size)
{
    first = std::max(first, 0);
    last = std::min(last, OwnCount());
    for (int i = first; i < last; ++i)
        if (m_own[i] > 0)
            m_own[i] = size;
    Rebuild();
}

void AxisSizes::SetShared(uint32_t size)
{
    m_shared = size;
}

int64_t AxisSizes::OwnSumBefore(int block) const
{
    int64_t sum = 0;
    // Climbs from the leaf range [l, r), taking a node whenever its parent would reach outside the
    // range. With 4 leaves and block 3 it starts at l = 4, r = 7 and adds node 6 (block 2), then
    // node 2 (blocks 0 and 1).
    for (int l = m_leaves, r = m_leaves + block; l < r; l /= 2, r /= 2) {
        if (l & 1)
            sum += m_tree[l++].sum;
        if (r & 1)
            sum += m_tree[--r].sum;
    }
    return sum;
}

int32_t AxisSizes::OwnVisibleBefore(int block) const
{
    int32_t visible = 0;
    for (int l = m_leaves, r = m_leaves + block; l < r; l /= 2, r /= 2) {
        if (l & 1)
            visible += m_tree[l++].visible;
        if (r & 1)
            visible += m_tree[--r].visible;
    }
    return visible;
}

int64_t AxisSizes::OwnStart(int index) const
{
    const int block = index >> kBlockShift;
    int64_t sum = OwnSumBefore(block);
    for (int i = block << kBlockShift; i < index; ++i)
        sum += m_own[i];
    return sum;
}

int32_t AxisSizes::OwnVisibleCount(int index) const
{
    const int block = index >> kBlockShift;
    int32_t visible = OwnVisibleBefore(block);
    for (int i = block << kBlockShift; i < index; ++i)
        visible += m_own[i] > 0;
    return visible;
}

int64_t AxisSizes::Start(int index) const
{
    index = std::clamp(index, 0, m_count);
    const int own = OwnCount();
    if (index <= own)
        return OwnStart(index);
    // The cast makes the product 64 bits wide; int times uint32_t would wrap at 32 bits.
    return m_tree[1].sum + static_cast<int64_t>(index - own) * m_shared;
}

// Goes down from the root to the first block at which the running sum reaches `target`, or passes
// it when `strictly`; `before` receives the sum of the blocks left of it. The target must lie
// within the own total, otherwise the descent just ends at the last leaf.
int AxisSizes::FindBlockBySum(int64_t target, bool strictly, int64_t& before) const
{
    int node = 1;
    int64_t acc = 0;
    while (node < m_leaves) {
        const int64_t through = acc + m_tree[2 * node].sum;
        if (strictly ? through > target : through >= target) {
            node = 2 * node;
        } else {
            acc = through;
            node = 2 * node + 1;
        }
    }
    before = acc;
    return node - m_leaves;
}

int AxisSizes::FirstStartingAtOrAfter(int64_t offset) const
{
    if (offset <= 0)
        return 0;
    const int own = OwnCount();
    const int64_t ownTotal = m_tree.empty() ? 0 : m_tree[1].sum;
    if (offset <= ownTotal) {
        int64_t acc = 0;
        // Not strict, so that a hidden item starting exactly at `offset` is found: with sizes 10,
        // 0, 20 and offset 10 the answer is item 1.
        const int block = FindBlockBySum(offset, false, acc);
        int i = block << kBlockShift;
        while (acc < offset)
            acc += m_own[i++];
        return i;
    }
    if (m_shared == 0)
        return m_count;
    // Rounds up: with no own items, a shared size of 20 and offset 45, item 3 is the first to
    // start late enough, at 60.
    const int64_t steps = (offset - ownTotal + m_shared - 1) / m_shared;
    return static_cast<int>(std::min<int64_t>(own + steps, m_count));
}

int AxisSizes::ItemAt(int64_t offset) const
{
    offset = std::max<int64_t>(offset, 0);
    const int own = OwnCount();
    const int64_t ownTotal = m_tree.empty() ? 0 : m_tree[1].sum;
    if (offset < ownTotal) {
        int64_t acc = 0;
        // Strict, so that an item ending exactly at `offset` and hidden ones there are passed
        // over: sizes 10, 0, 20 and offset 10 give item 2.
        const int block = FindBlockBySum(offset, true, acc);
        int i = block << kBlockShift;
        for (;; ++i) {
            acc += m_own[i];
            if (acc > offset)
                return i;
        }
    }
    if (m_shared == 0)
        return m_count;
    const int64_t steps = (offset - ownTotal) / m_shared;
    return static_cast<int>(std::min<int64_t>(own + steps, m_count));
}

int AxisSizes::NextVisible(int index) const
{
    if (index + 1 >= m_count)
        return -1;
    const int next = ItemAt(Start(index + 1));
    return next < m_count ? next : -1;
}

int AxisSizes::PrevVisible(int index) const
{
    if (index <= 0)
        return -1;
    // The first item that starts where `index` starts follows the last visible one.
    const int first = FirstStartingAtOrAfter(Start(index));
    return first - 1;
}

int AxisSizes::VisibleBefore(int index) const
{
    index = std::clamp(index, 0, m_count);
    const int own = OwnCount();
    if (index <= own)
        return OwnVisibleCount(index);
    return m_tree[1].visible + (m_shared > 0 ? index - own : 0);
}

int AxisSizes::FindBlockByVisible(int32_t target, int32_t& before) const
{
    int node = 1;
    int32_t acc = 0;
    while (node < m_leaves) {
        const int32_t through = acc + m_tree[2 * node].visible;
        if (through >= target) {
            node = 2 * node;
        } else {
            acc = through;
            node = 2 * node + 1;
        }
    }
    before = acc;
    return node - m_leaves;
}

int AxisSizes::NthVisibleFrom(int from, int n) const
{
    if (n < 1 || from >= m_count)
        return -1;
    from = std::max(from, 0);
    // Turns the question into a rank counted from item 0, which the tree's visible counts can
    // find.
    const int64_t target = static_cast<int64_t>(VisibleBefore(from)) + n;
    const int own = OwnCount();
    const int32_t ownVisible = m_tree.empty() ? 0 : m_tree[1].visible;
    if (target <= ownVisible) {
        int32_t acc = 0;
        const int block = FindBlockByVisible(static_cast<int32_t>(target), acc);
        for (int i = block << kBlockShift;; ++i) {
            acc += m_own[i] > 0;
            if (acc == target)
                return i;
        }
    }
    if (m_shared == 0)
        return -1;
    // Shared items are all visible here, so the rank maps straight to an index: 3 own items with 2
    // visible and target 4 give 3 + 2 - 1 = 4.
    const int64_t index = own + (target - ownVisible) - 1;
    return index < m_count ? static_cast<int>(index) : -1;
}

int AxisSizes::FindBlockWithSmall(int node, int lo, int hi, int fromBlock, uint32_t limit) const
{
    // A subtree that straddles `fromBlock` may owe its minimum to a block before it, so the left
    // half can come back with -1 although this test passed; the right half is then tried.
    if (hi < fromBlock || m_tree[node].minVisible > limit)
        return -1;
    if (node >= m_leaves)
        return lo;
    const int mid = (lo + hi) / 2;
    const int left = FindBlockWithSmall(2 * node, lo, mid, fromBlock, limit);
    return left >= 0 ? left : FindBlockWithSmall(2 * node + 1, mid + 1, hi, fromBlock, limit);
}

int AxisSizes::FirstVisibleNotLargerFrom(int from, uint32_t limit) const
{
    from = std::max(from, 0);
    const int own = OwnCount();
    if (from < own) {
        const int blockEnd = std::min(((from >> kBlockShift) + 1) << kBlockShift, own);
        for (int i = from; i < blockEnd; ++i)
            if (m_own[i] > 0 && m_own[i] <= limit)
                return i;
        const int block = FindBlockWithSmall(1, 0, m_leaves - 1, (from >> kBlockShift) + 1, limit);
        if (block >= 0 && block < BlockCount()) {
            for (int i = block << kBlockShift;; ++i)
                if (m_own[i] > 0 && m_own[i] <= limit)
                    return i;
        }
        from = own;
    }
    if (from < m_count && m_shared > 0 && m_shared <= limit)
        return from;
    return -1;
}

int AxisSizes::FindLastBlockWithSmall(int node, int lo, int hi, int toBlock, uint32_t limit) const
{
    if (lo > toBlock || m_tree[node].minVisible > limit)
        return -1;
    if (node >= m_leaves)
        return lo;
    const int mid = (lo + hi) / 2;
    const int right = FindLastBlockWithSmall(2 * node + 1, mid + 1, hi, toBlock, limit);
    return right >= 0 ? right : FindLastBlockWithSmall(2 * node, lo, mid, toBlock, limit);
}

int AxisSizes::LastVisibleNotLargerBefore(int before, uint32_t limit) const
{
    before = std::min(before, m_count);
    const int own = OwnCount();
    // Shared items are alike, so when one fits, the nearest before `before` is the answer;
    // otherwise the search moves to the own ones.
    if (before > own) {
        if (m_shared > 0 && m_shared <= limit)
            return before - 1;
        before = own;
    }
    if (before <= 0)
        return -1;
    const int blockStart = ((before - 1) >> kBlockShift) << kBlockShift;
    for (int i = before - 1; i >= blockStart; --i)
        if (m_own[i] > 0 && m_own[i] <= limit)
            return i;
    if (blockStart == 0)
        return -1;
    const int block = FindLastBlockWithSmall(1, 0, m_leaves - 1, (blockStart >> kBlockShift) - 1, limit);
    if (block < 0)
        return -1;
    for (int i = std::min(((block + 1) << kBlockShift), own) - 1;; --i)
        if (m_own[i] > 0 && m_own[i] <= limit)
            return i;
}

size_t AxisSizes::AllocatedBytes() const
{
    // Counts capacity, so reserved but unused room is included.
    return m_own.capacity() * sizeof(uint32_t) + m_tree.capacity() * sizeof(Summary);
}

} // namespace tables
