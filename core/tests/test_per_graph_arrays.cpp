// The built-in arrays with one entry per graph window follow the graph count
// and start from zeroed entries.
#include <gtest/gtest.h>

#include "core/PerGraphArrays.h"
#include "formula/Opcodes.h"

namespace {

TEST(PerGraphArrays, SizesFollowTheGraphCountAndNewEntriesAreZero)
{
    UserArrays arrays;
    arrays.arrays.insert(arrays.arrays.begin(), arrays.arrays.front()); // one user array in front
    arrays.count = 1;
    PerGraphArrays perGraph(arrays);
    int marker = 0;

    perGraph.ResizePerGraphBuiltinArrays(1);
    perGraph.graphTable(formula::ArrXF, 0) = &marker;
    perGraph.graphCount(formula::ArrNF, 0) = 3;
    perGraph.ResizePerGraphBuiltinArrays(2);
    for (int which : {formula::ArrXC, formula::ArrFC, formula::ArrNFC, formula::ArrXF, formula::ArrFA, formula::ArrNF})
        EXPECT_EQ(arrays.arrays[1 + which].extents[0], 2u) << which;
    EXPECT_EQ(perGraph.graphTable(formula::ArrXF, 0), &marker); // kept in place
    EXPECT_EQ(perGraph.graphTable(formula::ArrXF, 1), nullptr);
    EXPECT_EQ(perGraph.graphCount(formula::ArrNF, 0), 3.0);
    EXPECT_EQ(perGraph.graphCount(formula::ArrNF, 1), 0.0);
    EXPECT_EQ(arrays.arrays[1 + formula::ArrNF].elementCount, 2);

    // The last graph closed, then a new one: nothing of the old entries is left.
    perGraph.ResizePerGraphBuiltinArrays(0);
    EXPECT_EQ(arrays.arrays[1 + formula::ArrXF].data, nullptr);
    EXPECT_EQ(arrays.arrays[1 + formula::ArrXF].extents[0], 0u);
    perGraph.ResizePerGraphBuiltinArrays(1);
    EXPECT_EQ(perGraph.graphTable(formula::ArrXF, 0), nullptr);
    EXPECT_EQ(perGraph.graphCount(formula::ArrNF, 0), 0.0);
    EXPECT_NE(arrays.arrays[1 + formula::ArrXF].data, nullptr);
}

} // namespace
