#include "app/RenamedFunctionsInGraphs.h"

#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "graph/ui/GraphView.h"

#include <algorithm>
#include <utility>

namespace {

// The model's numbers of the functions that `renamed` gives by record and
// index within the record, in a family of `count` with the tables given.
std::vector<int32_t> FunctionNumbers(const std::vector<std::pair<int, int>>& renamed, const int32_t* records,
                                     const int32_t* indices, int count)
{
    std::vector<int32_t> numbers;
    for (int f = 0; f < std::min<int>(count, ModelDataStore::kMaxModelFunctions); ++f)
        if (std::find(renamed.begin(), renamed.end(), std::pair<int, int>{records[f], indices[f]}) != renamed.end())
            numbers.push_back(f);
    return numbers;
}

} // namespace

void TellGraphsOfRenamedFunctions(const std::vector<CGraphView*>& graphs, const ModelDataStore& store,
                                  const RenamedFunctions& renamed)
{
    const ModelDataStore::CurveIds& ids = store.curveIds();
    const std::vector<int32_t> ft = FunctionNumbers(renamed.ft, ids.ftRecord, ids.ftIndex, store.ftTotal());
    const std::vector<int32_t> fx = FunctionNumbers(renamed.fx, ids.fxRecord, ids.fxIndex, store.fxTotal());
    for (CGraphView* graph : graphs)
        graph->formats().FunctionsRenamed(graph->isTimeGraph() ? ft : fx, renamed.fx);
}
