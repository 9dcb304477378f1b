/*
 * Spreads units of profile work over threads so that their summed node counts come out close to
 * even. Build lists the units with their costs, Prepare stores one division per thread count, and
 * ItemsA and ItemsB only look a division up, so the calls must come in that order. The division
 * itself sorts the units by cost, deals them out from the largest down, then moves or swaps units
 * between pairs of threads until no change qualifies.
 */
#include "model/WorkPartition.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace drift {

void QuickSortIntKeysWithIndices(int32_t* keys, int first, int last, int32_t* values)
{
    while (first < last) {
        // Saving the pivot leaves a hole at i, which the two scans fill from alternate ends until
        // they meet where the pivot belongs. Keys 5 3 8 1: 1 goes to the front, 8 to the back, 3
        // stays, and 5 lands at index 2, giving 1 3 5 8.
        const int32_t pivot = keys[first];
        const int32_t pivotValue = values[first];
        int i = first;
        int j = last;
        while (i < j) {
            while (keys[j] >= pivot && i < j)
                --j;
            if (i != j) {
                keys[i] = keys[j];
                values[i] = values[j];
                ++i;
            }
            while (keys[i] <= pivot && i < j)
                ++i;
            if (i != j) {
                keys[j] = keys[i];
                values[j] = values[i];
                --j;
            }
        }
        keys[i] = pivot;
        values[i] = pivotValue;
        // Recurse into the shorter side and loop on the longer one, so the
        // depth stays logarithmic whatever the input order.
        if (i - first < last - i) {
            QuickSortIntKeysWithIndices(keys, first, i - 1, values);
            first = i + 1;
        } else {
            QuickSortIntKeysWithIndices(keys, i + 1, last, values);
            last = i - 1;
        }
    }
}

std::vector<int32_t> IndexSort(std::vector<int32_t>& keys)
{
    // Starts as 0, 1, 2 and so on and follows the keys: 30 10 20 gives 1 2 0. Equal keys may
    // change their relative order.
    std::vector<int32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (!keys.empty())
        QuickSortIntKeysWithIndices(keys.data(), 0, static_cast<int>(keys.size()) - 1, order.data());
    return order;
}

namespace {

// The walk of the greedy fill: back and forth over the threads, reversing at
// either end before stepping.
struct FillCursor {
    int thread = 0;
    int direction = 1;

    // The next thread that is not full and is not the current one; -1 when
    // every other thread is full.
    int Next(const std::vector<bool>& full)
    {
        const int count = static_cast<int>(full.size());
        int at = thread;
        // Twice the thread count is enough steps to reach one end and come back past every other
        // thread, whatever the starting point and direction.
        for (int steps = 0; steps < 2 * count; ++steps) {
            if (direction > 0 && at == count - 1)
                direction = -1;
            else if (direction < 0 && at == 0)
                direction = 1;
            at += direction;
            if (!full[at] && at != thread)
                return at;
        }
        return -1;
    }
};

void GreedyFill(const std::vector<int32_t>& keys, const std::vector<int32_t>& order, int64_t target,
                std::vector<std::vector<int32_t>>& lists, std::vector<int64_t>& load)
{
    const size_t threads = lists.size();
    std::vector<bool> full(threads, false);
    FillCursor cursor;
    int j = static_cast<int>(order.size()) - 1;
    while (j >= 0) {
        const int t = cursor.thread;
        const int p = cursor.Next(full);
        if (p < 0)
            break;
        if (!full[t]) {
            // A thread takes units until its load passes that of the next thread or the target.
            // Costs 5 4 3 2 on two threads, target 7: the first takes 5, the second 4 and 3, the
            // first then 2, so both end at 7. The target is tested before a unit is added, so a
            // load can exceed it by part of that unit.
            while (j >= 0 && load[t] <= load[p] && load[t] <= target) {
                lists[t].push_back(order[j]);
                load[t] += keys[order[j]];
                --j;
            }
            if (load[t] > target)
                full[t] = true;
        }
        cursor.thread = p;
    }
    // Every other thread is full (one unit alone exceeded the target): the
    // rest goes, unit by unit, to the least-loaded thread.
    for (; j >= 0; --j) {
        const size_t least = std::min_element(load.begin(), load.end()) - load.begin();
        lists[least].push_back(order[j]);
        load[least] += keys[order[j]];
    }
}

// One improving move or swap between a more and a less loaded thread.
struct Candidate {
    int64_t value = 0;
    size_t unit = 0; // position in the heavier thread's list
    bool swap = false;
    size_t partner = 0; // position in the lighter thread's list
};

bool FindCandidate(const std::vector<int32_t>& keys, const std::vector<int32_t>& heavy,
                   const std::vector<int32_t>& light, int64_t diff, int64_t spread, Candidate& best)
{
    bool found = false;
    // A change must leave a gap below both the present one and the spread of unit costs. With
    // equal costs the spread is 0, nothing qualifies and the greedy fill stands.
    best.value = spread;
    auto consider = [&](int64_t value, size_t unit, bool swap, size_t partner) {
        if (value < diff && value < best.value) {
            best = {value, unit, swap, partner};
            found = true;
        }
    };
    for (size_t u = 0; u < heavy.size(); ++u) {
        const int64_t cu = keys[heavy[u]];
        // A move shifts the gap by twice the unit's cost, as one load falls and the other rises:
        // gap 10, cost 4 leaves |10 - 8| = 2. A swap shifts it by twice the cost difference: 7
        // against 3 also leaves 2.
        consider(std::llabs(diff - 2 * cu), u, false, 0);
        for (size_t w = 0; w < light.size(); ++w)
            consider(std::llabs(diff + 2 * (int64_t(keys[light[w]]) - cu)), u, true, w);
    }
    return found;
}

void Apply(const std::vector<int32_t>& keys, const Candidate& c, std::vector<int32_t>& heavy, int64_t& heavyLoad,
           std::vector<int32_t>& light, int64_t& lightLoad)
{
    const int32_t unit = heavy[c.unit];
    if (c.swap) {
        const int32_t other = light[c.partner];
        heavy[c.unit] = other;
        light[c.partner] = unit;
        heavyLoad += int64_t(keys[other]) - keys[unit];
        lightLoad += int64_t(keys[unit]) - keys[other];
        return;
    }
    // Erasing shifts the later positions, so a candidate holds for one change only and the lists
    // must be searched again afterwards.
    heavy.erase(heavy.begin() + static_cast<std::ptrdiff_t>(c.unit));
    light.push_back(unit);
    heavyLoad -= keys[unit];
    lightLoad += keys[unit];
}

// Moves and swaps while one narrows the gap of a pair; each applied change
// lowers the sum of squared loads, so the loop ends.
bool BalanceOnce(const std::vector<int32_t>& keys, int64_t spread, std::vector<std::vector<int32_t>>& lists,
                 std::vector<int64_t>& load)
{
    const int threads = static_cast<int>(lists.size());
    // The sort takes 32-bit keys, so loads are capped for the ordering alone; gaps use the full
    // loads, and a pair in the wrong order has a negative gap, for which no candidate qualifies.
    std::vector<int32_t> loadKeys(threads);
    for (int t = 0; t < threads; ++t)
        loadKeys[t] = static_cast<int32_t>(std::min<int64_t>(load[t], INT32_MAX));
    const std::vector<int32_t> byLoad = IndexSort(loadKeys);
    // Pairs the lightest thread with the heaviest first. It returns after one change because the
    // order by load may no longer hold.
    for (int lo = 0; lo < threads - 1; ++lo) {
        const int l = byLoad[lo];
        for (int hi = threads - 1; hi > lo; --hi) {
            const int h = byLoad[hi];
            Candidate best;
            if (FindCandidate(keys, lists[h], lists[l], load[h] - load[l], spread, best)) {
                Apply(keys, best, lists[h], load[h], lists[l], load[l]);
                return true;
            }
        }
    }
    return false;
}

} // namespace

