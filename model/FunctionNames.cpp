/*
 * Builds a record's function-name prefix from its name and layer number, then joins that prefix to
 * a function's text.
 */
#include "model/FunctionNames.h"

#include <cstring>

#include "platform/TextFormat.h"

namespace drift {

std::string FunctionNamePrefix(const LAYERRECORD& record, int layerNumber)
{
    // The name may fill its whole array without a terminator, so the length is bounded.
    const std::string name(record.name, strnlen(record.name, kLayerNameSize));
    if (name.find_first_not_of(' ') == std::string::npos)
        return {};
    return platform::formatText(name, {layerNumber});
}

std::string ComposeFunctionName(const std::string& prefix, int nameMode, const std::string& text)
{
    if (prefix.empty())
        return text;
    if (nameMode < 0)
        return prefix + ": " + text;
    return text + " (" + prefix + ")";
}

} // namespace drift
