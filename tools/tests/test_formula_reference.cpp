// The formula language reference: an entry for every built-in of the
// program and none for a name the program lacks, its tables in the
// program's order, and examples that give what the program computes.
#include "tools/FormulaReference.h"

#include "formula/RuntimeErrors.h"
#include "formula/SpecialBuiltIns.h"
#include "formula/testing/EvalTestProject.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

std::string Reference()
{
    std::ifstream in(CURVIDOR_FORMULA_REFERENCE, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

// `text` with the line that holds `line` replaced by `replacement` (no line: removed).
std::string Replaced(const std::string& text, const std::string& line, const std::string& replacement)
{
    const size_t at = text.find(line);
    if (at == std::string::npos)
        return text;
    const size_t start = text.rfind('\n', at) + 1;
    const size_t end = text.find('\n', at);
    return text.substr(0, start) + replacement + text.substr(end + (replacement.empty() ? 1 : 0));
}

TEST(FormulaReference, HasOneEntryForEveryBuiltInAndNoneForANameThatIsNone)
{
    const std::string text = Reference();
    ASSERT_FALSE(text.empty()) << CURVIDOR_FORMULA_REFERENCE;
    EXPECT_EQ(Joined(reference::CompleteReference(text).problems), "");

    const std::string jn = "| `jn(n, x)` |";
    ASSERT_NE(text.find(jn), std::string::npos);
    struct Case {
        const char* what;
        std::string source;
        std::string problem;
    };
    const Case cases[] = {
        {"a built-in without its entry", Replaced(text, jn, ""), "the built-in function jn has no entry\n"},
        {"an entry of no built-in", Replaced(text, jn, "| `jn(n, x)` | a | b |\n| `jm(n, x)` | a | b |"),
         "the entry `jm(n, x)` names no built-in function\n"},
        {"a built-in twice", Replaced(text, jn, "| `jn(n, x)` | a | b |\n| `jn(n, x)` | a | b |"),
         "the built-in function jn has two entries\n"},
        {"a call with another number of arguments", Replaced(text, jn, "| `jn(x)` | a | b |"),
         "the entry `jn(x)` does not show the 2 arguments of jn\n"},
        {"a system variable without its entry", Replaced(text, "| `curForm` |", ""),
         "the system variable curForm has no entry\n"},
        {"an array without its entry", Replaced(text, "| `NLFX[", ""), "the built-in array NLFX has no entry\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(reference::CompleteReference(c.source).problems), c.problem) << c.what;
}

TEST(FormulaReference, TablesAreWrittenInTheProgramsOrderWithTheArgumentCounts)
{
    const std::string source = "Before.\n\n"
                               "| Function | Result |\n|---|---|\n"
                               "| `ln(x)` | natural logarithm |\n| `exp(x)` | e to the power x |\n"
                               "\nBetween.\n\n"
                               "| Function | Result |\n|---|---|\n| `rand()` | a random integer |\n\nAfter.\n";
    const std::string completed = reference::CompleteReference(source).markdown;
    EXPECT_EQ(completed,
              "Before.\n\n"
              "| Function | Arguments | Result |\n| --- | --- | --- |\n"
              "| `exp(x)` | 1 | e to the power x |\n| `ln(x)` | 1 | natural logarithm |\n"
              "\nBetween.\n\n"
              "| Function | Arguments | Result |\n| --- | --- | --- |\n| `rand()` | 0 | a random integer |\n"
              "\nAfter.\n");
}

TEST(FormulaReference, TableCellsKeepEscapedBars)
{
    EXPECT_EQ(reference::TableCells("| `a \\| b` | c |"), (std::vector<std::string>{"`a \\| b`", "c"}));
}

// What the program computes for `text` as a formula of a coordinate graph at
// X = 0: the value, or the compiler's or evaluator's message.
std::string Computed(const std::string& text, double& value)
{
    formula::InstallSpecialBuiltIns();
    formula::testing::EvalTestProject project;
    const auto compiled = formula::testing::compileFormula(project, text);
    if (compiled->outcome.eq.errorFlag)
        return "error: " + compiled->outcome.eq.message;
    formula::Evaluator evaluator(project);
    value = formula::testing::evaluate(evaluator, *compiled, 0);
    const formula::OPDATA& code = compiled->outcome.code;
    return formula::hasRuntimeError(code) ? formula::RuntimeErrorText(code, -1, project.context) : std::string();
}

// Every "`formula` → value" of the reference.
TEST(FormulaReference, EveryExampleGivesTheValueShown)
{
    const std::string text = Reference();
    static const std::regex example("`([^`]+)` → (-?[0-9]+(\\.[0-9]+)?(e[+-]?[0-9]+)?)");
    int examples = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), example); match != std::sregex_iterator();
         ++match, ++examples) {
        std::string formula = (*match)[1];
        for (size_t bar = formula.find("\\|"); bar != std::string::npos; bar = formula.find("\\|", bar))
            formula.erase(bar, 1);
        double shown = 0;
        ASSERT_EQ(platform::parseDouble((*match)[2].str(), shown), (*match)[2].length()) << (*match)[0];
        double value = 0;
        const std::string message = Computed(formula, value);
        EXPECT_EQ(message, "") << formula;
        EXPECT_NEAR(value, shown, 1e-9 * std::max(1.0, std::fabs(shown))) << formula;
    }
    EXPECT_GT(examples, 0);
}

} // namespace
