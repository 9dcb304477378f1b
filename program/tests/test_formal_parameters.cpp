// Formal-parameter lists as typed: signature codes, the list on one line,
// the normalised typed text, and the first error with its line.
#include "program/FormalParameters.h"

#include "program/IdentifierRules.h"

#include <gtest/gtest.h>

using namespace program;

namespace {

// Adapts ValidateIdentifier to the parser's callback, where an empty string means that the name is
// accepted. The name spaces are empty, so a refusal here comes from the name itself and not from a
// project. The label ends in a space, hence the two spaces in the expected messages.
std::string Check(const std::string& name)
{
    const IdentifierCheck check = ValidateIdentifier(name, PlainIdentifier, -1, NameSpaces{}, "Parameter name ");
    return check.accepted ? std::string() : check.message;
}

// The fixed subroutine name "Sub" is what the "sUB" error case collides with, ignoring case.
std::variant<FormalParameterList, FormalParameterError> Parse(std::string_view text)
{
    return ParseFormalParameters(text, "Sub", Check);
}

TEST(FormalParameters, AcceptedListsGiveTheirCodesAndCanonicalText)
{
    // Code 0 is a plain parameter, 1 an address of a variable, and an array of n dimensions gives
    // n + 1, so a[,,] gives 4. Functions start at 22 and add a base-5 digit per argument: 1 for a
    // plain one, 2 for loc(y), 4 for loc(m[,]). Thus f(loc(y) x) is 22 + 2 + 1*5 = 29, and
    // f(a,b,c) is 22 + 1 + 5 + 25 = 53.
    struct Case {
        const char* typed;
        std::vector<std::uint8_t> codes;
        const char* list;
    } cases[] = {
        {"p, loc(y)\nloc(a[,,]) // matrix", {0, 1, 4}, "p, loc(y), loc(a[ , , ])"},
        {"LOC (v)", {1}, "loc(v)"},
        {"location", {0}, "location"},
        {"loc(f())", {22}, "loc(f( ))"},
        {"loc(f(,))", {28}, "loc(f( , ))"},
        {"loc(f(a,b,c))", {53}, "loc(f(a, b, c))"},
        {"loc(f(loc(y) x))", {29}, "loc(f(loc(y), x))"},
        {"loc(f(x, loc(y), loc(m[,])))", {22 + 1 + 2 * 5 + 4 * 25}, "loc(f(x, loc(y), loc(m[,])))"},
        {"loc(a[ ]) b, c", {2, 0, 0}, "loc(a[ ]), b, c"},
        {"loc(a[ ]),,c", {2, 0}, "loc(a[ ]), c"},
        {"loc(v) b, c", {1, 0}, "loc(v), c"},
        {",p,", {0}, "p"},
        {"loc(a[,,,,,,,,,,,,,,,,,,,])", {21}, "loc(a[ , , , , , , , , , , , , , , , , , , , ])"},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.typed);
        // The error is read from the variant only when the assertion fails, as gtest then
        // evaluates the streamed text; on a successful parse std::get would throw.
        ASSERT_TRUE(std::holds_alternative<FormalParameterList>(parsed))
            << c.typed << ": " << std::get<FormalParameterError>(parsed).message;
        const FormalParameterList& list = std::get<FormalParameterList>(parsed);
        EXPECT_EQ(list.codes, c.codes) << c.typed;
        EXPECT_EQ(list.listText, c.list) << c.typed;
    }
}

TEST(FormalParameters, TypedTextJoinsParameterLinesWithACommaAndKeepsComments)
{
    // A comma is added where parameters continue on a later line. The two blank lines shrink to
    // one, those at the end go, the comment loses its indent, and lines end in CR LF.
    const auto parsed = Parse("p, loc(y)\n\n\n  // the rest\nloc(a[,,]) // matrix\n\n");
    ASSERT_TRUE(std::holds_alternative<FormalParameterList>(parsed));
    EXPECT_EQ(std::get<FormalParameterList>(parsed).typedText,
              "p, loc(y),\r\n\r\n// the rest\r\nloc(a[ , , ]) // matrix");
    // An empty text is a valid list with no parameters, not an error.
    const auto empty = Parse("");
    ASSERT_TRUE(std::holds_alternative<FormalParameterList>(empty));
    EXPECT_TRUE(std::get<FormalParameterList>(empty).codes.empty());
    EXPECT_EQ(std::get<FormalParameterList>(empty).typedText, "");
}

TEST(FormalParameters, TheFirstErrorEndsTheReadingWithItsLine)
{
    struct Case {
        const char* typed;
        const char* message;
        int line;
    } cases[] = {
        {"p,,y", "Parameter name  can not be empty.", 0},
        {"b\nloc(a[ ]) , c", "Parameter name  can not be empty.", 1},
        {"loc(y, z)", "Syntax error in specification of an address of a variable, array or function.", 0},
        {"loc(f(a,b,c,d))",
         "A function that is used as a formal parameter of another function can not have more than 3 arguments.", 0},
        {"loc(g(loc(m[,,])))",
         "Arrays that are arguments of a function, which is itself a formal parameter, can only have one or two "
         "dimensions.",
         0},
        {"loc(a[,,,,,,,,,,,,,,,,,,,,])", "Error: number of array dimensions is greater than 20.", 0},
        {"loc(a[x])",
         "Syntax error in specification of the number of array dimensions: only commas, spaces and tabs are allowed "
         "between brackets '[' and ']'.",
         0},
        {"loc(a[", "Syntax error in specification of the number of array dimensions: missing right bracket ']'.", 0},
        {"loc(a[] x)",
         "Syntax error in specification of an address of an array: missing right parenthesis after the right "
         "bracket ']'.",
         0},
        {"loc(f(x)", "Error: mismatched parentheses.", 0},
        {"loc(f(x) y)", "Syntax error in specification of a function in the list of formal parameters.", 0},
        {"loc(f(1x))", "Syntax error in specification of a function in the list of formal parameters.", 0},
        {"loc(f(sin))", "Syntax error in specification of a function in the list of formal parameters.", 0},
        {"loc(f(g(x)))",
         "In specification of arguments of a function, which is a formal parameter of another function, each left "
         "parenthesis '(' must be preceded by the identifier \"loc\".",
         0},
        {"sUB", "Error: the name of a formal parameter coincides with the subroutine name.", 0},
        {"a\n// c\nloc(A)", "Error: duplicate name \"A\" found in the list of formal parameters.", 2},
        {"a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20\na21",
         "Error: a subroutine can not have more than 20 formal parameters.", 1},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.typed);
        ASSERT_TRUE(std::holds_alternative<FormalParameterError>(parsed)) << c.typed;
        // Messages are compared whole, so a change of wording, even of a space, fails here.
        EXPECT_EQ(std::get<FormalParameterError>(parsed).message, c.message) << c.typed;
        EXPECT_EQ(std::get<FormalParameterError>(parsed).line, c.line) << c.typed;
    }
}

} // namespace
