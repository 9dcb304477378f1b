/*
 * Compares two looks entry by entry and words the differences for a report. Compare runs the texts
 * and then the number arrays through the same template, which matches entries by their place and
 * leaves the comparison of a matched pair to a callback. Arrays are compared by bits and summed up
 * in one difference each. Describe turns a difference into one printable line.
 */
#include "tools/walk/oracle/Look.h"

#include "platform/TextFormat.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>

namespace oracle {

namespace {

constexpr const char* kNone = "(none)";

// Seventeen significant digits tell any two different doubles apart, so values that differ only in
// the last bit still print differently.
std::string Number(double value)
{
    return std::isnan(value) ? std::string("NaN") : platform::formatText("%.17g", {value});
}

// The first differing value of two arrays of one length, and how many differ.
void CompareArrays(const std::string& window, const std::string& where, const std::vector<double>& shown,
                   const std::vector<double>& fresh, std::vector<Difference>& out)
{
    // Arrays of different length give this one difference; returning here also keeps the loop
    // below within both arrays.
    if (shown.size() != fresh.size()) {
        out.push_back(
            {window, where + ", number of values", std::to_string(shown.size()), std::to_string(fresh.size())});
        return;
    }
    size_t first = shown.size();
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (SameNumber(shown[i], fresh[i]))
            continue;
        // Only the first differing index is kept. For shown {1, 2, 3} and fresh {1, 5, 6} the
        // report names value 2, "2 of 3 differ", shown 2 and fresh 5.
        if (differing++ == 0)
            first = i;
    }
    if (differing == 0)
        return;
    out.push_back({window,
                   where + ", value " + std::to_string(first + 1) + " (" + std::to_string(differing) + " of " +
                       std::to_string(shown.size()) + " differ)",
                   Number(shown[first]), Number(fresh[first])});
}

// A text present on one side only is always a difference; the overload for numbers lets an entry
// opt out.
bool Required(const std::string&)
{
    return true;
}

bool Required(const Look::Numbers& numbers)
{
    return numbers.required;
}

template <typename T, typename Same>
void CompareEntries(const std::string& window, const std::vector<std::pair<std::string, T>>& shown,
                    const std::vector<std::pair<std::string, T>>& fresh, Same same, std::vector<Difference>& out)
{
    // The map points into `fresh`, which must stay unchanged during the comparison. If a place
    // occurs twice, emplace keeps the first entry.
    std::map<std::string, const T*> freshByPlace;
    for (const auto& [where, value] : fresh)
        freshByPlace.emplace(where, &value);
    std::map<std::string, bool> seen;
    for (const auto& [where, value] : shown) {
        seen[where] = true;
        const auto found = freshByPlace.find(where);
        if (found == freshByPlace.end()) {
            if (Required(value))
                out.push_back({window, where, "shown", kNone});
        } else {
            same(where, value, *found->second, out);
        }
    }
    for (const auto& [where, value] : fresh)
        if (!seen.contains(where) && Required(value))
            out.push_back({window, where, kNone, "shown"});
}

// A text as one line of a report: control characters as "?", line breaks
// as "|", and at most 200 bytes.
std::string Printable(const std::string& text)
{
    constexpr size_t kLongest = 200;
    std::string line;
    // The cast matters where char is signed: the bytes of a UTF-8 character would be negative
    // there and turn into "?".
    for (const char c : text.substr(0, kLongest))
        line += c == '\n' ? '|' : (static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    return text.size() > kLongest ? line + "..." : line;
}

} // namespace

std::string Describe(const Difference& difference)
{
    // An entry with neither side filled is the closing "and N more differences" line, which has no
    // values to quote.
    if (difference.shown.empty() && difference.fresh.empty())
        return "window '" + Printable(difference.window) + "': " + Printable(difference.where);
    return "window '" + Printable(difference.window) + "', " + Printable(difference.where) + ": shown '" +
        Printable(difference.shown) + "', fresh '" + Printable(difference.fresh) + "'";
}

void Look::Text(std::string where, std::string text)
{
    m_texts.emplace_back(std::move(where), std::move(text));
}

void Look::Values(std::string where, std::vector<double> values, bool required)
{
    m_values.emplace_back(std::move(where), Numbers{std::move(values), required});
}

bool SameNumber(double a, double b)
{
    // Comparing bits tells 0.0 from -0.0, which == would not. NaN is tested apart because its bits
    // can vary.
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

std::vector<Difference> Compare(const Look& shown, const Look& fresh, size_t limit)
{
    const std::string& window = shown.window();
    std::vector<Difference> out;
    CompareEntries(
        window, shown.texts(), fresh.texts(),
        [&](const std::string& where, const std::string& a, const std::string& b, std::vector<Difference>& into) {
            if (a != b)
                into.push_back({window, where, a, b});
        },
        out);
    CompareEntries(
        window, shown.values(), fresh.values(),
        [&](const std::string& where, const Look::Numbers& a, const Look::Numbers& b, std::vector<Difference>& into) {
            CompareArrays(window, where, a.values, b.values, into);
        },
        out);
    // The result can hold `limit` + 1 entries: nine differences with a limit of 6 give six and
    // "and 3 more differences". Callers pass SIZE_MAX to get them all.
    if (out.size() > limit) {
        const size_t more = out.size() - limit;
        out.resize(limit);
        out.push_back({window, "and " + std::to_string(more) + " more differences", {}, {}});
    }
    return out;
}

} // namespace oracle
