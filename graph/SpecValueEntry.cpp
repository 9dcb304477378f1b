/*
 * Turns a double into the first text of an edit field and reads the field back within fixed
 * bounds, with the lowest double as the mark for an empty field.
 */
#include "graph/SpecValueEntry.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <limits>

namespace graph {

double NoSpecValue()
{
    return std::numeric_limits<double>::lowest();
}

std::string SpecValueText(double value, std::string_view numberFormat)
{
    // The negated comparison also sends NaN, which compares false with everything, to the empty
    // text.
    if (!(value > NoSpecValue()))
        return {};
    std::string text = platform::formatDouble(value, numberFormat);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

bool ReadSpecValue(void* owner, frame::NumberEditField& edit, const std::string& caption, double& value)
{
    double read = 0.0;
    const int code = frame::ReadNumberFromEdit(owner, &edit, read, caption, 0, -1e150, "-1e150", 0, 1e150, "1e150",
                                               platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok)
        return false;
    value = read;
    return true;
}

} // namespace graph
