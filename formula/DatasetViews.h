#pragma once
// Read-only views of the model data and graph data that formulas read as
// functions (FTn, FXn, FCn). The application object fills them from the model
// data store and the graphs; the data stay owned there. An empty view (count
// 0, null pointers) means no data.

#include <cstdint>

namespace formula {

// Time function n: the stored time values and the function's value at each.
// The two counts may differ while a simulation appends unlocked (fitting
// jobs); only the common part is used.
struct TimeFunctionData {
    int32_t timeCount = 0;
    const double* times = nullptr;
    int32_t valueCount = 0;
    const double* values = nullptr;
};

// One profile of a coordinate function at one stored time: the node
// coordinates and the function's value at each node, each in double or
// single precision (exactly one pointer of each pair set).
struct NodeProfileData {
    int32_t nodeCount = 0;
    const double* nodesDouble = nullptr;
    const float* nodesFloat = nullptr;
    const double* valuesDouble = nullptr;
    const float* valuesFloat = nullptr;
};

// A free curve of a graph: its points, X ascending.
struct FreeCurveData {
    int32_t count = 0;
    const double* xs = nullptr;
    const double* ys = nullptr;
};

} // namespace formula
