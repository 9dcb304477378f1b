#pragma once
// Taking a formula or free curve out of the X dataset it shares with other
// curves, and the common largest number of points shown of an abscissa set
// handed to every curve on it.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A source that names no set: the new set starts empty and takes the axis
// title.
constexpr int32_t kNoRelinkSource = std::numeric_limits<int32_t>::min();

// What RelinkCurve is asked to do.
struct RelinkRequest {
    // A formula index (0 or more; an index at or above the formula count
    // stands for formula index - count, taken as having no link), or ~e for
    // free curve e.
    int32_t curve = 0;
    // Whose values and name the curve's own set copies: ~k for X dataset k,
    // s >= 0 for the stored times (time graphs) or the nodes of record s at
    // the current time (coordinate graphs), any other negative value for none.
    int32_t source = -1;
    // Give the curve a set of its own; else only take it out of its set.
    bool create = true;
};

struct RelinkResult {
    // The curve's set afterwards (a new one, or its old one when it was its
    // only member and is reused), or -1 when nothing was done.
    int32_t set = -1;
    // Value bytes the graph keeps more (negative: fewer).
    int64_t bytesAdded = 0;
    // The built-in arrays and the curves on them need computing anew.
    bool changed = false;
};

// Takes the curve out of the X dataset it shares and, on request, gives it a
// set of its own whose values copy the source's (under the data lock). A
// curve alone in its set keeps that set, which takes the new values and the
// source's name; a free curve alone in its set cannot leave it. A new set
// for a system source or none is named `axisTitle` (the project's title of
// the graph's axis).
RelinkResult RelinkCurve(GraphViewState& s, GraphModelData& data, const RelinkRequest& request,
                         const std::string& axisTitle);

// The curves on an abscissa set: `set` >= 0 is the stored times (time
// graphs) or record `set` (coordinate graphs), ~k X dataset k.
// PropagateMaxPoints hands the set's common largest number of points, when
// it has one (above 0), to every curve on it: the model functions of the
// graph's kind on that set, the model curves at a fixed coordinate (time
// graphs), the formulas bound to the set and the free curves of an X
// dataset. `mode` > 0 asks for every curve's current point to be reset, < 0
// for those whose number changed, 0 for none: the strokes of those curves
// are returned.
std::vector<int32_t> PropagateMaxPoints(GraphViewState& s, const GraphModelData& data, int32_t largest, int32_t set,
                                        int mode);

// The common largest number of points of an abscissa set (-1: none); null
// for a set outside the graph.
int32_t* CommonMaxPoints(GraphViewState& s, int32_t set);
const int32_t* CommonMaxPoints(const GraphViewState& s, int32_t set);
