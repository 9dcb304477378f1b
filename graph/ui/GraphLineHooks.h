#pragma once
// What the graph's lines need of windows that other parts of the program
// provide: the point dialog that follows a vertex, and the data table that
// may show a new hidden curve. Each is empty until
// the program fills it; the lines then do without.
#include "core/GraphAnnotationRecords.h"

#include <cstdint>
#include <functional>

class CGraphView;
struct PixelPoint;

struct GraphLineHooks {
    // Vertex `vertex` of free-form line `line` is dragged to client point
    // `at` (also at the press and the release): the point dialog shows it
    // and the cross marker with it.
    std::function<void(CGraphView& graph, int32_t line, int32_t vertex, const PixelPoint& at)> vertexMoved;
    // The graph's data table window is open, not minimised, active and
    // shows all data: a new hidden curve can be seen there.
    std::function<bool(const CGraphView& graph)> tableShowsAllData;
};

// The program's one set of hooks.
GraphLineHooks& graphLineHooks();
