#pragma once
#include <string>

#include "interface/PluginInterface.h"

namespace drift {

// The prefix of a record's output function names: its name used as a format
// with the layer number ("%02d" gives "01"); empty when the name is empty or
// blank. The name may be typed by the user, so it is formatted safely.
std::string FunctionNamePrefix(const LAYERRECORD& record, int layerNumber);

// `text` joined with `prefix` by the record's name style: negative
// "prefix: text", else "text (prefix)"; the text alone without a prefix.
std::string ComposeFunctionName(const std::string& prefix, int nameMode, const std::string& text);

} // namespace drift