void PartitionNodes(const std::vector<int32_t>& keys, std::vector<std::vector<int32_t>>& lists)
{
    for (auto& list : lists)
        list.clear();
    const int threads = static_cast<int>(lists.size());
    const int n = static_cast<int>(keys.size());
    if (threads == 0 || n == 0)
        return;
    // Besides being trivial, one thread must not reach FillCursor::Next, which would reverse and
    // step to index -1.
    if (threads == 1) {
        lists[0].resize(n);
        std::iota(lists[0].begin(), lists[0].end(), 0);
        return;
    }
    // Sorting works on a copy, since the indices in order refer to the costs in their original
    // places.
    std::vector<int32_t> sorted = keys;
    const std::vector<int32_t> order = IndexSort(sorted);
    const int64_t spread = int64_t(sorted.back()) - sorted.front();
    const int64_t total = std::accumulate(keys.begin(), keys.end(), int64_t(0));
    // Rounded up, so that the targets together cover the total: 10 nodes on 3 threads give 4.
    const int64_t target = (total + threads - 1) / threads;
    std::vector<int64_t> load(threads, 0);
    GreedyFill(keys, order, target, lists, load);
    while (BalanceOnce(keys, spread, lists, load)) { }
}

void WorkPartition::Build(const SimulatorState& state)
{
    m_unitsA.clear();
    m_unitsB.clear();
    m_keysA.clear();
    m_keysB.clear();
    // Stored divisions hold indices into the old unit lists and must go with them.
    m_byCount.clear();
    // Record 0 contributes no units. A layer with two carriers and 100 nodes adds four units of
    // cost 100 to list A and two to list B.
    for (int l = 1; l < state.recordCount; ++l) {
        const LayerData& layer = state.layers[l];
        for (int k = 0; k < layer.CarrierCount(); ++k) {
            for (int variant = 0; variant < 2; ++variant) {
                m_unitsA.push_back({l, k, variant});
                m_keysA.push_back(layer.nodeCount);
            }
            m_unitsB.push_back({l, k, 0});
            m_keysB.push_back(layer.nodeCount);
        }
    }
}

void WorkPartition::Prepare(int threadCount)
{
    if (threadCount < 1 || Prepared(threadCount))
        return;
    Division division;
    division.a.resize(threadCount);
    division.b.resize(threadCount);
    PartitionNodes(m_keysA, division.a);
    PartitionNodes(m_keysB, division.b);
    m_byCount.emplace(threadCount, std::move(division));
}

namespace {
// Lets the lookups return a reference even when there is no division or the thread index is out of
// range.
const std::vector<int32_t> kNoItems;
}

const std::vector<int32_t>& WorkPartition::ItemsA(int threadCount, int thread) const
{
    const auto it = m_byCount.find(threadCount);
    if (it == m_byCount.end() || thread < 0 || thread >= threadCount)
        return kNoItems;
    // The reference survives Prepare for further counts, as map entries do not move, but not
    // Build.
    return it->second.a[thread];
}

const std::vector<int32_t>& WorkPartition::ItemsB(int threadCount, int thread) const
{
    const auto it = m_byCount.find(threadCount);
    if (it == m_byCount.end() || thread < 0 || thread >= threadCount)
        return kNoItems;
    return it->second.b[thread];
}

} // namespace drift
