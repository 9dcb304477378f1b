#pragma once
// A graph's state into its record and back: the record that the project file
// keeps and that the duplicate command hands from one graph to its copy.
// The window's own parts (placement, stacking position) are the window's to
// fill and to use.

#include "core/GraphRecord.h"
#include "graph/GraphRecordRepairs.h"
#include "graph/GraphViewState.h"

// What a graph of the loaded model takes from the application when it is
// built from a record.
struct GraphRestoreContext {
    int32_t timeFunctionCount = 0;  // model functions f(t)
    int32_t coordFunctionCount = 0; // model functions f(x,t)
    // Axis records that stand in for fields out of range.
    AXISOPTIONS builtInXAxis;
    AXISOPTIONS builtInYAxis;
};

// Fills `record` from the state; `familyCount` is the number of model
// functions of the graph's kind, whose formats the record keeps.
void FillGraphRecord(const GraphViewState& state, int32_t familyCount, GRAPHRECORD& record);

// Whether `record` can make a graph: every free curve has one value per value
// of its X dataset.
bool RecordMakesGraph(const GRAPHRECORD& record);

// Builds the state of a graph from `record`, taking over its value arrays.
// References to things the graph or the model lacks are dropped or put
// right, as `repairs` tells. False when the record cannot make a graph (see
// RecordMakesGraph). Formulas are not compiled here; their code objects are
// empty.
bool RestoreGraphState(GRAPHRECORD&& record, const GraphRestoreContext& context, GraphViewState& state,
                       GraphRecordRepairs& repairs);

// The model curves of a graph built while the model was not bound, once it
// is: they take the place of those the state has, and the legend and the
// strokes are to be built anew.
void RestoreModelCurves(GraphModelCurves&& curves, const GraphRestoreContext& context, GraphViewState& state,
                        GraphRecordRepairs& repairs);
