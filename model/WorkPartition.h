#pragma once
// Division of whole-profile work among threads. The smoothing phases work on
// (layer, carrier, variant) units and the removal of negative concentrations
// on (layer, carrier) units; a unit's cost is its layer's node count. The
// division is computed once per thread count and reused every step.
#include <cstdint>
#include <map>
#include <vector>

#include "model/SimulatorState.h"

namespace drift {

// Sorts keys[first..last] ascending (quicksort, first element as pivot) and
// moves values[] along.
void QuickSortIntKeysWithIndices(int32_t* keys, int first, int last, int32_t* values);

// The permutation that sorts `keys` ascending (keys are sorted in place).
std::vector<int32_t> IndexSort(std::vector<int32_t>& keys);

// Divides units 0..n-1 with costs keys[] among lists.size() threads: a greedy
// fill from the largest unit down followed by moves and swaps while they
// narrow the gap between two threads. Every unit lands in exactly one list.
void PartitionNodes(const std::vector<int32_t>& keys, std::vector<std::vector<int32_t>>& lists);

// A unit of profile work: layer, carrier within the layer, variant (0 or 1).
struct WorkUnit {
    int32_t layer = 0;
    int32_t carrier = 0;
    int32_t variant = 0;
};

// The unit lists of a run and their division for every thread count tried.
class WorkPartition {
public:
    // Builds list A (two units per layer and carrier) and list B (one unit per
    // layer and carrier) from the layers' carriers and node counts.
    void Build(const SimulatorState& state);
    // Makes the division for `threadCount` threads unless it exists.
    void Prepare(int threadCount);
    bool Prepared(int threadCount) const { return m_byCount.count(threadCount) > 0; }

    const std::vector<WorkUnit>& UnitsA() const { return m_unitsA; }
    const std::vector<WorkUnit>& UnitsB() const { return m_unitsB; }
    // Indices into UnitsA() / UnitsB() that thread `thread` of `threadCount` takes.
    const std::vector<int32_t>& ItemsA(int threadCount, int thread) const;
    const std::vector<int32_t>& ItemsB(int threadCount, int thread) const;

private:
    struct Division {
        std::vector<std::vector<int32_t>> a;
        std::vector<std::vector<int32_t>> b;
    };

    std::vector<WorkUnit> m_unitsA, m_unitsB;
    std::vector<int32_t> m_keysA, m_keysB;
    std::map<int, Division> m_byCount;
};

} // namespace drift
