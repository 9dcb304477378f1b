#pragma once
// Choosing what a fit compares: a formula or a plotted model function as a
// fitting function, a dataset for a fitting function (its ranges and error
// factors taken over from an earlier dataset by the scopes the fitted dataset
// options keep), and the parameters listed and varied; with the texts of the
// selection dialogs' lists.
#include <functional>
#include <string>
#include <vector>

#include "core/FitRecords.h"

class ModelHost;

namespace analysis {

class FitGraphs;
class FitParameterTable;

// The fitting function of curve `curve` of graph `graph` (a formula index,
// or ~m for model function m): an existing one, or one appended with no
// datasets and, for a formula with `localCount` local parameters, a fitting
// record per local parameter whose initial value is `localValue(p)`. Returns
// its index; `appended` tells which.
int ChooseFitFunction(FitState& state, int graph, int curve, int localCount,
                      const std::function<double(int)>& localValue, const PARMFITDATA& recordTemplate, bool& appended);

// The kinds of fitted datasets, the order of their range scopes in the
// fitted dataset options: f(t) in a graph of time functions, f(x,t) (a model
// function) and f(x) (a free curve) in a graph of coordinate functions.
enum FitDatasetKind { FtDataset = 0, FxtDataset = 1, FxDataset = 2 };
FitDatasetKind DatasetKind(bool timeGraph, int reference);

// Appends dataset `reference` (a model function m >= 0, or free curve ~j) to
// fitting function `function`, its own weighting dataset, in use; its range,
// range links and error factors are taken over from the first dataset of
// its kind within the scopes the options keep (the function itself, then
// the other functions of its graph, then those of graphs of its kind).
// Returns its index.
int AddFitDataset(FitState& state, int function, int reference, const DATASETFITDATA& datasetTemplate,
                  FitGraphs& graphs, ModelHost& host, const std::string& numberFormat);

// The choice of listed parameters of the parameter selection: a flag per
// global parameter, per local parameter of each offered function (the
// formula fitting functions with local parameters) and per model row.
struct FitParameterChoice {
    std::vector<char> globals;
    std::vector<int> functions;
    std::vector<std::vector<char>> locals;
    std::vector<char> models;
    bool globalChanged = false, localChanged = false, modelChanged = false;
    bool changed() const { return globalChanged || localChanged || modelChanged; }
};
FitParameterChoice CurrentParameterChoice(const FitState& state, const std::vector<int>& modelRows);
// Makes the choice the listed parameters: a chosen one is listed (and
// varied when it was not listed); one never fitted takes its current value
// as initial value; one not chosen is neither listed nor varied. True when
// a vary flag changed (the fit is to be reset).
bool ApplyParameterChoice(FitState& state, const FitParameterChoice& choice, const std::vector<int>& modelRows,
                          const FitParameterTable& table);

// An entry "%d\t%s" (number from 1) or "%d:   %s" of the selection lists.
std::string TabbedEntry(int index, const std::string& name);
std::string ColonEntry(int index, const std::string& name);

// The combo box entry "title - name" of the parameter selection, shortened
// with "..." to fit 1.09 times `dropWidth` as `width` measures texts.
std::string ShortenedFormulaEntry(const std::string& title, const std::string& name, int dropWidth,
                                  const std::function<int(const std::string&)>& width);

} // namespace analysis
