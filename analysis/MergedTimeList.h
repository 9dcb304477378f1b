#pragma once
// The merged list of additional times that the model computes its outputs
// at besides its regular steps: the equidistant sets, the individual times
// and the abscissas of the selected X datasets, ascending, without repeats.
#include <vector>

#include "core/FormulaData.h"

class ModelHost;

namespace analysis {

class FitGraphSource;

// The N values of an equidistant set, computed in extended precision.
std::vector<double> TimeSetValues(const SPECPOINTSET& set);

// Merges sources in any order into one ascending list of values rounded to
// 14 digits; NaN (an empty cell) is left out. Equal values are taken once;
// values that differ only beyond the 14th digit are two entries that round
// to the same value.
std::vector<double> MergeTimeLists(const std::vector<std::vector<double>>& sources);

// Builds the list from the project's additional times and hands it to the
// model under the data lock (an empty list when there are no sources).
void BuildAdditionalTimeList(ModelHost& host, const AdditionalTimes& times, const FitGraphSource& graphs);

} // namespace analysis
