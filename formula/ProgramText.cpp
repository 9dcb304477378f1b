#include "formula/ProgramText.h"

#include "formula/IdentifierCodes.h"
#include "platform/NumberText.h"

#include <array>
#include <cctype>

namespace formula {

bool isBlankText(std::string_view text)
{
    for (char c : text)
        if (!isBlank(c))
            return false;
    return true;
}

std::string_view trimLeft(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trimText(std::string_view text)
{
    text = trimLeft(text);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitProgramLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    auto take = [&](size_t end) {
        std::string line(text.substr(start, end - start));
        size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.erase(comment);
        lines.push_back(std::move(line));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            continue;
        take(i);
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        take(text.size());
    return lines;
}

size_t FindMatchingClose(std::string_view text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']') {
            if (--depth == 0)
                return i;
        }
    }
    return std::string_view::npos;
}

namespace {

// End of the operand that starts at `pos`: a number, or a name with the
// group that follows it, or a group.
size_t operandEnd(std::string_view line, size_t pos)
{
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos >= line.size())
        return pos;
    char c = line[pos];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        double value = 0;
        size_t used = platform::parseDouble(line.substr(pos), value);
        if (used > 0)
            return pos + used;
    }
    size_t end = pos;
    while (end < line.size() && kNameStopChars.find(line[end]) == std::string_view::npos)
        ++end;
    size_t next = end;
    while (next < line.size() && isBlank(line[next]))
        ++next;
    if (next < line.size() && (line[next] == '(' || line[next] == '[')) {
        size_t close = FindMatchingClose(line, next);
        return close == std::string_view::npos ? line.size() : close + 1;
    }
    while (end > pos && isBlank(line[end - 1]))
        --end;
    return end;
}

char previousNonBlank(std::string_view line, size_t pos)
{
    while (pos > 0) {
        char c = line[--pos];
        if (!isBlank(c))
            return c;
    }
    return '\0';
}

} // namespace

void RewriteSigns(std::string& line)
{
    constexpr std::string_view kZeroBefore = "=><&|,([";
    // After "+" and "-" as well as "*/^" the sign is wrapped: "a--b" must
    // read a-(0-b), not (a-0)-b.
    constexpr std::string_view kWrapAfter = "+-*/^";
    int pos = 0;
    while ((pos = FindSign(line, pos)) >= 0) {
        size_t i = static_cast<size_t>(pos);
        char previous = previousNonBlank(line, i);
        if (previous == '\0' || kZeroBefore.find(previous) != std::string_view::npos) {
            line.insert(i, "0");
            pos += 2;
        } else if (kWrapAfter.find(previous) != std::string_view::npos) {
            size_t end = operandEnd(line, i + 1);
            line.insert(end, ")");
            line.insert(i, "(0");
            pos += 3;
        } else {
            pos += 1;
        }
    }
}

namespace {

struct NestedArgumentRule {
    std::string_view name;
    std::array<int, 3> distances; // from the end of the argument list; -1 unused
};

constexpr NestedArgumentRule kNestedRules[] = {
    {"Int", {3, 1, 0}},  {"Int2", {6, 4, 3}},  {"Inti", {3, 1, -1}}, {"Inti2", {6, 4, -1}},
    {"Intw", {5, 3, 2}}, {"Intw2", {9, 7, 6}}, {"Sum", {3, 1, 0}},   {"Sum2", {4, 2, 1}},
    {"Iter", {3, 1, 0}}, {"Root", {3, 1, 0}},  {"Root2", {6, 4, 3}},
};

bool isWordStart(std::string_view line, size_t pos)
{
    constexpr std::string_view kBefore = " \t+-/*^=><&|,()[]";
    return pos == 0 || kBefore.find(line[pos - 1]) != std::string_view::npos;
}

// Argument ranges [begin, end) between the parentheses at open and close.
std::vector<std::pair<size_t, size_t>> splitArguments(std::string_view line, size_t open, size_t close)
{
    std::vector<std::pair<size_t, size_t>> arguments;
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (c == ',' && depth == 0) {
            arguments.emplace_back(start, i);
            start = i + 1;
        }
    }
    arguments.emplace_back(start, close);
    return arguments;
}

// An argument of Int ... Root2 that has no operator character and is not a
// call or an array reference.
bool needsZeroPlus(std::string_view argument)
{
    if (argument.find_first_of(kOperatorChars) != std::string_view::npos)
        return false;
    std::string_view text = trimText(argument);
    size_t end = 0;
    while (end < text.size() && kNameStopChars.find(text[end]) == std::string_view::npos)
        ++end;
    if (end == 0)
        return true;
    size_t next = end;
    while (next < text.size() && isBlank(text[next]))
        ++next;
    return !(next < text.size() && (text[next] == '(' || text[next] == '['));
}

} // namespace

bool IsSingleOperand(std::string_view text)
{
    text = trimText(text);
    if (text.empty())
        return false;
    if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') {
        double value = 0;
        size_t used = platform::parseDouble(text, value);
        return used > 0 && isBlankText(text.substr(used));
    }
    if (text[0] == '(')
        return FindMatchingClose(text, 0) == text.size() - 1;
    size_t end = 0;
    while (end < text.size() && !isBlank(text[end]) && kNameStopChars.find(text[end]) == std::string_view::npos)
        ++end;
    return end > 0 && isBlankText(text.substr(end));
}

void RewriteNestedArguments(std::string& line)
{
    for (const NestedArgumentRule& rule : kNestedRules) {
        size_t from = 0;
        while ((from = line.find(rule.name, from)) != std::string::npos) {
            size_t at = from;
            from += rule.name.size();
            if (!isWordStart(line, at))
                continue;
            size_t open = from;
            while (open < line.size() && isBlank(line[open]))
                ++open;
            if (open >= line.size() || line[open] != '(')
                continue;
            size_t close = FindMatchingClose(line, open);
            if (close == std::string::npos)
                continue;
            auto arguments = splitArguments(line, open, close);
            int count = static_cast<int>(arguments.size());
            // Insert from the last argument back so earlier positions stay valid.
            for (auto it = rule.distances.rbegin(); it != rule.distances.rend(); ++it) {
                int distance = *it;
                int index = count - 1 - distance;
                if (distance < 0 || index < 0)
                    continue;
                auto [begin, end] = arguments[index];
                if (needsZeroPlus(std::string_view(line).substr(begin, end - begin)))
                    line.insert(begin, "0+");
            }
            from = open + 1;
        }
    }
}

} // namespace formula
