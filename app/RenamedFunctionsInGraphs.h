#pragma once
// New names of model functions reach the graphs, whichever way the names
// came (the parameter editor, an import into the current model): a graph
// that shows a renamed function, or a curve at a fixed x of a renamed f(x,t)
// function, names it anew in its curves, legend and data table.
#include <vector>

class CGraphView;
class ModelDataStore;
struct RenamedFunctions;

void TellGraphsOfRenamedFunctions(const std::vector<CGraphView*>& graphs, const ModelDataStore& store,
                                  const RenamedFunctions& renamed);
