#pragma once
// The bounds within which the parameter sheet takes a typed number, looked
// up by parameter, so that other ways of setting parameters (the command-line
// driver) refuse what the sheet refuses, with the sheet's own messages.
#include <string>

#include "editor/ParameterFields.h"

namespace editor {

// The bounds of parameter `parm` of record 0 (`layer` false) or of a layer
// record, as its page checks a typed value; null when no page takes it as a
// number of its own (a set's parameters, a page's selectors).
const NumberBounds* ParameterBoundsOf(bool layer, int parm);

// Reads `text` as the sheet's fields read a number and checks it against
// the parameter's bounds. A refusal is shown as the sheet shows it, naming
// the parameter `name`; on success the number is in `value`. A thread count
// is checked by its magnitude: its sign is the page's "optimise" box.
bool CheckTypedParameter(bool layer, int parm, const std::string& name, const std::string& text, double& value);

} // namespace editor
