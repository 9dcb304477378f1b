#pragma once
// The units in which the bundled model's parameters are entered, as its
// parameter editor labels them, by record kind and parameter name; for the
// parameter list of the simulate driver.
#include <string_view>

namespace benchdriver {

// The unit of parameter `name` of the system record (record 0) or of a layer
// record; empty for a number without unit or a parameter the table does not
// know.
std::string_view ParameterUnit(bool layerRecord, std::string_view name);

} // namespace benchdriver
