#pragma once
// What the graph's lines need of windows that other parts of the program
// provide: the data table that may show a new hidden curve. It is empty
// until the program fills it; the lines then do without.
#include "core/GraphAnnotationRecords.h"

#include <cstdint>
#include <functional>

class CGraphView;
struct PixelPoint;

struct GraphLineHooks {
    // The graph's data table window is open, not minimised, active and
    // shows all data: a new hidden curve can be seen there.
    std::function<bool(const CGraphView& graph)> tableShowsAllData;
};

// The program's one set of hooks.
GraphLineHooks& graphLineHooks();
