#pragma once
// What the command-line driver and the benchmarks need to run a model
// plug-in through the program's host: parameters set by name and the node
// count of the last stored point.
#include <string>

#include "core/ModelHost.h"

namespace benchdriver {

// A whole text as a finite number, read without the locale.
bool ParseNumber(const std::string& text, double& value);

// The parameter named `name` (case ignored) of any record, or null.
PARMDESCRIPTOR* FindParameter(MODELRECORD& model, const std::string& name);

// Sets a number or text parameter from its text; false with a message on
// standard error when the model has no such parameter or the text is no
// value for it.
bool SetParameter(MODELRECORD& model, const std::string& name, const std::string& text);

// Nodes of the last stored point over all records (record 0 counted only
// when it has a grid of its own).
int32_t LastNodeCount(const ModelHost& host);

} // namespace benchdriver
