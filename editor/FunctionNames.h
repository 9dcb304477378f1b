#pragma once
// The names of a layer's output functions. The f(x,t) functions are the
// interval between nodes and, set by set, the quantities of every parameter
// set; the f(t) functions are eight fixed ones and, set by set, the averages
// or surface quantities of the sets, by the set's edge state. Every set name
// is the set's display name followed by the quantity's text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "blocks/ParameterRecord.h"

namespace editor {

// The texts (string identifiers) that follow a set's display name in the
// names of its functions, by group: f(x,t), and f(t) for edge states 0 and 1.
// A set of edge state -1 has no f(t) functions.
std::span<const uint32_t> CoordinateSuffixes(int group);
std::span<const uint32_t> TimeSuffixes(int group, int edgeState);

// Where the functions of one set lie in the record's name lists.
struct SetFunctions {
    int ftStart = 0;
    int ftCount = 0;
    int fxStart = 0;
    int fxCount = 0;
};

struct LayerFunctionNames {
    std::vector<std::string> ft;
    std::vector<std::string> fx;
    std::vector<SetFunctions> sets; // one per set of all groups, in parameter order
};

// Fixed f(t) functions of a layer, and fixed f(x,t) functions.
constexpr int kFixedTimeFunctions = 8;
constexpr int kFixedCoordFunctions = 1;

// All function names of layer `layerNumber`, with `edgeStates` one per set.
LayerFunctionNames ComposeLayerFunctionNames(const ParameterRecord& record, int layerNumber,
                                             std::span<const int16_t> edgeStates);

// The layer's name as shown: the stored name used as a format of the layer number.
std::string FormattedLayerName(const ParameterRecord& record, int layerNumber);

} // namespace editor
