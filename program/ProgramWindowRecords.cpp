/*
 * Chooses which window records go into a saved project and in which order windows are reopened,
 * with the sign of orderCounter deciding both.
 */
#include "program/ProgramWindowRecords.h"

#include <algorithm>

namespace program {

std::vector<PRGVIEWDATA> ProgramWindowRecordsToSave(const std::vector<PRGVIEWDATA>& read, std::vector<PRGVIEWDATA> open)
{
    std::copy_if(read.begin(), read.end(), std::back_inserter(open),
                 [](const PRGVIEWDATA& record) { return record.orderCounter < 0; });
    return open;
}

std::vector<int> ProgramWindowsToReopen(const std::vector<PRGVIEWDATA>& records)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].orderCounter >= 0)
            numbers.push_back(static_cast<int>(i));
    // Counters 2, -1, 0, 5 give the numbers 3, 0, 2; equal counters keep their record order
    // because the sort is stable.
    std::stable_sort(numbers.begin(), numbers.end(), [&records](int a, int b) {
        return records[static_cast<size_t>(a)].orderCounter > records[static_cast<size_t>(b)].orderCounter;
    });
    return numbers;
}

} // namespace program
