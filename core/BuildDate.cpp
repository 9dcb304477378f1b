/*
 * Takes a date text apart and packs it into one comparable number. ParseBuildDate() cuts the text
 * into tokens, takeToken() gives each to the first part it fits, and BuildDate::number() tells
 * when all three are known. ThisProgramBuild() runs the compiler's own date through the same path.
 */
#include "core/BuildDate.h"

#include <array>
#include <cctype>
#include <charconv>
#include <strings.h>

namespace {

constexpr std::string_view kSeparators = " ,/-";
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The value of a token made only of decimal digits, or -1 for anything else
// (also for a number too large to matter).
long wholeNumber(std::string_view token)
{
    long value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be consumed, so "14th" yields -1 and not 14.
    if (error != std::errc() || end != token.data() + token.size() || token.empty())
        return -1;
    return value;
}

int monthNumber(std::string_view token)
{
    for (size_t i = 0; i < kMonths.size(); ++i) {
        // Comparing lengths first demands the exact abbreviation: "SEP" gives 9, "Sept" gives 0.
        if (token.size() == kMonths[i].size() && strncasecmp(token.data(), kMonths[i].data(), token.size()) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool startsWithDigit(std::string_view token)
{
    // Needs a token that is not empty; ParseBuildDate() ensures this by starting each one at a
    // non-separator.
    return std::isdigit(static_cast<unsigned char>(token.front())) != 0;
}

void takeToken(std::string_view token, BuildDate& date)
{
    long number = wholeNumber(token);
    if (number >= 1001 && date.year == 0) {
        date.year = static_cast<int32_t>(number);
        return;
    }
    if (date.month == 0 && !startsWithDigit(token)) {
        // An unknown word leaves the month at 0, so a later word can still supply it.
        date.month = monthNumber(token);
        return;
    }
    if (number >= 1 && number <= 31 && date.day == 0)
        date.day = static_cast<int32_t>(number);
}

} // namespace

int32_t BuildDate::number() const
{
    if (year == 0 || month == 0 || day == 0)
        return 0;
    // September 14, 2015 becomes 20150000 + 900 + 14 = 20150914, so later dates give larger
    // numbers.
    return year * 10000 + month * 100 + day;
}

BuildDate ParseBuildDate(std::string_view text)
{
    BuildDate date;
    size_t position = 0;
    while (position < text.size() && date.number() == 0) {
        // Skips a whole run of separators, such as the two blanks the compiler puts before a
        // one-digit day.
        size_t start = text.find_first_not_of(kSeparators, position);
        if (start == std::string_view::npos)
            break;
        size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string_view::npos)
            end = text.size();
        takeToken(text.substr(start, end - start), date);
        position = end;
    }
    return date;
}

ProgramBuild ThisProgramBuild()
{
    ProgramBuild build;
    build.dateText = __DATE__;
    build.date = ParseBuildDate(build.dateText);
    build.buildDate = build.date.number();
    return build;
}
