#pragma once
// Identifier codes of the formula language: one numbering for everything a
// program can call or index. 0-13 operators, 19-61 built-in functions, 62-81
// special built-ins, then (per compilation) the formal parameters of the
// subroutine being compiled, the subroutines, the user library functions and
// the arrays (user arrays first, then the 18 built-in arrays). Also the
// operator scanner and binding table and the number reader.

#include "formula/FormulaContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace formula {

inline constexpr std::uint8_t kNotPassable = 255;

// The names written in a formal-parameter list ("a, loc(b), c[,], f(,)"),
// each without its loc(...) wrapper and its bracket or parenthesis part.
std::vector<std::string> ParseFormalNames(std::string_view formalList);

// Call signature of a code in the project-wide numbering, where code 82 + k is
// subroutine k (no formal-parameter context): base-5 digits, first argument
// lowest, 255 when the object cannot be passed as a function argument.
std::uint8_t GetIdentifierSignature(const FormulaContext& context, int code);

// The identifier codes of one compilation.
class IdentifierTable {
public:
    enum class Kind { Operator, Reserved, BuiltIn, Special, Formal, Subroutine, Dll, Array, None };

    // subroutineIndex: the subroutine being compiled, -1 outside subroutines.
    IdentifierTable(const FormulaContext& context, int subroutineIndex);

    int formalCount() const { return static_cast<int>(m_formalNames.size()); }
    int firstSubroutineCode() const { return 82 + formalCount(); }
    int firstDllCode() const { return firstSubroutineCode() + m_subroutineCount; }
    int firstArrayCode() const { return firstDllCode() + m_dllCount; }
    int endCode() const { return firstArrayCode() + m_arrayCount; }
    int userArrayCount() const { return m_userArrayCount; }
    int arrayCount() const { return m_arrayCount; }

    Kind kindOf(int code) const;
    // The object number inside its kind (formal, subroutine, library function, array).
    int indexOf(int code) const;
    std::string nameOf(int code) const;
    const std::vector<std::string>& formalNames() const { return m_formalNames; }
    std::uint8_t formalSignatureByte(int formal) const { return m_formalBytes[formal]; }

    // Case-insensitive lookup of the callable objects in the order built-ins
    // 19-81, array and function formals, subroutines, library functions,
    // arrays. Blanks and tabs around the name are ignored.
    bool LookupIdentifier(std::string_view text, int& code) const;
    int GetArgumentCount(int code) const;
    // Call signature in this compilation's numbering (formal functions take
    // their declared signature).
    std::uint8_t signature(int code) const;
    // Dimension count of an array code or an array formal, else 0.
    int arrayDimensions(int code) const;
    bool isBuiltInArray(int code) const;

private:
    // The code of each callable name by its folded spelling, the first in
    // lookup order winning; built at the first lookup.
    const std::unordered_map<std::string, int>& codesByName() const;

    const FormulaContext& m_context;
    mutable std::unordered_map<std::string, int> m_codesByName;
    mutable bool m_codesIndexed = false;
    std::vector<std::string> m_formalNames;
    std::vector<std::uint8_t> m_formalBytes;
    int m_subroutineCount = 0;
    int m_dllCount = 0;
    int m_arrayCount = 0;
    int m_userArrayCount = 0;
};

// Operator at text[cursor]: moves the cursor past it and gives its opcode, or
// -1 (also for "!" without "=") leaving the cursor.
int ScanOperator(std::string_view text, size_t& cursor);
int OperatorPrecedence(int opcode);
bool IsLeftAssociative(int opcode);

// The characters that may follow a number.
inline constexpr std::string_view kNumberFollowers = "+-/*^=<>&|,()[]!";
// How many characters at the start of `text` the C conversion reads as a
// number (white space, sign, decimal or hexadecimal digits with point and
// exponent, inf, infinity, nan, nan(...)); 0 when none.
size_t NumberTextLength(std::string_view text);
// Reads the number at the start of `text` as the C conversion does, looking
// at the number's own characters only; returns how many were used (0 when
// no number starts the text, and then `value` is 0).
size_t ReadNumber(std::string_view text, double& value);
// Reads a number at `text` (after blanks and tabs) that is followed only by
// blanks and then the end or a character of kNumberFollowers. Gives the
// position after the number and its trailing blanks, or nothing.
std::optional<size_t> ParseNumberBeforeSeparator(std::string_view text, double& value);
// False for a text of blanks only; else `trimmed` gets the text without the
// blanks around it and the result tells whether no number starts it.
bool IsNotNumber(std::string_view text, std::string& trimmed);
// The first "+" or "-" at or after `position`, or -1.
int FindSign(std::string_view text, int position);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The spelling under which two names are equal when EqualsIgnoreCase holds.
std::string FoldCase(std::string_view name);

} // namespace formula
