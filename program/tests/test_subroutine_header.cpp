// The subroutine name dialog's check: the name first, then the formal
// parameters, with the coinciding names of other objects collected.
#include "program/SubroutineHeader.h"

#include <gtest/gtest.h>

using namespace program;

namespace {

// Index 1, "Mine", is the subroutine being edited in the first test; "g" and "arr" are there to
// coincide with formal parameter names.
NameSpaces Names()
{
    NameSpaces names;
    names.subroutines = {"first", "Mine"};
    names.globalParameters = {"g"};
    names.userArrays = {"arr"};
    return names;
}

TEST(SubroutineHeader, AnAcceptedHeaderGivesTheDescriptorAndTheCoincidingNames)
{
    // The index 1 exempts subroutines[1] from the clash check, so "  mine ", trimmed and compared
    // without regard to case, is accepted.
    const SubroutineHeaderCheck check = CheckSubroutineHeader("  mine ", "g, loc(arr[ ])\n// done", 1, Names());
    ASSERT_EQ(check.refused, SubroutineHeaderCheck::None) << check.message;
    EXPECT_EQ(check.name, "mine") << "its own name is no clash";
    EXPECT_EQ(check.arguments.count, 2);
    EXPECT_EQ(check.arguments.signatures[0], 0);
    EXPECT_EQ(check.arguments.signatures[1], 2);
    EXPECT_EQ(check.arguments.formalList, "g, loc(arr[ ])");
    // The description keeps the comment line and gets CR LF, while the formal list above ends with
    // the first line.
    EXPECT_EQ(check.arguments.description, "g, loc(arr[ ])\r\n// done");
    ASSERT_EQ(check.conflicts.size(), 2u);
    EXPECT_EQ(check.conflicts[0].name, "g");
    EXPECT_EQ(check.conflicts[1].name, "arr");
}

TEST(SubroutineHeader, TheNameIsCheckedBeforeTheParameters)
{
    // Both inputs are bad: "FIRST" clashes with "first" and "p,,q" has an empty parameter. The
    // refusal by name proves the order.
    const SubroutineHeaderCheck clash = CheckSubroutineHeader("FIRST", "p,,q", 1, Names());
    EXPECT_EQ(clash.refused, SubroutineHeaderCheck::Name);
    EXPECT_FALSE(clash.message.empty());

    const SubroutineHeaderCheck formals = CheckSubroutineHeader("other", "p\nloc(q", 1, Names());
    EXPECT_EQ(formals.refused, SubroutineHeaderCheck::Formals);
    // Lines count from zero: the unclosed loc( stands on the second.
    EXPECT_EQ(formals.line, 1);
    EXPECT_EQ(formals.message, "Syntax error in specification of an address of a variable, array or function.");
}

} // namespace
