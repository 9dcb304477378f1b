/*
 * Translates between names in formula text and the integer codes of the compiler, and scans
 * operators and numbers. IdentifierTable divides the codes into consecutive ranges: operators,
 * reserved codes, built-ins, the formals of one subroutine, subroutines, library functions and
 * arrays. Its constructor fixes the range sizes, LookupIdentifier turns a name into a code, and
 * the other queries classify the code with kindOf before asking the context or the formal bytes.
 * Because sizes are stored but details are read from the context on demand, the project must keep
 * its layout while a table is in use.
 */
#include "formula/IdentifierCodes.h"

#include "formula/Opcodes.h"
#include "platform/NumberText.h"

#include <cctype>
#include <cstdlib>

namespace formula {

namespace {

bool isBlank(char c)
{
    // Line breaks do not count as blanks here, unlike in the std::isspace tests of the number
    // scanner.
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Base-5 signature of per-argument digits, wrapping in 8 bits.
std::uint8_t signatureOfDigits(const std::vector<int>& digits)
{
    unsigned value = 0;
    unsigned weight = 1;
    // Digits run from 1 to 5, not from 0, so different argument lists of up to three arguments get
    // different values: 0 for none, 1-5 for one, 6-30 for two, 31-155 for three. Two plain values
    // give 1 + 5 = 6.
    for (int digit : digits) {
        value += static_cast<unsigned>(digit) * weight;
        weight *= 5;
    }
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t builtInSignature(int code)
{
    if (code < kFirstSpecialBuiltIn)
        return signatureOfDigits(std::vector<int>(builtInArgumentCount(code), 1));
    const OPDESCRIPTOR& d = specialDescriptor(code);
    if (d.argCount > 3)
        return kNotPassable;
    std::vector<int> digits;
    // Kinds 0 to 3 become digits 1 to 4; all higher kinds share digit 5 and cannot be told apart
    // in the signature.
    for (int i = 0; i < d.argCount; ++i)
        digits.push_back(d.kinds[i] <= 3 ? d.kinds[i] + 1 : 5);
    return signatureOfDigits(digits);
}

std::uint8_t subroutineSignature(const FUNCARGINFO& info)
{
    int count = info.formalCount();
    if (count > 3)
        return kNotPassable;
    std::vector<int> digits;
    // Value, loc, one-dimensional and two-dimensional array formals give digits 1 to 4; larger
    // arrays and functions all give 5. For "a, loc(b)" the bytes 0, 1 become digits 1, 2 and the
    // signature 1 + 2 * 5 = 11.
    for (int i = 0; i < count; ++i)
        digits.push_back(info.signatures[i] <= 3 ? info.signatures[i] + 1 : 5);
    return signatureOfDigits(digits);
}

// Uses the same digits as subroutineSignature: 1 for a value, 2 for an address. A declared count
// of -2 gives 2 + 10 = 12.
std::uint8_t dllSignature(int declared)
{
    if (declared >= 0 && declared <= 3)
        return signatureOfDigits(std::vector<int>(declared, 1));
    if (declared >= -3 && declared < 0)
        return signatureOfDigits(std::vector<int>(-declared, 2));
    return kNotPassable;
}

// Argument count of a function formal of signature byte b (22 + s).
int functionFormalArgumentCount(int b)
{
    // The bounds are 22 plus the largest signature for each argument count: 22 + 0, 22 + 5 and 22
    // + 30. They must change together with the digit scheme of signatureOfDigits.
    if (b == 22)
        return 0;
    if (b <= 27)
        return 1;
    if (b <= 52)
        return 2;
    return 3;
}

} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast to unsigned char is required, since std::tolower is undefined for negative char
    // values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Produces the keys of the name map; storing and searching must both use it for lookups to ignore
// case.
std::string FoldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Returns one bare name per comma-separated item, so "a, loc(b), c[,], f()" gives a, b, c, f. An
// empty item between commas yields an empty name, which keeps later names at their positions; a
// blank list yields no names at all.
std::vector<std::string> ParseFormalNames(std::string_view list)
{
    std::vector<std::string> names;
    if (trimBlanks(list).empty())
        return names;
    int depth = 0;
    size_t start = 0;
    auto take = [&](size_t end) {
        std::string_view item = trimBlanks(list.substr(start, end - start));
        // A formal may itself be called "loc" or start with these letters: the wrapper is removed
        // only when an opening parenthesis follows.
        if (item.size() > 3 && EqualsIgnoreCase(item.substr(0, 3), "loc")) {
            std::string_view rest = trimBlanks(item.substr(3));
            if (!rest.empty() && rest.front() == '(') {
                rest.remove_prefix(1);
                size_t close = rest.find(')');
                // Without a closing parenthesis, close is npos and the rest of the item is taken.
                item = trimBlanks(rest.substr(0, close));
            }
        }
        size_t cut = item.find_first_of("([");
        names.emplace_back(trimBlanks(item.substr(0, cut)));
    };
    for (size_t i = 0; i < list.size(); ++i) {
        char c = list[i];
        // Commas inside brackets belong to the item, as in c[,]. An unmatched closing bracket is
        // ignored, so depth cannot go negative.
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ',' && depth == 0) {
            take(i);
            start = i + 1;
        }
    }
    // The last item has no comma after it.
    take(list.size());
    return names;
}

// Expects the numbering without formals, in which subroutines begin directly at kFirstUserCode.
// Codes from an IdentifierTable that holds formals are shifted and belong to
// IdentifierTable::signature.
std::uint8_t GetIdentifierSignature(const FormulaContext& context, int code)
{
    if (code < 0)
        return kNotPassable;
    if (code < kBuiltInCount)
        return builtInSignature(code);
    int k = code - kFirstUserCode;
    if (k < context.subroutineCount())
        return subroutineSignature(context.subroutineArguments(k));
    k -= context.subroutineCount();
    if (k < context.dllFunctionCount())
        return dllSignature(context.dllArgumentCount(k));
    return kNotPassable;
}

// An index outside the subroutines, such as -1, gives a table without formals.
IdentifierTable::IdentifierTable(const FormulaContext& context, int subroutineIndex)
    : m_context(context)
{
    m_subroutineCount = context.subroutineCount();
    m_dllCount = context.dllFunctionCount();
    m_userArrayCount = context.userArrayCount();
    m_arrayCount = m_userArrayCount + kBuiltInArrayCount;
    if (subroutineIndex < 0 || subroutineIndex >= m_subroutineCount)
        return;
    FUNCARGINFO info = context.subroutineArguments(subroutineIndex);
    m_formalNames = ParseFormalNames(info.formalList);
    // Keeps names and bytes parallel: missing names become empty, which codesByName skips, and
    // surplus names are dropped.
    m_formalNames.resize(info.formalCount());
    m_formalBytes.assign(info.signatures.begin(), info.signatures.begin() + info.formalCount());
}

// Each test checks just an upper bound and relies on the ones before it, so their order must match
// the layout of the code ranges.
IdentifierTable::Kind IdentifierTable::kindOf(int code) const
{
    if (code < 0)
        return Kind::None;
    if (code < kOperatorCount)
        return Kind::Operator;
    if (code < kFirstBuiltInFunction)
        return Kind::Reserved;
    if (code < kFirstSpecialBuiltIn)
        return Kind::BuiltIn;
    if (code < kFirstUserCode)
        return Kind::Special;
    if (code < firstSubroutineCode())
        return Kind::Formal;
    if (code < firstDllCode())
        return Kind::Subroutine;
    if (code < firstArrayCode())
        return Kind::Dll;
    if (code < endCode())
        return Kind::Array;
    return Kind::None;
}

int IdentifierTable::indexOf(int code) const
{
    switch (kindOf(code)) {
    case Kind::Formal: return code - kFirstUserCode;
    case Kind::Subroutine: return code - firstSubroutineCode();
    case Kind::Dll: return code - firstDllCode();
    case Kind::Array: return code - firstArrayCode();
    // Operators and built-ins are numbered from zero already, so their code serves as the index.
    default: return code;
    }
}

std::string IdentifierTable::nameOf(int code) const
{
    switch (kindOf(code)) {
    case Kind::Operator:
    case Kind::BuiltIn:
    case Kind::Special: return std::string(opcodeName(code));
    case Kind::Formal: return m_formalNames[indexOf(code)];
    case Kind::Subroutine: return m_context.subroutineName(indexOf(code));
    case Kind::Dll: return m_context.dllFunctionName(indexOf(code));
    case Kind::Array: return m_context.arrayName(indexOf(code));
    default: return {};
    }
}

// Builds the map on the first call and reuses it, so names changed afterwards are not noticed.
// emplace keeps the first entry for a name, which makes the order of the loops the precedence:
// built-in functions, formals, subroutines, library functions, arrays. A formal thus hides a
// subroutine of the same name, but not a built-in.
const std::unordered_map<std::string, int>& IdentifierTable::codesByName() const
{
    if (m_codesIndexed)
        return m_codesByName;
    m_codesIndexed = true;
    auto add = [this](std::string_view name, int code) {
        if (!name.empty())
            m_codesByName.emplace(FoldCase(name), code);
    };
    for (int op = kFirstBuiltInFunction; op < kBuiltInCount; ++op)
        add(opcodeName(op), op);
    for (int f = 0; f < formalCount(); ++f)
        if (m_formalBytes[f] > kFormalReference)
            add(m_formalNames[f], kFirstUserCode + f);
    for (int s = 0; s < m_subroutineCount; ++s)
        add(m_context.subroutineName(s), firstSubroutineCode() + s);
    for (int d = 0; d < m_dllCount; ++d)
        add(m_context.dllFunctionName(d), firstDllCode() + d);
    for (int a = 0; a < m_arrayCount; ++a)
        add(m_context.arrayName(a), firstArrayCode() + a);
    return m_codesByName;
}

bool IdentifierTable::LookupIdentifier(std::string_view text, int& code) const
{
    code = -1;
    // The cut comes before trimming, so leading blanks count towards the 1000 characters.
    if (text.size() > 1000)
        text = text.substr(0, 1000);
    text = trimBlanks(text);
    if (text.empty())
        return false;
    const auto& codes = codesByName();
    auto found = codes.find(FoldCase(text));
    if (found == codes.end())
        return false;
    code = found->second;
    return true;
}

int IdentifierTable::GetArgumentCount(int code) const
{
    switch (kindOf(code)) {
    case Kind::Operator:
    case Kind::Reserved:
    case Kind::BuiltIn:
    case Kind::Special: return builtInArgumentCount(code);
    case Kind::Formal: {
        int b = m_formalBytes[indexOf(code)];
        // Looked-up formals have a byte of at least 2. Byte 3, an array, gives 2 indices; byte 33
        // is 22 + 11, a function with 2 arguments.
        if (b < kFormalFirstFunction)
            return b - 1;
        return functionFormalArgumentCount(b);
    }
    case Kind::Subroutine: return m_context.subroutineArguments(indexOf(code)).formalCount();
    case Kind::Dll: return std::abs(m_context.dllArgumentCount(indexOf(code)));
    case Kind::Array: return m_context.arrayDimensionCount(indexOf(code));
    default: return 0;
    }
}

std::uint8_t IdentifierTable::signature(int code) const
{
    switch (kindOf(code)) {
    case Kind::Operator:
    case Kind::BuiltIn:
    case Kind::Special: return builtInSignature(code);
    case Kind::Formal: {
        int b = m_formalBytes[indexOf(code)];
        // A function formal carries the signature it expects in its byte: 33 gives 11, the value
        // subroutineSignature computes for "a, loc(b)". Array formals cannot be passed as
        // functions.
        return b >= kFormalFirstFunction ? static_cast<std::uint8_t>(b - kFormalFirstFunction) : kNotPassable;
    }
    case Kind::Subroutine: return subroutineSignature(m_context.subroutineArguments(indexOf(code)));
    case Kind::Dll: return dllSignature(m_context.dllArgumentCount(indexOf(code)));
    default: return kNotPassable;
    }
}

// Zero means that the code is not an array, for function formals too.
int IdentifierTable::arrayDimensions(int code) const
{
    Kind kind = kindOf(code);
    if (kind == Kind::Array)
        return m_context.arrayDimensionCount(indexOf(code));
    if (kind == Kind::Formal) {
        int b = m_formalBytes[indexOf(code)];
        if (b >= kFormalFirstArray && b <= kFormalLastArray)
            return b - 1;
    }
    return 0;
}

bool IdentifierTable::isBuiltInArray(int code) const
{
    // User arrays come first in the array range, so the index alone separates the two groups.
    return kindOf(code) == Kind::Array && indexOf(code) >= m_userArrayCount;
}

// Moves the cursor past the operator on a match and leaves it in place when returning -1, as for a
// lone '!'. Two-character forms win over their first character: ">=" is one OpGE, not OpGT
// followed by OpEquality. A minus sign gives OpSubtract whatever stands before it.
int ScanOperator(std::string_view text, size_t& cursor)
{
    if (cursor >= text.size())
        return -1;
    char c = text[cursor];
    char next = cursor + 1 < text.size() ? text[cursor + 1] : '\0';
    int opcode = -1;
    int length = 1;
    switch (c) {
    case '+': opcode = OpAdd; break;
    case '-': opcode = OpSubtract; break;
    case '/': opcode = OpDivide; break;
    case '*': opcode = OpMultiply; break;
    case '^': opcode = OpPower; break;
    case '&': opcode = OpAND; break;
    case '|': opcode = OpOR; break;
    case '=':
        if (next == '=')
            opcode = OpEQ, length = 2;
        else
            opcode = OpEquality;
        break;
    case '>':
        if (next == '=')
            opcode = OpGE, length = 2;
        else
            opcode = OpGT;
        break;
    case '<':
        if (next == '=')
            opcode = OpLE, length = 2;
        else if (next == '>')
            opcode = OpNE, length = 2;
        else
            opcode = OpLT;
        break;
    case '!':
        if (next == '=')
            opcode = OpNE, length = 2;
        break;
    default: break;
    }
    if (opcode >= 0)
        cursor += length;
    return opcode;
}

// Higher numbers bind tighter, from assignment at 1 to power at 7; 0 marks an opcode that is not
// one of these operators.
int OperatorPrecedence(int opcode)
{
    switch (opcode) {
    case OpAdd:
    case OpSubtract: return 5;
    case OpDivide:
    case OpMultiply: return 6;
    case OpPower: return 7;
    case OpEquality: return 1;
    case OpGT:
    case OpLT:
    case OpGE:
    case OpLE:
    case OpEQ:
    case OpNE: return 4;
    case OpAND: return 3;
    case OpOR: return 2;
    default: return 0;
    }
}

bool IsLeftAssociative(int opcode)
{
    // The upper bound depends on the opcode numbering: an operator numbered after OpOR would count
    // as not left associative.
    return opcode != OpEquality && opcode <= OpOR;
}

namespace {

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isNanTailChar(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

// Measures the longest number at the start of the text, counting leading white space and sign; 0
// means there is none. Accepts decimal and hexadecimal numbers, infinities and nan with an
// optional tag: "1.5e3x" gives 5, "nan(12)" gives 7.
size_t NumberTextLength(std::string_view text)
{
    // Reading past the end yields a null character, which matches no digit, sign or letter test,
    // so the loops below need no bounds checks.
    auto at = [text](size_t k) { return k < text.size() ? text[k] : '\0'; };
    auto wordAt = [text](size_t k, std::string_view word) {
        return k + word.size() <= text.size() && EqualsIgnoreCase(text.substr(k, word.size()), word);
    };
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (at(i) == '+' || at(i) == '-')
        ++i;
    if (wordAt(i, "inf"))
        return wordAt(i, "infinity") ? i + 8 : i + 3;
    if (wordAt(i, "nan")) {
        i += 3;
        if (at(i) != '(')
            return i;
        size_t close = i + 1;
        while (isNanTailChar(at(close)))
            ++close;
        // An unclosed or malformed tag is left out, and the number ends after "nan".
        return at(close) == ')' ? close + 1 : i;
    }
    const bool hex = at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X');
    auto isDigit = [hex](char c) { return hex ? isHexDigit(c) : isDecimalDigit(c); };
    size_t end = hex ? i + 2 : i;
    size_t digits = 0;
    for (; isDigit(at(end)); ++end)
        ++digits;
    if (at(end) == '.')
        for (++end; isDigit(at(end)); ++end)
            ++digits;
    if (digits == 0)
        return hex ? i + 1 : 0; // "0x" alone is the number 0
    // The exponent is taken only if it has a digit; in "2em" the number is "2" and "em" remains
    // for the caller.
    const char exponent = at(end);
    if (hex ? (exponent == 'p' || exponent == 'P') : (exponent == 'e' || exponent == 'E')) {
        size_t k = end + 1;
        if (at(k) == '+' || at(k) == '-')
            ++k;
        if (isDecimalDigit(at(k))) {
            while (isDecimalDigit(at(k)))
                ++k;
            end = k;
        }
    }
    return end;
}

size_t ReadNumber(std::string_view text, double& value)
{
    // Passing just the measured prefix keeps the parser from reading beyond the syntax accepted
    // above.
    return platform::parseDouble(text.substr(0, NumberTextLength(text)), value);
}

// Returns the position after the number and its trailing blanks, at a character from
// kNumberFollowers or at the end of the text: "  3.5 " gives 6. On failure value may already have
// been overwritten, for instance when the number is followed by a wrong character.
std::optional<size_t> ParseNumberBeforeSeparator(std::string_view text, double& value)
{
    size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (pos >= text.size())
        return std::nullopt;
    // The number itself must start here: no further white space of any kind.
    if (std::isspace(static_cast<unsigned char>(text[pos])))
        return std::nullopt;
    size_t used = ReadNumber(text.substr(pos), value);
    if (used == 0)
        return std::nullopt;
    pos += used;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (pos < text.size() && kNumberFollowers.find(text[pos]) == std::string_view::npos)
        return std::nullopt;
    return pos;
}

// Tests just the start of the text, so "2x" does not count as "not a number". Blank text returns
// false and leaves trimmed unchanged.
bool IsNotNumber(std::string_view text, std::string& trimmed)
{
    std::string_view t = trimBlanks(text);
    if (t.empty())
        return false;
    trimmed.assign(t);
    double value = 0;
    return ReadNumber(t, value) == 0;
}

// Finds any sign, including that of an exponent: "1e-5" searched from 0 gives 2. A position beyond
// the end gives -1.
int FindSign(std::string_view text, int position)
{
    if (position < 0)
        position = 0;
    size_t found = text.find_first_of("+-", static_cast<size_t>(position));
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

} // namespace formula
