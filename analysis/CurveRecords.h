#pragma once
// A graph's per-curve records (analysis or smoothing settings) in a
// dialog's numbering: the shown model functions first, by their function
// numbers, then each further kind of curve in order. The dialogs copy them
// when they open and store them back; a kind whose list is shorter than its
// curves takes `fill` for the missing ones and is not written past its end.
#include "graph/GraphViewState.h"

#include <utility>
#include <vector>

namespace analysis {

// One kind of curve after the model functions: its records and its count.
template <typename Record> using CurveRecordList = std::pair<std::vector<Record>*, int>;

template <typename Record, typename Visit>
void ForEachCurveRecord(const GraphViewState& graph, std::vector<Record>& model,
                        const std::vector<CurveRecordList<Record>>& others, Visit visit)
{
    for (int j = 0; j < graph.m_modelFuncCount; ++j)
        visit(model, graph.m_modelFuncs[static_cast<size_t>(j)]);
    for (const CurveRecordList<Record>& list : others)
        for (int i = 0; i < list.second; ++i)
            visit(*list.first, i);
}

template <typename Record>
std::vector<Record> CopyCurveRecords(const GraphViewState& graph, std::vector<Record>& model,
                                     const std::vector<CurveRecordList<Record>>& others, const Record& fill)
{
    std::vector<Record> records;
    ForEachCurveRecord(graph, model, others, [&](const std::vector<Record>& list, int i) {
        records.push_back(i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : fill);
    });
    return records;
}

template <typename Record>
void StoreCurveRecords(const GraphViewState& graph, std::vector<Record>& model,
                       const std::vector<CurveRecordList<Record>>& others, const std::vector<Record>& records)
{
    size_t next = 0;
    ForEachCurveRecord(graph, model, others, [&](std::vector<Record>& list, int i) {
        if (next < records.size() && i >= 0 && static_cast<size_t>(i) < list.size())
            list[static_cast<size_t>(i)] = records[next];
        ++next;
    });
}

} // namespace analysis
