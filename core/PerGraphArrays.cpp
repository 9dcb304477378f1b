/*
 * Keeps the storage behind the six built-in arrays indexed by graph window and shows it to
 * formulas through their array records. A resize changes each vector first and then writes its
 * address and size into the record, so formulas and the two accessors work on the same memory.
 * Pointers into the entries hold only until the next resize.
 */
#include "core/PerGraphArrays.h"

#include "formula/Opcodes.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::array<int, 4> kTableArrays = {formula::ArrXC, formula::ArrFC, formula::ArrXF, formula::ArrFA};
constexpr std::array<int, 2> kCountArrays = {formula::ArrNFC, formula::ArrNF};

} // namespace

PerGraphArrays::PerGraphArrays(UserArrays& arrays)
    : m_arrays(arrays)
{
}

int PerGraphArrays::tableSlot(int which)
{
    for (size_t i = 0; i < kTableArrays.size(); ++i)
        if (kTableArrays[i] == which)
            return static_cast<int>(i);
    return -1;
}

formula::ARRAYDATA& PerGraphArrays::record(int which)
{
    // Built-in records follow the user arrays: with 3 user arrays, array 2 is record 5.
    return m_arrays.arrays.at(static_cast<size_t>(m_arrays.count + which));
}

void PerGraphArrays::ResizePerGraphBuiltinArrays(int graphs)
{
    const size_t size = static_cast<size_t>(std::max(graphs, 0));
    auto publish = [&](int which, void* data, int32_t entryBytes) {
        formula::ARRAYDATA& array = record(which);
        // The address is passed in after the resize, which may have moved the storage; with no
        // graph it is null.
        array.data = size > 0 ? data : nullptr;
        array.extents[0] = static_cast<uint32_t>(size);
        if (array.dimensionCount == 1) {
            // With 3 graphs a count array has 3 elements and 3 * 8 = 24 bytes.
            array.elementCount = static_cast<int32_t>(size);
            array.memorySize = static_cast<int32_t>(size) * entryBytes;
        }
    };
    for (size_t i = 0; i < kTableArrays.size(); ++i) {
        m_tables[i].resize(size, nullptr);
        if (size == 0)
            m_tables[i].shrink_to_fit();
        publish(kTableArrays[i], m_tables[i].data(), sizeof(void*));
    }
    for (size_t i = 0; i < kCountArrays.size(); ++i) {
        m_counts[i].resize(size, 0.0);
        if (size == 0)
            m_counts[i].shrink_to_fit();
        publish(kCountArrays[i], m_counts[i].data(), sizeof(double));
    }
}

void*& PerGraphArrays::graphTable(int which, int graph)
{
    const int slot = tableSlot(which);
    if (slot < 0)
        throw std::out_of_range("not a per-graph table array");
    return m_tables[static_cast<size_t>(slot)].at(static_cast<size_t>(graph));
}

double& PerGraphArrays::graphCount(int which, int graph)
{
    // Unlike graphTable, this takes whatever is not ArrNFC as NF.
    return m_counts[which == formula::ArrNFC ? 0 : 1].at(static_cast<size_t>(graph));
}
