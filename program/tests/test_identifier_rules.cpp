/*
 * Checks how a proposed name is judged against the rules of the language and the names a project
 * already holds. A malformed name, a name of the language or a duplicate in the same list is
 * refused with a message and a position. A name used by another kind of object is accepted, and
 * the clashes come back as a list of conflicts. The tests share one small project, to which the
 * duplicate test adds a working list standing for the rows being edited. Comparisons ignore case
 * throughout.
 */
#include "program/IdentifierRules.h"

#include <gtest/gtest.h>

namespace program {
namespace {

// "Shared" is both a global parameter (position 1) and a subroutine (position 2), so a single name
// can raise two conflicts. The working list stays empty here; a test that needs one fills it in.
NameSpaces Project()
{
    NameSpaces names;
    names.globalParameters = {"Scale", "Shared"};
    names.localParameters = {"k"};
    names.subroutines = {"Smooth", "Fit", "Shared"};
    names.dllFunctions = {"bessel"};
    names.userArrays = {"Data", "Grid"};
    return names;
}

TEST(ValidateIdentifier, RefusesMalformedNamesAndNamesOfTheLanguage)
{
    // A malformed name leaves the caller's position, 7, as it was, while a name of the language
    // replaces it with a constant that tells which group it hit.
    struct Case {
        const char* name;
        const char* message;
        int position; // after the call (given 7)
    } cases[] = {
        {"", "Parameter name  can not be empty.", 7},
        {" \t ", "Parameter name  can not be empty.", 7},
        {"a+b", "Parameter name  can not contain separators or special symbols.", 7},
        {"a\"b", "Parameter name  can not contain separators or special symbols.", 7},
        {"a%", "Parameter name  can not contain separators or special symbols.", 7},
        {"1a", "Parameter name  can not begin with a number.", 7},
        {"  1a", "Parameter name  can not begin with a number.", 7},
        {"t", "The name \"t\" is already used to identify a system variable.", kSystemVariablePosition},
        {"x", "The name \"x\" is already used to identify a system variable.", kSystemVariablePosition},
        {"FX", "The name \"FX\" is already used to identify a built-in array.", kBuiltInArrayPosition},
        {"sin", "The name \"sin\" is already used to identify a built-in function.", kBuiltInFunctionPosition},
        {"ROOT2", "The name \"ROOT2\" is already used to identify a built-in function.", kBuiltInFunctionPosition},
        {"FX1", "New identifiers can not consist", 7},
        {"ft12", "New identifiers can not consist", 7},
        {"Fc3", "New identifiers can not consist", 7},
        {"FT0", "New identifiers can not consist", 7},
    };
    for (const Case& c : cases) {
        const IdentifierCheck check = ValidateIdentifier(c.name, GlobalParameterName, 7, Project(), "Parameter name ");
        EXPECT_FALSE(check.accepted) << c.name;
        // Compares only the beginning of the message, since some rows give just its first words.
        EXPECT_EQ(check.message.rfind(c.message, 0), 0u) << c.name << ": " << check.message;
        EXPECT_EQ(check.position, c.position) << c.name;
    }
    // Without a label the message falls back to "Identifier", followed by a single space.
    EXPECT_EQ(ValidateIdentifier("", PlainIdentifier, -1, {}).message, "Identifier can not be empty.");
}

TEST(ValidateIdentifier, AcceptsWellFormedNamesTrimmed)
{
    // These are near misses of the refused names: FX followed by a number with a leading zero, by
    // a letter or by an underscore passes, while FX1 and FT0 do not. The digits of ft99999999999
    // exceed the range of a 32-bit int, and the name is accepted. Trimming touches the ends only,
    // so "PAR 1" keeps its inner space.
    struct Case {
        const char* name;
        const char* trimmed;
    } cases[] = {
        {"  PAR1  ", "PAR1"}, {"PAR 1", "PAR 1"}, {"a1", "a1"},
        {"FX01", "FX01"},     {"FX1a", "FX1a"},   {"FXa", "FXa"},
        {"FX_1", "FX_1"},     {"_x", "_x"},       {"ft99999999999", "ft99999999999"},
    };
    for (const Case& c : cases) {
        const IdentifierCheck check = ValidateIdentifier(c.name, PlainIdentifier, -1, {});
        EXPECT_TRUE(check.accepted) << c.name << ": " << check.message;
        EXPECT_EQ(check.name, c.trimmed);
        EXPECT_TRUE(check.conflicts.empty());
    }
}

TEST(ValidateIdentifier, RefusesANameOfTheSameListAndReportsOtherKindsAsConflicts)
{
    NameSpaces names = Project();
    // Global and local parameters and DLL functions are compared with this list for duplicates;
    // subroutines and arrays are compared with the project's own lists.
    names.workingList = {"alpha", "beta"};

    // Same list: refused with the clashing position; its own position is skipped.
    struct Refusal {
        IdentifierKind kind;
        const char* name;
        // The position of the name being edited, which is skipped in the search, or -1 for a new
        // name; clash is the position of the entry it collides with.
        int position;
        int clash;
        const char* message;
    } refusals[] = {
        {GlobalParameterName, "BETA", -1, 1, "The name \"BETA\" is already used to identify a global parameter."},
        {LocalParameterName, "alpha", 1, 0, "The name \"alpha\" is already used to identify a local parameter."},
        {SubroutineName, "fit", 0, 1, "The name \"fit\" is already used to identify a subroutine."},
        {DllFunctionName, "Beta", 0, 1, "The name \"Beta\" is already used to identify a DLL function."},
        {ArrayName, "grid", -1, 1, "The name \"grid\" is already used to identify an array."},
    };
    for (const Refusal& r : refusals) {
        const IdentifierCheck check = ValidateIdentifier(r.name, r.kind, r.position, names);
        EXPECT_FALSE(check.accepted) << r.name;
        EXPECT_EQ(check.position, r.clash) << r.name;
        EXPECT_EQ(check.message, r.message);
    }
    // Position 1 is where "Fit" stands among the subroutines; the same name given from position 0
    // is refused above.
    EXPECT_TRUE(ValidateIdentifier("Fit", SubroutineName, 1, names).accepted); // renamed to its own name
    EXPECT_TRUE(ValidateIdentifier("beta", DllFunctionName, 1, names).accepted);

    // Other kinds: accepted, each conflict listed once in the order of the checks.
    const IdentifierCheck shared = ValidateIdentifier("shared", ArrayName, -1, names);
    // Stops the test before conflicts are read by index, which would be out of range if fewer came
    // back.
    ASSERT_TRUE(shared.accepted);
    ASSERT_EQ(shared.conflicts.size(), 2u);
    EXPECT_EQ(shared.conflicts[0].kind, ConflictGlobalParameter);
    EXPECT_EQ(shared.conflicts[0].position, 1);
    EXPECT_EQ(shared.conflicts[1].kind, ConflictSubroutine);
    EXPECT_EQ(shared.conflicts[1].position, 2);
    // The conflict carries the stored spelling, not the "shared" that was typed.
    EXPECT_EQ(shared.conflicts[1].name, "Shared");

    // Each name exists in one other list, mostly in a different case, so exactly one conflict is
    // due.
    struct Conflict {
        IdentifierKind kind;
        const char* name;
        int conflictKind;
    } conflicts[] = {
        {GlobalParameterName, "Smooth", ConflictSubroutine},
        {GlobalParameterName, "K", ConflictLocalParameter},
        {LocalParameterName, "scale", ConflictGlobalParameter},
        {SubroutineName, "Bessel", ConflictDllFunction},
        {PlainIdentifier, "data", ConflictArray},
        {ArrayIndexName, "Grid", ConflictArray},
    };
    for (const Conflict& c : conflicts) {
        const IdentifierCheck check = ValidateIdentifier(c.name, c.kind, -1, names);
        EXPECT_TRUE(check.accepted) << c.name;
        ASSERT_EQ(check.conflicts.size(), 1u) << c.name;
        EXPECT_EQ(check.conflicts[0].kind, c.conflictKind) << c.name;
    }
    // An array index identifier does not conflict with its own array.
    EXPECT_TRUE(ValidateIdentifier("Grid", ArrayIndexName, 1, names).conflicts.empty());
    // A local parameter is not checked against the context's locals, a global
    // parameter not against the stored globals: the working list stands for them.
    EXPECT_TRUE(ValidateIdentifier("k", LocalParameterName, -1, names).accepted);
    // The same name does raise a conflict for a local parameter, as the "scale" row above shows.
    EXPECT_TRUE(ValidateIdentifier("Scale", GlobalParameterName, -1, names).conflicts.empty());
}

} // namespace
} // namespace program
