#pragma once
// The grid of every layer: built from the layer parameters for a new run or
// from the last stored point for a continuation, and the per-layer arrays
// sized by it.
#include <cstdint>

#include "model/LayerArrays.h"
#include "model/SimulatorState.h"

namespace drift {

// Node counts beyond this would not fit the host's 32-bit sizes of a profile.
constexpr int32_t kLargestNodeCount = 1 << 24;

// The count of `perNode` items for `nodes` nodes; throws std::length_error
// when the product leaves size_t or the count limit.
size_t CheckedArraySize(int64_t nodes, int64_t perNode = 1);

// Builds the grid of a layer of thickness d starting at xl with n nodes
// (n >= 2) and ratio R, refined towards the edges the flags name. Fills x,
// h, q and s (each sized n) and returns the ratio working copy: r for a
// one-sided grid, 1/r for a symmetric one, R for a uniform grid. A ratio that
// is not a positive finite number gives a uniform grid.
double BuildLayerGrid(LayerArrays& arrays, double xl, double d, int32_t n, double R, int32_t leftLargest,
                      int32_t rightLargest);

// The grids of all layers of a new run from their parameters; the last node
// of a layer and the first of the next share their coordinate, and the last
// node of the stack lies at x0 + L.
void BuildNewRunGrids(SimulatorState& state);

// The grid of layer `l` from the last stored point of its record (node count
// `n` already checked against the stored arrays): the intervals as the point
// stored them, in double precision where it holds them. xl is the layer's
// left coordinate.
void BuildStoredGrid(SimulatorState& state, int l, int32_t n, double xl);

// Sizes the grid arrays (x, h, q, s) of layer `l` for n nodes, zeroed; the
// caller fills them (a continuation from the state block).
void SizeLayerGrid(SimulatorState& state, int l, int32_t n);

// Sizes every per-node array of layer `l` for its node count and parameter
// sets (the grid arrays x, h, q, s included).
void AllocateLayerNodeArrays(SimulatorState& state, int l);

// Releases every layer's arrays and the stack values.
void ReleaseLayerNodeArrays(SimulatorState& state);

// Whether the time-smoothed copies and the adaptive smoothing states are kept.
bool KeepsSmoothingState(const SimulatorState& state);

} // namespace drift
