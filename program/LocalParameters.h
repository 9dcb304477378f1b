#pragma once
// The local parameters of one program as the "Parameter values" dialog
// edits them: the working list from the program's records and live values,
// with the fitting records of the fitting function the program is.
#include "core/FitRecords.h"
#include "formula/EqData.h"
#include "formula/LocalValues.h"
#include "program/ParameterList.h"

namespace program {

// The position of formula `formula` of graph `graph` in the fitting
// function list; -1 when it is no fitting function.
int FittingFunctionOf(const FitState& state, int graph, int formula);

// The working list of `record`'s local parameters, each with its live value;
// with `fitRecords` (a fitting function's) the rows keep fitting records,
// new ones taking `fitTemplate`.
ParameterList LocalParameterList(const formula::EQDATA& record, const formula::LocalValues& live,
                                 const std::vector<PARMFITDATA>* fitRecords, const PARMFITDATA& fitTemplate);

} // namespace program
