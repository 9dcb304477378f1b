#pragma once
// The graph's side of a formula's argument values: its own grid over the X
// axis range, its own X dataset (an independent set of values, of which it
// is the only member), or a set it is linked to (a system set, or a user X
// dataset it becomes a member of). A user X dataset that loses its last
// member goes, and the links to later datasets move down.
#include <cstdint>
#include <vector>

class GraphViewState;

// Formula `formula` computes over its own grid: it leaves the user X dataset
// it was a member of.
void UseOwnGrid(GraphViewState& s, int formula);
// Formula `formula` takes `values` as its own X dataset: the user X dataset
// of which it is the only member is refilled, else a new one is made.
// Returns the formula's link, ~k for dataset k.
int32_t SetOwnXDataset(GraphViewState& s, int formula, std::vector<double> values);
// Formula `formula` is linked to `link`: a system set (0 or more), or user X
// dataset ~link, which it joins.
void LinkFormula(GraphViewState& s, int formula, int32_t link);
// The user X dataset that formula `formula` owns alone, -1 for none.
int32_t OwnXDataset(const GraphViewState& s, int formula);
