#pragma once
// The model data store seen as the formula language's functions: FTn over the
// stored times and the profile of FXn at one stored time. Function numbers
// are global and 0-based. Record 0 shares record 1's node grid when grid
// sharing is on. Every index is checked against what the store holds, so a
// view of missing data is empty (the interpolation gives NaN). The caller
// holds the data lock, or runs on the calculation worker whose waiting side
// holds it.
#include <cstdint>

#include "formula/DatasetViews.h"

class ModelHost;

formula::TimeFunctionData ModelTimeFunctionView(const ModelHost& host, int ft);
formula::NodeProfileData ModelProfileView(const ModelHost& host, int fx, int32_t timeIndex);
// The node grid of `record` at a stored time (values left empty).
formula::NodeProfileData ModelGridView(const ModelHost& host, int record, int32_t timeIndex);
