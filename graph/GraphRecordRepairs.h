#pragma once
// The repairs of a graph built from its record, which its curves (CurveSet)
// and the rest of its state (GraphRecordTransfer) report into.

// What building a graph from a record left out or put right.
struct GraphRecordRepairs {
    int droppedModelFunctions = 0; // beyond the model's functions, or shown twice
    int droppedXtCurves = 0;       // of a function or layer the model lacks
    int relinkedFormulas = 0;      // linked to a model set or X dataset that is not there
    int droppedMembers = 0;        // X dataset members that name no curve
    int droppedAnnotations = 0;    // stacking entries that name no annotation
    bool curveOrderRebuilt = false;
    bool axesRepaired = false;
    bool limitsRepaired = false;

    bool Any() const
    {
        return droppedModelFunctions != 0 || droppedXtCurves != 0 || relinkedFormulas != 0 || droppedMembers != 0 ||
            droppedAnnotations != 0 || curveOrderRebuilt || axesRepaired || limitsRepaired;
    }
};
