#pragma once
// Axis limits that fit what a graph shows: the X range of its model data,
// formulas and free curves, with the model's own limits where nothing is
// stored yet, and the Y range of the data extents of its last stroke build.
#include "graph/AxisLimits.h"
#include "graph/CurvePipeline.h"

#include <optional>

// Widens [low, high] by the X datasets that carry a drawn formula or free
// curve; low > high on entry stands for an empty range. The result stays
// within +-1e150 / the X multiplier.
void GetXDatasetRange(const GraphViewState& s, double& low, double& high);

// The X range of the data the graph shows (time graphs: the stored times,
// coordinate graphs: the node grids, both with the X datasets), falling back
// to the model's own limits; a flat range grows to reach 0. Nothing when no
// curve needs data, except in a coordinate graph of a loaded model with f(x,t)
// functions, which has the device's coordinates. Takes the data lock.
std::optional<AxisLimits> XRangeOfData(CurvePipeline& pipeline);

// The Y range of the last build's data extents (`defaults` when they are
// flat at 0); nothing when the build found no data in the X window, so that
// the Y limits stay as they are.
std::optional<AxisLimits> YRangeOfExtents(const GraphViewState& s, AxisLimits defaults);

// Sets the X limits (14 significant digits, within +-1e150 / multiplier).
void SetXLimits(GraphViewState& s, AxisLimits x);
// Sets the Y limits the same way, and the log axis' decades from them and
// the data extents.
void SetYLimits(GraphViewState& s, AxisLimits y);
// The log axis' decades from the Y limits and the data extents of the last
// stroke build.
void UpdateLogLimits(GraphViewState& s);
// Forgets the smallest magnitude the last build measured: the decades lie
// two below the upper one until a build measures the data again. Limits that
// hold 0 take their lower decade from the data, which a new X window or new
// Y limits may have made stale.
void ForgetLogRange(GraphViewState& s);
