/*
 * Converts between printf-style number formats and the digit count with exponent flag that the
 * options sheet edits. ReadNumberFormat and BuildNumberFormat are counterparts and must count
 * digits alike.
 */
#include "frame/NumberFormats.h"

#include "frame/DialogStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace frame {

int MostDigits(int format)
{
    // Formats are numbered from 0, so 1 is the second one.
    return format == 1 ? 7 : 14;
}

bool FitsDigitList(const NumberFormatChoice& choice, int format)
{
    return choice.digits >= kFewestDigits && choice.digits <= MostDigits(format);
}

NumberFormatChoice ReadNumberFormat(std::string_view format)
{
    NumberFormatChoice choice;
    choice.exponent = !format.empty() && (format.back() == 'e' || format.back() == 'E');
    const size_t point = format.find('.');
    if (point != std::string_view::npos) {
        // The cap at 1000 keeps a long run of digits from overflowing int; FitsDigitList then
        // rejects such a count.
        for (size_t i = point + 1; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
            choice.digits = std::min(choice.digits * 10 + (format[i] - '0'), 1000);
    }
    // An 'e' format prints one digit before the point, so ".13e" means 14 digits.
    // BuildNumberFormat takes that one off again.
    if (choice.exponent)
        ++choice.digits;
    return choice;
}

std::string BuildNumberFormat(const NumberFormatChoice& choice)
{
    if (choice.exponent)
        return platform::formatText("%%-.%de", {choice.digits - 1});
    return platform::formatText("%%-.%dg", {choice.digits});
}

std::string ExponentWhenNeededText(int digits)
{
    RegisterDialogStrings();
    return platform::formatText(platform::loadString(ids::ExponentWhenNeeded), {digits});
}

} // namespace frame
