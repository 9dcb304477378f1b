#pragma once
#include <cstdint>
#include <string_view>

// The program's build date, taken apart from the compiler's date text
// ("Sep 14 2015"). A part that is not found stays 0, and then the date
// number is 0 too and the About box shows the text itself.
struct BuildDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;

    // yyyymmdd, or 0 when the year, month or day is missing.
    int32_t number() const;
    bool operator==(const BuildDate&) const = default;
};

// Splits `text` at blanks, commas, slashes and hyphens. Taking the tokens in
// order until all three parts are known: a whole number of at least 1001 is the
// year (the first one only); while no month is known, a token that does not
// start with a digit is the month when it is an English month abbreviation
// ("Jan" ... "Dec", any case); a whole number from 1 to 31 is the day (the
// first one only).
BuildDate ParseBuildDate(std::string_view text);

// The build revision of the program.
constexpr int32_t kBuildRevision = 1;

// The build of this program: the compiler's date text (the About box shows it
// when no date could be read from it), the date taken apart, its yyyymmdd
// number and the build revision. The project and defaults files carry them.
struct ProgramBuild {
    std::string_view dateText;
    BuildDate date;
    int32_t buildDate = 0;
    int32_t buildRevision = kBuildRevision;
};

// The build of the program this file is compiled into.
ProgramBuild ThisProgramBuild();
