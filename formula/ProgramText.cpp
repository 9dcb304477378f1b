#include "formula/ProgramText.h"

#include "formula/IdentifierCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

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

int NestingDepth(std::string_view text)
{
    int depth = 0, deepest = 0;
    for (char c : text) {
        if (c == '(' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
    }
    return deepest;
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

// RewriteSigns works on the line as it would be after its insertions so far,
// without inserting into it: the rewritten part is built in `m_out`, the rest
// is the original text from `m_next` on, and the ")" still to be inserted
// into that rest are counted by the original position they go before. So
// each character is copied once, whatever the number of signs.
class SignRewriter {
public:
    explicit SignRewriter(std::string_view line)
        : m_line(line)
    {
        m_out.reserve(line.size() + line.size() / 4);
    }

    std::string run();

private:
    // A place in the rest of the line: before original character `index`,
    // after `passed` of the ")" to be inserted there.
    struct Place {
        size_t index;
        int passed;
    };

    int closesAt(size_t index) const
    {
        auto found = m_closes.find(index);
        return found == m_closes.end() ? 0 : found->second;
    }
    bool atInsertedClose(Place p) const { return p.passed < closesAt(p.index); }
    bool atEnd(Place p) const { return p.index >= m_line.size() && !atInsertedClose(p); }
    char charAt(Place p) const { return atInsertedClose(p) ? ')' : m_line[p.index]; }
    Place advance(Place p) const { return atInsertedClose(p) ? Place{p.index, p.passed + 1} : Place{p.index + 1, 0}; }

    void copyUpTo(size_t end);
    char previousNonBlank() const;
    Place skipBlanks(Place p) const;
    size_t operandEnd(Place p) const;
    size_t powerChainEnd(Place p) const;
    size_t matchingCloseEnd(Place open) const;

    std::string_view m_line;
    std::string m_out;
    size_t m_next = 0;
    std::map<size_t, int> m_closes;
};

// Copies the original text up to `end`, with the ")" to be inserted before
// its characters (before `end` itself too).
void SignRewriter::copyUpTo(size_t end)
{
    while (!m_closes.empty() && m_closes.begin()->first <= end) {
        auto [index, count] = *m_closes.begin();
        m_out.append(m_line.substr(m_next, index - m_next));
        m_out.append(static_cast<size_t>(count), ')');
        m_next = index;
        m_closes.erase(m_closes.begin());
    }
    m_out.append(m_line.substr(m_next, end - m_next));
    m_next = end;
}

char SignRewriter::previousNonBlank() const
{
    for (size_t pos = m_out.size(); pos > 0; --pos)
        if (!isBlank(m_out[pos - 1]))
            return m_out[pos - 1];
    return '\0';
}

SignRewriter::Place SignRewriter::skipBlanks(Place p) const
{
    while (!atEnd(p) && isBlank(charAt(p)))
        p = advance(p);
    return p;
}

// Where the ")" after the operand that starts at `p` goes (an original
// position): after a number, or a name with the group that follows it, or a
// group.
size_t SignRewriter::operandEnd(Place p) const
{
    p = skipBlanks(p);
    if (atEnd(p))
        return p.index;
    const char c = charAt(p);
    if (!atInsertedClose(p) && (std::isdigit(static_cast<unsigned char>(c)) || c == '.')) {
        // A ")" still to be inserted ends the number as any separator would.
        auto close = m_closes.lower_bound(p.index);
        const size_t limit = close == m_closes.end() ? m_line.size() : close->first;
        double value = 0;
        size_t used = ReadNumber(m_line.substr(p.index, limit - p.index), value);
        if (used > 0)
            return p.index + used;
    }
    const Place start = p;
    while (!atEnd(p) && kNameStopChars.find(charAt(p)) == std::string_view::npos)
        p = advance(p);
    if (!atEnd(p) && !atInsertedClose(p) && (charAt(p) == '(' || charAt(p) == '['))
        return matchingCloseEnd(p);
    // The name ran over original characters only; its trailing blanks stay outside.
    size_t end = p.index;
    while (end > start.index && isBlank(m_line[end - 1]))
        --end;
    return end;
}

// Where the ")" goes after the operand that starts at `p` together with the
// powers that follow it: "b^c^d", "b^-c" (whose sign is wrapped in its turn).
// A ")" still to be inserted ends the chain, as the group it closes does.
size_t SignRewriter::powerChainEnd(Place p) const
{
    size_t end = operandEnd(p);
    for (;;) {
        Place next = skipBlanks(Place{end, 0});
        if (atEnd(next) || atInsertedClose(next) || charAt(next) != '^')
            return end;
        next = skipBlanks(advance(next));
        if (!atEnd(next) && !atInsertedClose(next) && (charAt(next) == '+' || charAt(next) == '-'))
            next = advance(next);
        end = operandEnd(next);
    }
}

// Past the parenthesis or bracket that closes the one at `open`; the end of
// the line when none does.
size_t SignRewriter::matchingCloseEnd(Place open) const
{
    int depth = 0;
    for (Place p = open; !atEnd(p); p = advance(p)) {
        const char c = charAt(p);
        if (!atInsertedClose(p) && (c == '(' || c == '['))
            ++depth;
        else if ((c == ')' || c == ']') && --depth == 0)
            return atInsertedClose(p) ? p.index : p.index + 1;
    }
    return m_line.size();
}

std::string SignRewriter::run()
{
    constexpr std::string_view kZeroBefore = "=><&|,([";
    // After "*/^" the sign is wrapped with its operand alone: a*-b^2 is
    // a*(0-b)^2, 2^-x^2 is (2^(0-x))^2, as stored programs are written for.
    constexpr std::string_view kWrapAfter = "*/^";
    // After "+" and "-" the wrap takes the powers of the operand too, so
    // that the sign binds as a leading one does: a--b is a-(0-b) and
    // 3+-3^2 is 3+(0-3^2).
    constexpr std::string_view kWrapPowersAfter = "+-";
    int sign;
    while ((sign = FindSign(m_line, static_cast<int>(m_next))) >= 0) {
        const size_t i = static_cast<size_t>(sign);
        copyUpTo(i);
        const char previous = previousNonBlank();
        if (previous == '\0' || kZeroBefore.find(previous) != std::string_view::npos) {
            m_out += '0';
        } else if (kWrapAfter.find(previous) != std::string_view::npos) {
            ++m_closes[operandEnd(Place{i + 1, 0})];
            m_out += "(0";
        } else if (kWrapPowersAfter.find(previous) != std::string_view::npos) {
            ++m_closes[powerChainEnd(Place{i + 1, 0})];
            m_out += "(0";
        }
        m_out += m_line[i];
        m_next = i + 1;
    }
    copyUpTo(m_line.size());
    return std::move(m_out);
}

} // namespace

void RewriteSigns(std::string& line)
{
    line = SignRewriter(line).run();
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
        size_t used = ReadNumber(text, value);
        return used > 0 && isBlankText(text.substr(used));
    }
    if (text[0] == '(')
        return FindMatchingClose(text, 0) == text.size() - 1;
    size_t end = 0;
    while (end < text.size() && !isBlank(text[end]) && kNameStopChars.find(text[end]) == std::string_view::npos)
        ++end;
    return end > 0 && isBlankText(text.substr(end));
}

namespace {

// Inserts "0+" at each of the positions (ascending) in one pass.
void insertZeroPlus(std::string& line, const std::vector<size_t>& positions)
{
    std::string out;
    out.reserve(line.size() + 2 * positions.size());
    size_t copied = 0;
    for (size_t at : positions) {
        out.append(line, copied, at - copied);
        out += "0+";
        copied = at;
    }
    out.append(line, copied);
    line = std::move(out);
}

} // namespace

void RewriteNestedArguments(std::string& line)
{
    for (const NestedArgumentRule& rule : kNestedRules) {
        // The decisions read the line as it was before this name's
        // insertions, which only go in front of arguments already decided.
        std::vector<size_t> insertions;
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
            for (int distance : rule.distances) {
                int index = count - 1 - distance;
                if (distance < 0 || index < 0)
                    continue;
                auto [begin, end] = arguments[index];
                if (needsZeroPlus(std::string_view(line).substr(begin, end - begin)))
                    insertions.push_back(begin);
            }
            from = open + 1;
        }
        if (insertions.empty())
            continue;
        std::sort(insertions.begin(), insertions.end());
        insertZeroPlus(line, insertions);
    }
}

} // namespace formula
