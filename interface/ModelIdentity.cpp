/*
 * Turns a build date into year-month-day form and decides which stored data versions are accepted.
 * The date is cut into tokens, and each is recognised by its form rather than its position, so the
 * order of the parts does not matter.
 */
#include "interface/ModelIdentity.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/TextFormat.h"

namespace drift {

namespace {

std::vector<std::string_view> SplitDateTokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t start = 0;
    // The loop runs one step past the last character so that the end closes the last token as a
    // separator would. Repeated separators, as in "Jul  1 2013", give no empty token, which lets
    // FormatBuildDate read token[0].
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && std::string_view(" ,/-").find(text[i]) == std::string_view::npos)
            continue;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return tokens;
}

// The value of a token that is wholly a decimal number, or -1.
long WholeNumber(std::string_view token)
{
    // Nine digits at most, so the value fits even a 32-bit long.
    if (token.empty() || token.size() > 9)
        return -1;
    long value = 0;
    for (char c : token) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Ignores case and counts from 1; 0 means no month, which leaves the caller free to try a later
// token.
int MonthNumber(std::string_view token)
{
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (token.size() != 3)
        return 0;
    for (size_t m = 0; m < kMonths.size(); ++m) {
        bool equal = true;
        for (size_t i = 0; i < 3; ++i)
            equal = equal &&
                std::tolower(static_cast<unsigned char>(token[i])) ==
                    std::tolower(static_cast<unsigned char>(kMonths[m][i]));
        if (equal)
            return static_cast<int>(m) + 1;
    }
    return 0;
}

} // namespace

std::string FormatBuildDate(std::string_view compilerDate)
{
    long year = 0;
    int month = 0, day = 0;
    for (std::string_view token : SplitDateTokens(compilerDate)) {
        if (year && month && day)
            break;
        const long number = WholeNumber(token);
        // In "Jul 11 2013" the first token sets month 7, 11 is too small for a year and becomes
        // the day, and 2013 becomes the year. A number from 32 to 1000 fits nothing and is passed
        // over.
        if (number > 1000 && !year)
            year = number;
        else if (!std::isdigit(static_cast<unsigned char>(token[0])) && !month)
            month = MonthNumber(token);
        else if (number >= 1 && number <= 31 && !day)
            day = static_cast<int>(number);
    }
    if (!(year && month && day))
        return std::string(compilerDate);
    return platform::formatText("%d-%02d-%02d", {year, month, day});
}

bool IsCompatibleDataVersion(int32_t major, int32_t minor)
{
    // The minor number counts only under major 0: 0.73 is refused, 1.0 accepted.
    return major > 0 || (major == 0 && minor >= 74);
}

} // namespace drift
