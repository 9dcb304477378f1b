#pragma once
// What the command-line driver and the benchmarks need to run a model
// plug-in through the program's host: parameters found by name or by their
// place in the list of all records, set from text and written as text, and
// the node count of the last stored point.
#include <string>
#include <vector>

#include "core/ModelHost.h"

namespace benchdriver {

// A whole text as a finite number, read without the locale.
bool ParseNumber(const std::string& text, double& value);

// One parameter: its record, its index in the record and its number in the
// list of all parameters (record 0's first, then each layer's).
struct ParameterRef {
    int record = 0;
    int index = 0;
    int number = 0;
    PARMDESCRIPTOR* descriptor = nullptr;
};

// Every parameter of every record, in list order.
std::vector<ParameterRef> AllParameters(MODELRECORD& model);

// The parameters named `name` (case ignored), in list order.
std::vector<ParameterRef> FindParameters(MODELRECORD& model, const std::string& name);

// The parameter named `name` (case ignored) of any record, or null.
PARMDESCRIPTOR* FindParameter(MODELRECORD& model, const std::string& name);

// Sets a number or text parameter from its text; false with a message on
// standard error when the text is no value for it.
bool SetValue(PARMDESCRIPTOR& parameter, const std::string& label, const std::string& text);

// Sets a parameter as SetValue does once the text passes the parameter
// editor's check of a typed value (its number rules and the parameter's
// bounds); a refusal prints the editor's message on standard error.
bool SetChecked(const ParameterRef& target, const std::string& label, const std::string& text);

// Sets the parameter `name` (the first of that name); false with a message
// on standard error when the model has no such parameter or the text is no
// value for it.
bool SetParameter(MODELRECORD& model, const std::string& name, const std::string& text);

// "double", "int", "text" or "bytes"; in parentheses when the type code is
// negative (the parameter is not used under the current settings).
std::string TypeText(int16_t type);

// The value as text: numbers with all their digits, texts quoted, counted
// bytes by their length.
std::string ValueText(const PARMDESCRIPTOR& parameter);

// Nodes of the last stored point over all records (record 0 counted only
// when it has a grid of its own).
int32_t LastNodeCount(const ModelHost& host);

} // namespace benchdriver
