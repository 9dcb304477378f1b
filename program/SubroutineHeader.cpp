/*
 * Checks the name and formal parameters typed for a subroutine and turns them into one result. The
 * name comes first, and the parameters are parsed only once it is accepted, because the parser is
 * given the accepted name. The first refusal ends the check with its field and message; success
 * fills the arguments and the list of coinciding names.
 */
#include "program/SubroutineHeader.h"

#include "platform/StringTable.h"
#include "program/FormalParameters.h"
#include "program/ProgramStrings.h"

#include <algorithm>

namespace program {

namespace {

constexpr size_t kLongestName = 50;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    // Blanks before the name do not count towards the 50 characters, since the length is measured
    // from `first`.
    return text.substr(first, std::min(last + 1 - first, kLongestName));
}

} // namespace

SubroutineHeaderCheck CheckSubroutineHeader(const std::string& name, const std::string& formals, int index,
                                            const NameSpaces& names)
{
    SubroutineHeaderCheck result;
    RegisterProgramStrings();
    const IdentifierCheck nameCheck =
        ValidateIdentifier(Trimmed(name), SubroutineName, index, names, platform::loadString(ids::FunctionNameSubject));
    if (!nameCheck.accepted) {
        result.refused = SubroutineHeaderCheck::Name;
        result.message = nameCheck.message;
        return result;
    }
    result.name = nameCheck.name;
    result.conflicts = nameCheck.conflicts;
    // The callback accepts a parameter by returning an empty string and refuses it by returning
    // the message.
    const auto parsed = ParseFormalParameters(formals, result.name, [&](const std::string& parameter) {
        const IdentifierCheck check =
            ValidateIdentifier(parameter, PlainIdentifier, -1, names, platform::loadString(ids::ParameterNameSubject));
        if (!check.accepted)
            return check.message;
        result.conflicts.insert(result.conflicts.end(), check.conflicts.begin(), check.conflicts.end());
        return std::string();
    });
    if (const auto* error = std::get_if<FormalParameterError>(&parsed)) {
        result.refused = SubroutineHeaderCheck::Formals;
        result.message = error->message;
        result.line = error->line;
        // Conflicts already gathered from the name and earlier parameters are dropped, as a
        // refused header takes no names.
        result.conflicts.clear();
        return result;
    }
    const FormalParameterList& list = std::get<FormalParameterList>(parsed);
    result.arguments.count = static_cast<int32_t>(list.codes.size());
    std::copy(list.codes.begin(), list.codes.end(), result.arguments.signatures.begin());
    result.arguments.description = list.typedText;
    result.arguments.formalList = list.listText;
    return result;
}

} // namespace program
