/*
 * Decides whether a typed name may be given to an object of the programming workspace.
 * ValidateIdentifier runs a fixed sequence of tests: the form of the text, then equal names among
 * the program's objects and the language's tables, and last the reserved references. The first
 * refusal ends the sequence through Refuse, while equal names of other kinds are gathered as
 * conflicts. The state of a check travels in the IdentifierCheck being built. UniqueNameIn works
 * apart from this and gathers the same lists to derive an unused name.
 */
#include "program/IdentifierRules.h"

#include "core/UniqueIdentifier.h"
#include "formula/Opcodes.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ProgramStrings.h"

#include <climits>

namespace program {

namespace {

// The separators and special symbols no name may contain.
constexpr std::string_view kSeparators = "+-/*^=,().!?<>;:[]{}|\\'%\"";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first name of `list`, other than the one at `skip`, equal to `name`;
// -1 for none.
int FindName(const std::vector<std::string>& list, std::string_view name, int skip = -1)
{
    // The entry at `skip` is left out so that an object can keep its own name: position 2 ignores
    // entry 2, while -1 or the list's count matches no index and ignores nothing.
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(i) != skip && platform::EqualNoCase(list[i], name))
            return static_cast<int>(i);
    return -1;
}

std::string Message(uint32_t id, std::string_view argument)
{
    return platform::formatText(platform::loadString(id), {std::string(argument)});
}

IdentifierCheck Refuse(IdentifierCheck check, std::string message, int position)
{
    check.accepted = false;
    check.message = std::move(message);
    check.position = position;
    // Conflicts may have been gathered before a later test refuses the name; they belong to
    // accepted names, so they are dropped here.
    check.conflicts.clear();
    return check;
}

// Malformation checks on the name as typed; empty when it is well formed.
std::string MalformedMessage(std::string_view name, std::string_view subject)
{
    const std::string_view text = Trimmed(name);
    auto pick = [&](uint32_t withSubject, uint32_t plain) {
        return subject.empty() ? platform::loadString(plain) : Message(withSubject, subject);
    };
    if (text.empty())
        return pick(ids::NameEmpty, ids::IdentifierEmpty);
    // The search can use the untrimmed name, because blanks and tabs are not among the separators
    // and so blanks at the ends do not count.
    if (name.find_first_of(kSeparators) != std::string_view::npos)
        return pick(ids::NameSeparators, ids::IdentifierSeparators);
    // front() needs a non-empty text, so this test has to stay behind the one for an empty name.
    if (text.front() >= '0' && text.front() <= '9')
        return pick(ids::NameBeginsWithDigit, ids::IdentifierBeginsWithDigit);
    return {};
}

// Looks up `name` in a list of another kind: records the first equal one.
void NoteConflict(IdentifierCheck& check, const std::vector<std::string>& list, int kind, int skip = -1)
{
    // One list adds at most one conflict, since the search stops at the first equal name.
    // check.name must already be trimmed.
    const int found = FindName(list, check.name, skip);
    if (found >= 0)
        check.conflicts.push_back({kind, found, list[static_cast<size_t>(found)]});
}

bool IsLanguageName(std::string_view name, int first, int end)
{
    // The range is half open, and entries without a name are passed over.
    for (int i = first; i < end; ++i)
        if (!formula::kNameTable[static_cast<size_t>(i)].empty() && platform::EqualNoCase(formula::kNameTable[i], name))
            return true;
    return false;
}

bool IsBuiltInArrayName(std::string_view name)
{
    for (std::string_view array : formula::kBuiltInArrayNames)
        if (platform::EqualNoCase(array, name))
            return true;
    return false;
}

} // namespace

bool IsReservedReference(std::string_view name)
{
    // The shortest reference is a prefix and one digit, so "FX" alone is an ordinary name.
    if (name.size() < 3)
        return false;
    const std::string_view prefix = name.substr(0, 2);
    if (!platform::EqualNoCase(prefix, "FX") && !platform::EqualNoCase(prefix, "FT") &&
        !platform::EqualNoCase(prefix, "FC"))
        return false;
    // The number as "%d" writes it: decimal digits only, no leading zero
    // unless it is 0 itself, within an int.
    const std::string_view digits = name.substr(2);
    // "FX0" is reserved, while "FX01" is not.
    if (digits.size() > 1 && digits.front() == '0')
        return false;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        // The limit is tested after each digit, so `value` stays far below the range of long long
        // however long the digits are: 2147483647 still counts as a reference, 2147483648 does
        // not.
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return false;
    }
    return true;
}

