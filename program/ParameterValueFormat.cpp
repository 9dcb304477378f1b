/*
 * Converts between a printf-style format text and the pair of digit count and exponent choice. The
 * two directions mirror each other: "%-.8e" reads as 9 digits with exponent and is written back as
 * "%-.8e".
 */
#include "program/ParameterValueFormat.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ProgramStrings.h"

#include <algorithm>
#include <cctype>

namespace program {

ParameterValueFormat ReadParameterValueFormat(std::string_view format)
{
    ParameterValueFormat result;
    result.alwaysExponent = !format.empty() && (format.back() == 'e' || format.back() == 'E');
    int digits = 0;
    const size_t point = format.find('.');
    // Stopping once the number reaches 100 prevents overflow and loses nothing, as the clamp
    // lowers it to 14 anyway. Without a "." the count stays 0 and is raised to 4.
    if (point != std::string_view::npos)
        for (size_t i = point + 1;
             i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])) && digits < 100; ++i)
            digits = digits * 10 + (format[i] - '0');
    if (result.alwaysExponent)
        ++digits;
    result.digits = std::clamp(digits, ParameterValueFormat::kFewestDigits, ParameterValueFormat::kMostDigits);
    return result;
}

std::string ParameterValueFormatText(const ParameterValueFormat& format)
{
    // The doubled percent sign leaves a literal one in the resulting format.
    return format.alwaysExponent ? platform::formatText("%%-.%de", {format.digits - 1})
                                 : platform::formatText("%%-.%dg", {format.digits});
}

std::string ExponentChoiceText(int digits)
{
    RegisterProgramStrings();
    return platform::formatText(platform::loadString(ids::ExponentChoice), {digits});
}

} // namespace program
