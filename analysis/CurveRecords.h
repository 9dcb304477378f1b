#pragma once
// A graph's per-curve records (analysis or smoothing settings) in a
// dialog's numbering: the shown model functions first, then each further
// kind of curve in order. The dialogs copy them when they open and store
// them back.
#include "graph/CurveSet.h"

#include <vector>

namespace analysis {

// The analysis settings of every curve: shown model functions, model curves
// at a fixed coordinate, formulas, free curves.
std::vector<ANALYSISOPTIONS*> AnalysisRecords(CurveSet& curves);
// The smoothing settings of the shown model functions and the free curves.
std::vector<SMOOTHINGOPTIONS*> SmoothingRecords(CurveSet& curves);

template <typename Record> std::vector<Record> CopyCurveRecords(const std::vector<Record*>& records)
{
    std::vector<Record> copies;
    copies.reserve(records.size());
    for (const Record* record : records)
        copies.push_back(*record);
    return copies;
}

// Each of `records` back in its place of `targets`; a list of another length
// than the curves' writes what both have.
template <typename Record>
void StoreCurveRecords(const std::vector<Record*>& targets, const std::vector<Record>& records)
{
    for (size_t i = 0; i < targets.size() && i < records.size(); ++i)
        *targets[i] = records[i];
}

} // namespace analysis