// For example, "rate " for a local parameter is trimmed to "rate" and compared with the working
// list except at `position`. If a global parameter and no language table holds "rate", the name is
// accepted with one conflict of kind ConflictGlobalParameter.
IdentifierCheck ValidateIdentifier(std::string_view name, IdentifierKind kind, int position, const NameSpaces& names,
                                   std::string_view subject)
{
    RegisterProgramStrings();
    IdentifierCheck check;
    check.position = position;
    check.name = std::string(name);
    if (std::string malformed = MalformedMessage(name, subject); !malformed.empty())
        return Refuse(std::move(check), std::move(malformed), position);
    check.name = std::string(Trimmed(name));
    const std::string& n = check.name;

    if (kind == GlobalParameterName || kind == LocalParameterName) {
        const int found = FindName(names.workingList, n, position);
        if (found >= 0)
            return Refuse(
                std::move(check),
                Message(kind == GlobalParameterName ? ids::UsedByGlobalParameter : ids::UsedByLocalParameter, n),
                found);
    }
    // A global parameter has already met its own list as the working list, so comparing it here
    // would report the object as a conflict with itself.
    if (kind != GlobalParameterName)
        NoteConflict(check, names.globalParameters, ConflictGlobalParameter);
    if (kind != LocalParameterName)
        NoteConflict(check, names.localParameters, ConflictLocalParameter);
    if (IsLanguageName(n, 0, formula::kSystemVariableCount))
        return Refuse(std::move(check), Message(ids::UsedBySystemVariable, n), kSystemVariablePosition);
    if (IsBuiltInArrayName(n))
        return Refuse(std::move(check), Message(ids::UsedByBuiltInArray, n), kBuiltInArrayPosition);
    // Operations 0 to 18 have no names of their own.
    if (IsLanguageName(n, formula::kSystemVariableCount + 19, formula::kNameTableSize))
        return Refuse(std::move(check), Message(ids::UsedByBuiltInFunction, n), kBuiltInFunctionPosition);

    if (kind == SubroutineName) {
        const int found = FindName(names.subroutines, n, position);
        if (found >= 0)
            return Refuse(std::move(check), Message(ids::UsedBySubroutine, n), found);
    } else {
        NoteConflict(check, names.subroutines, ConflictSubroutine);
    }
    // Functions are compared with the working list, which holds the dialog's current names; the
    // other kinds look in dllFunctions.
    if (kind == DllFunctionName) {
        const int found = FindName(names.workingList, n, position);
        if (found >= 0)
            return Refuse(std::move(check), Message(ids::UsedByDllFunction, n), found);
    } else {
        NoteConflict(check, names.dllFunctions, ConflictDllFunction);
    }
    if (kind == ArrayName) {
        const int found = FindName(names.userArrays, n, position);
        if (found >= 0)
            return Refuse(std::move(check), Message(ids::UsedByArray, n), found);
    } else {
        // For an index identifier `position` counts in userArrays, and that entry is left out. For
        // the remaining kinds it counts in some other list, so -1 makes the search cover every
        // array.
        NoteConflict(check, names.userArrays, ConflictArray, kind == ArrayIndexName ? position : -1);
    }
    if (IsReservedReference(n))
        return Refuse(std::move(check), platform::loadString(ids::ReservedReference), position);
    check.accepted = true;
    return check;
}

std::string UniqueNameIn(std::string_view base, const NameSpaces& names)
{
    // The views borrow the strings of `names`, so no name is copied; they hold as long as those
    // lists stay unchanged.
    std::vector<std::string_view> taken;
    for (const auto* list : {&names.workingList, &names.globalParameters, &names.localParameters, &names.subroutines,
                             &names.dllFunctions, &names.userArrays})
        taken.insert(taken.end(), list->begin(), list->end());
    return MakeUniqueIdentifier(base, taken);
}

} // namespace program
