/*
 * Reads a typed parameter list line by line into signature codes and canonical text.
 * ParseFormalParameters splits the text, sets each line's comment aside and hands the rest to a
 * LineReader, which moves one position through it and returns a canonical form and a code for each
 * parameter. The names accepted so far are shared by the readers of all lines, so a duplicate is
 * found across lines. A failure is passed up as a message, gets its line index at the top and ends
 * the reading with no partial result.
 */
#include "program/FormalParameters.h"

#include "formula/FuncArgInfo.h"
#include "formula/Opcodes.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ProgramStrings.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace program {

namespace {

constexpr size_t kLongestLine = 2000;
constexpr size_t kMostParameters = 20;
constexpr int kMostDimensions = 20;
constexpr int kMostFunctionArguments = 3;
constexpr int kFirstBuiltInFunction = 19;
constexpr int kLastBuiltInFunction = 81;

// A message of the formal parameter list's rules.
std::string FormalMessage(uint32_t id)
{
    RegisterProgramStrings();
    return platform::loadString(id);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Compares without regard to letter case. The casts keep characters with a negative value valid as
// arguments of tolower.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a function parameter's argument: it only documents the
// function, but must still look like a name.
bool ArgumentNameAllowed(std::string_view name)
{
    // An argument may be left unnamed, as in loc(f( , )).
    if (name.empty())
        return true;
    if (std::isdigit(static_cast<unsigned char>(name.front())))
        return false;
    if (name.find_first_of("+-/*^=,().!?<>;:[]{}|\\'%\"") != std::string_view::npos)
        return false;
    // Both end opcodes are included, and the built-in names are refused in any letter case.
    for (int op = kFirstBuiltInFunction; op <= kLastBuiltInFunction; ++op)
        if (SameName(name, formula::opcodeName(op)))
            return false;
    return true;
}

// Holds no line number, since LineReader sees a single line; ParseFormalParameters adds the index.
// An empty optional of it means success.
struct Failure {
    std::string message;
};

// Reads one line's parameters from its content.
class LineReader {
public:
    // Keeps views and references, so the content, the check and the name list must outlive the
    // reader.
    LineReader(std::string_view content, std::string_view subroutine, const CheckParameterName& check,
               std::vector<std::string>& names)
        : m_text(content)
        , m_subroutine(subroutine)
        , m_check(check)
        , m_names(names)
    {
    }

    // The canonical forms and codes of the line's parameters, or the error.
    std::optional<Failure> Read(std::vector<std::string>& forms, std::vector<std::uint8_t>& codes)
    {
        // Leading commas are passed over, so a line may begin with the comma that separates it
        // from the line before.
        while (m_pos < m_text.size() && m_text[m_pos] == ',')
            ++m_pos;
        while (m_pos < m_text.size()) {
            std::string form;
            int code = 0;
            bool closedByLoc = false;
            if (auto failure = ReadParameter(form, code, closedByLoc))
                return failure;
            forms.push_back(std::move(form));
            codes.push_back(static_cast<std::uint8_t>(code));
            // Array and function forms stop right after their closing parenthesis, while the other
            // two have already passed the comma; here the separator is still to be skipped.
            if (closedByLoc) {
                while (m_pos < m_text.size() && m_text[m_pos] == ',')
                    ++m_pos;
            }
        }
        return std::nullopt;
    }

private:
    // Looks ahead without moving m_pos and sets `open` only on success. The parenthesis is
    // required, so a value parameter named loc or location is not taken for an address.
    bool AtLoc(size_t& open) const
    {
        size_t p = m_pos;
        while (p < m_text.size() && IsBlank(m_text[p]))
            ++p;
        if (m_text.size() - p < 3 || !SameName(m_text.substr(p, 3), "loc"))
            return false;
        p += 3;
        while (p < m_text.size() && IsBlank(m_text[p]))
            ++p;
        if (p >= m_text.size() || m_text[p] != '(')
            return false;
        open = p;
        return true;
    }

    // Runs the caller's check first, when there is one, then compares with the subroutine and all
    // names accepted so far. The name is recorded only after it passes, so it is never compared
    // with itself.
    std::optional<Failure> CheckName(const std::string& name)
    {
        std::string refusal = m_check ? m_check(name) : std::string();
        if (!refusal.empty())
            return Failure{std::move(refusal)};
        if (SameName(name, m_subroutine))
            return Failure{FormalMessage(ids::FormalNamedLikeSubroutine)};
        for (const std::string& earlier : m_names)
            if (SameName(name, earlier))
                return Failure{platform::formatText(FormalMessage(ids::FormalDuplicate), {name})};
        m_names.push_back(name);
        return std::nullopt;
    }

    // Reads from m_pos and leaves it where the next parameter can start. The first delimiter after
    // the name inside loc( decides the form: ) is a plain address, [ an array and ( a function.
    std::optional<Failure> ReadParameter(std::string& form, int& code, bool& closedByLoc)
    {
        size_t open = 0;
        if (!AtLoc(open)) {
            // A value parameter runs to the next comma.
            const size_t comma = std::min(m_text.find(',', m_pos), m_text.size());
            std::string name(TrimBlanks(m_text.substr(m_pos, comma - m_pos)));
            // Past the comma, or at the end when there is none; a single comma at the end of the
            // line thus adds no parameter.
            m_pos = comma < m_text.size() ? comma + 1 : comma;
            if (auto failure = CheckName(name))
                return failure;
            form = name;
            code = formula::kFormalValue;
            return std::nullopt;
        }
        size_t start = open + 1;
        while (start < m_text.size() && IsBlank(m_text[start]))
            ++start;
        const size_t stop = m_text.find_first_of(")[(,", start);
        if (stop == std::string_view::npos || m_text[stop] == ',')
            return Failure{FormalMessage(ids::FormalAddressSyntax)};
        std::string name(TrimBlanks(m_text.substr(start, stop - start)));
        if (auto failure = CheckName(name))
            return failure;
        m_pos = stop + 1;
        switch (m_text[stop]) {
        case ')': {
            // What follows up to the next comma is ignored.
            const size_t comma = std::min(m_text.find(',', m_pos), m_text.size());
            m_pos = comma < m_text.size() ? comma + 1 : comma;
            form = "loc(" + name + ")";
            code = formula::kFormalReference;
            return std::nullopt;
        }
        case '[': closedByLoc = true; return ReadArray(name, form, code);
        default: closedByLoc = true; return ReadFunction(name, form, code);
        }
    }

    // After "loc(name[": the dimensions, "]" and ")".
    std::optional<Failure> ReadArray(const std::string& name, std::string& form, int& code)
    {
        // Empty brackets already mean one dimension and each comma adds one: loc(a[,,]) has 3,
        // becomes loc(a[ , , ]) and gets kFormalReference + 3.
        int dimensions = 1;
        for (;; ++m_pos) {
            if (m_pos >= m_text.size())
                return Failure{FormalMessage(ids::FormalMissingBracket)};
            const char c = m_text[m_pos];
            if (c == ']')
                break;
            // Counted before the test, so 19 commas pass and the twentieth is refused.
            if (c == ',' && ++dimensions > kMostDimensions)
                return Failure{FormalMessage(ids::FormalTooManyDimensions)};
            if (c != ',' && !IsBlank(c))
                return Failure{FormalMessage(ids::FormalDimensionCharacters)};
        }
        ++m_pos;
        if (!SkipBlanksTo(')'))
            return Failure{FormalMessage(ids::FormalArrayParenthesis)};
        form = "loc(" + name + "[";
        for (int d = 1; d < dimensions; ++d)
            form += " ,";
        form += " ])";
        code = formula::kFormalReference + dimensions;
        return std::nullopt;
    }

    // Blanks, then `c`, which is passed; false when anything else comes.
    bool SkipBlanksTo(char c)
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    // After "loc(name(": the arguments, ")" and the ")" closing "loc(".
    std::optional<Failure> ReadFunction(const std::string& name, std::string& form, int& code)
    {
        std::vector<int> kinds; // 0 value, 1 address, 2 and 3 arrays of one and two dimensions
        std::string arguments;
        // Set after an address argument, whose own comma or the closing parenthesis is still
        // unread. The empty text before that delimiter then ends the argument instead of adding an
        // unnamed one.
        bool afterAddress = false;
        for (;;) {
            // Each round takes the text up to the next delimiter. For loc(f(x, loc(m[,]))) the
            // first finds x, the second finds loc and reads the address, and the third finds the
            // closing parenthesis with nothing before it.
            const size_t stop = m_text.find_first_of("(),", m_pos);
            if (stop == std::string_view::npos)
                return Failure{FormalMessage(ids::FormalFunctionSyntax)};
            const std::string_view text = TrimBlanks(m_text.substr(m_pos, stop - m_pos));
            const char c = m_text[stop];
            m_pos = stop + 1;
            if (c == '(') {
                if (!SameName(text, "loc"))
                    return Failure{FormalMessage(ids::FormalArgumentLoc)};
                int kind = 0;
                std::string argument;
                if (auto failure = ReadAddressArgument(kind, argument))
                    return failure;
                if (static_cast<int>(kinds.size()) == kMostFunctionArguments)
                    return Failure{FormalMessage(ids::FormalTooManyArguments)};
                arguments += (kinds.empty() ? "" : ", ") + argument;
                kinds.push_back(kind);
                afterAddress = true;
                continue;
            }
            const bool closing = c == ')';
            // f() has no argument, but f(,) has two unnamed ones, because a comma shows that the
            // list is not empty.
            const bool noArgument = text.empty() && (afterAddress || (closing && kinds.empty()));
            afterAddress = false;
            if (!noArgument) {
                if (!ArgumentNameAllowed(text))
                    return Failure{FormalMessage(ids::FormalFunctionSyntax)};
                if (static_cast<int>(kinds.size()) == kMostFunctionArguments)
                    return Failure{FormalMessage(ids::FormalTooManyArguments)};
                // An unnamed argument, or any one after the first, is set off by a blank.
                arguments += std::string(kinds.empty() ? "" : ",") + (kinds.empty() && !text.empty() ? "" : " ");
                arguments += std::string(text);
                kinds.push_back(0);
            }
            if (closing)
                break;
        }
        if (kinds.empty())
            arguments = " ";
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return Failure{FormalMessage(ids::FormalMismatched)};
        if (m_text[m_pos] != ')')
            return Failure{FormalMessage(ids::FormalFunctionSyntax)};
        ++m_pos;
        int type = 0;
        // Packs the kinds as base-5 digits with the first argument lowest. Each kind is raised by
        // one so that zero means no argument: kinds 0 and 3 give 4 * 5 + 1 = 21, and three
        // arguments reach at most 124.
        for (size_t i = kinds.size(); i-- > 0;)
            type = type * 5 + kinds[i] + 1;
        form = "loc(" + name + "(" + arguments + "))";
        code = formula::kFormalFirstFunction + type;
        return std::nullopt;
    }

    // After an argument's "loc(": its name and ")" or "[...])".
    std::optional<Failure> ReadAddressArgument(int& kind, std::string& argument)
    {
        const size_t stop = m_text.find_first_of("[)", m_pos);
        if (stop == std::string_view::npos)
            return Failure{FormalMessage(ids::FormalFunctionSyntax)};
        const std::string_view name = TrimBlanks(m_text.substr(m_pos, stop - m_pos));
        if (!ArgumentNameAllowed(name))
            return Failure{FormalMessage(ids::FormalFunctionSyntax)};
        m_pos = stop + 1;
        if (m_text[stop] == ')') {
            kind = 1;
            argument = "loc(" + std::string(name) + ")";
            return std::nullopt;
        }
        int dimensions = 1;
        for (;; ++m_pos) {
            if (m_pos >= m_text.size())
                return Failure{FormalMessage(ids::FormalFunctionSyntax)};
            const char c = m_text[m_pos];
            if (c == ']')
                break;
            // Two dimensions at most: they give kind 3, the largest that ReadFunction's base-5
            // digits can hold.
            if (c == ',' && ++dimensions > 2)
                return Failure{FormalMessage(ids::FormalArgumentDimensions)};
            if (c != ',' && !IsBlank(c))
                return Failure{FormalMessage(ids::FormalDimensionCharacters)};
        }
        ++m_pos;
        if (!SkipBlanksTo(')'))
            return Failure{FormalMessage(ids::FormalArgumentBracket)};
        kind = 1 + dimensions;
        argument = "loc(" + std::string(name) + (dimensions == 1 ? "[])" : "[,])");
        return std::nullopt;
    }

    std::string_view m_text;
    // Index of the next unread character; it stays within 0 to the length of m_text, which substr
    // needs.
    size_t m_pos = 0;
    std::string_view m_subroutine;
    const CheckParameterName& m_check;
    std::vector<std::string>& m_names;
};

// The lines are views into `text`, which must stay alive. Empty text gives one empty line, and a
// final line break gives an empty last line, so indexes match the typed lines.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (true) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line.substr(0, std::min(line.size(), kLongestLine)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

std::variant<FormalParameterList, FormalParameterError>
ParseFormalParameters(std::string_view text, std::string_view subroutineName, const CheckParameterName& checkName)
{
    FormalParameterList result;
    std::vector<std::string> names;
    std::vector<std::string> typed;
    std::optional<size_t> lastParameterLine; // in `typed`, with the length of its parameters
    size_t lastParametersLength = 0;
    bool blankPending = false;
    const std::vector<std::string_view> lines = SplitLines(text);
    for (size_t l = 0; l < lines.size(); ++l) {
        std::string_view line = lines[l];
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        // Split before any parsing, so commas and brackets in a comment are never read as
        // parameters.
        const size_t slashes = line.find("//");
        const bool hasComment = slashes != std::string_view::npos;
        const std::string_view comment = hasComment ? line.substr(slashes + 2) : std::string_view();
        const std::string_view content = TrimBlanks(line.substr(0, slashes));
        if (content.empty() && !hasComment) {
            // Held back until a later line is written: a run of blank lines becomes one, and blank
            // lines at the end vanish.
            blankPending = true;
            continue;
        }
        std::string written;
        if (content.empty()) {
            written = "//" + std::string(comment);
        } else {
            std::vector<std::string> forms;
            std::vector<std::uint8_t> codes;
            LineReader reader(content, subroutineName, checkName, names);
            if (std::optional<Failure> failure = reader.Read(forms, codes))
                return FormalParameterError{std::move(failure->message), static_cast<int>(l)};
            // Checked once per line against the total: 18 earlier parameters and 3 here are
            // refused with this line's index.
            if (result.codes.size() + codes.size() > kMostParameters)
                return FormalParameterError{FormalMessage(ids::FormalTooManyParameters), static_cast<int>(l)};
            result.codes.insert(result.codes.end(), codes.begin(), codes.end());
            std::string parameters;
            for (const std::string& form : forms)
                parameters += (parameters.empty() ? "" : ", ") + form;
            result.listText += (result.listText.empty() ? "" : ", ") + parameters;
            // Only now is it known that more parameters follow, so the separating comma goes into
            // the earlier line, after its parameters and before its comment. The stored length
            // marks that spot.
            if (lastParameterLine)
                typed[*lastParameterLine].insert(lastParametersLength, ",");
            written = parameters + (hasComment ? " //" + std::string(comment) : std::string());
            lastParametersLength = parameters.size();
            // The pending blank line is added before this one and moves its index up by one.
            lastParameterLine = typed.size() + (blankPending ? 1 : 0);
        }
        if (blankPending)
            typed.emplace_back();
        blankPending = false;
        typed.push_back(std::move(written));
    }
    for (size_t i = 0; i < typed.size(); ++i)
        result.typedText += (i > 0 ? "\r\n" : "") + typed[i];
    return result;
}

} // namespace program
