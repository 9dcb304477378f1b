#pragma once
// Operations on the fitting state that follow the model: its parameters and
// functions going. The reset and the removals are core/FitStateEdits.h.
#include "core/FitStateEdits.h"

class FittingState;
class ModelHost;

namespace analysis {

// Whether the fit varies a model parameter.
bool VariesModelParameters(const FitState& state);
// The model's parameters changed in number or meaning: the fit starts anew
// and the model parameters leave its list.
void ForgetModelParameters(FitState& state);
// The model's functions are gone: the fitting functions of model functions
// and the fitted datasets of model functions are removed.
void RemoveModelFunctions(FitState& state);

// The model host tells the fitting state of model changes from now on.
void ConnectFittingToModel(ModelHost& host, FittingState& fitting);

} // namespace analysis
