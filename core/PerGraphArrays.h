#pragma once
// The six built-in arrays whose first index is the graph window: XC, FC, XF
// and FA hold one table entry per graph (the graph's own table of curve
// blocks, filled by the graph; null until then), NFC and NF one count per
// graph. Their first extent is the number of graph windows. Entries keep
// their place when graphs are added; a graph taken from the middle is the
// concern of whoever removes it.

#include "core/FormulaData.h"

#include <array>
#include <vector>

class PerGraphArrays {
public:
    explicit PerGraphArrays(UserArrays& arrays);
    PerGraphArrays(const PerGraphArrays&) = delete;
    PerGraphArrays& operator=(const PerGraphArrays&) = delete;

    // Resizes the six arrays to `graphs` entries; new entries are null or 0.
    // With no graph the storage is released.
    void ResizePerGraphBuiltinArrays(int graphs);

    // Graph g's entry of XC, FC, XF or FA (which: formula::ArrXC ...).
    void*& graphTable(int which, int graph);
    // Graph g's entry of NFC or NF.
    double& graphCount(int which, int graph);

private:
    static int tableSlot(int which);
    formula::ARRAYDATA& record(int which);

    UserArrays& m_arrays;
    std::array<std::vector<void*>, 4> m_tables;  // XC, FC, XF, FA
    std::array<std::vector<double>, 2> m_counts; // NFC, NF
};
