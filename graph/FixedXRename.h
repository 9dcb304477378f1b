#pragma once
// Model curves at fixed coordinates follow new names of their f(x,t)
// functions.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <utility>
#include <vector>

// Every model curve of the graph whose function is one of `renamed` (record,
// index within the record) is named "%s (x = %-.6g)" anew from the
// function's name and its x, cut to the record's field. Returns whether one was.
bool RenameFixedXCurves(GraphViewState& s, const GraphModelData& data, const std::vector<std::pair<int, int>>& renamed);
