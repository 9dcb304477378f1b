// The formula language reference: an entry for every built-in and every
// message of the program and none for a name or message the program lacks,
// its tables in the program's order, and examples that give what the
// program computes, those that read model data in a run of the bundled
// model.
#include "tools/FormulaReference.h"

#include "core/FormulaProject.h"
#include "core/testing/ModelHostFixture.h"
#include "formula/RuntimeErrors.h"
#include "graph/CurvePipeline.h"
#include "graph/HostGraphModelData.h"
#include "graph/LiveRanges.h"
#include "graph/ProjectFormulaRunner.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"
#include "tools/ModelDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <sstream>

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

// Names of the model's data in program text: the model functions, the
// model's arrays and the stored times.
bool ReadsModelData(const std::string& code)
{
    static const std::regex names("\\b(F[TX][0-9]*|TA|XL|[LI]F[TX]|I2F[TX]|NLF[TX]|nTimes|iTime)\\b",
                                  std::regex::icase);
    return std::regex_search(code, names);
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
    const char* two = "| Error: two assignment operators found in a single line. |";
    ASSERT_NE(text.find(two), std::string::npos);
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
        {"a message without its entry", Replaced(text, two, ""),
         "the message 2388 \"Error: two assignment operators found in a single line.\" has no entry\n"},
        {"an entry of no message", Replaced(text, two, std::string(two) + " x |\n| Error: three assignments. | x |"),
         "the entry Error: three assignments. shows no message of the program\n"},
        {"a message without its cure", Replaced(text, two, std::string(two) + " |"),
         "the message Error: two assignment operators found in a single line. says nothing of what to do\n"},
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

// The project the reference's examples are computed in: the bundled model
// after the first run of the README (U1 = 1 V, R = 1000 Ohm, "Final time"
// 1e-5 s, its other parameters as it starts with), as the reference says.
class ReferenceExamples : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
        ASSERT_TRUE(benchdriver::SetParameter(Model(), "U1", "1"));
        ASSERT_TRUE(benchdriver::SetParameter(Model(), "R", "1000"));
        Services().tFinal = 1e-5;
        app->host().setEditorCalled(true);
        app->host().StartStopSimulation(false, true);
        app->host().WaitForSimulation();
        app->host().FinishEndedSimulation();
        ASSERT_TRUE(boxes.empty()) << boxes.front().text;
        ASSERT_GT(Services().nTimes, 1);
    }

    // Where an example is computed: a formula of a graph of time functions on
    // the model's stored times, at the time t, or of a graph of coordinate
    // functions at the time t (a stored time) and the coordinate x.
    struct Point {
        bool timeGraph = false;
        double t = 0.0;
        double x = 0.0;
    };
    Point LastTime() const
    {
        const HOSTSERVICES& services = app->host().model().services;
        return {false, services.times.data[services.nTimes - 1], 0.0};
    }

    // What the program computes for `text` at `point`: the value, or the
    // compiler's or the run time's message. A time graph's formula runs on
    // the model's stored times; a coordinate graph's on one point of its own
    // at x, made at the run's last time and then moved to the time t, as the
    // time bar moves it.
    std::string Computed(const std::string& text, const Point& point, double& value)
    {
        std::string program;
        for (char c : text)
            program += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const HOSTSERVICES& services = app->host().model().services;
        int32_t stored = -1;
        for (int32_t i = 0; i < services.nTimes; ++i)
            if (std::fabs(services.times.data[i] - point.t) <= 1e-9 * std::fabs(point.t))
                stored = i;
        if (stored < 0)
            return "no stored time " + std::to_string(point.t);
        const formula::FormulaGraph graph{point.timeGraph, 0};
        GraphViewState s;
        s.m_isTimeGraph = point.timeGraph ? 1 : 0;
        s.m_xMin = point.x;
        s.m_xMax = point.x + 1;
        FormulaCurve curve;
        curve.text = program;
        // A time graph's formula is linked to the stored times, a coordinate
        // graph's has its one point.
        curve.eqData.ownPointCount = point.timeGraph ? -1 : 1;
        s.AppendFormula(std::move(curve), true);
        HostGraphModelData data(app->host());
        ProjectFormulaRunner runner(app->formulas());
        CurvePipeline pipeline(s, data, &runner, &graph, &app->formulas());
        const auto standAt = [&](double t) {
            s.m_currentTime = t;
            CheckLiveTimeWindow(s, data);
            std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
            FindCurrentStoredTime(s, data);
        };
        standAt(services.times.data[services.nTimes - 1]);
        pipeline.CompileFormula(0);
        const FormulaCurve& formula = s.m_curves.formula(0);
        if (formula.eqData.errorFlag)
            return "error: " + formula.eqData.message;
        pipeline.EvaluateFormula(0);
        standAt(point.t);
        pipeline.ComputeFormulasDueAtCurrentTime();
        const size_t at = size_t(point.timeGraph ? stored : 0);
        if (formula.y.size() <= at)
            return "no value";
        value = formula.y[at];
        return formula::hasRuntimeError(formula.code) ? formula::RuntimeErrorText(formula.code, -1, app->formulas())
                                                      : std::string();
    }

    // Checks the value computed against the one shown: exactly (to 1e-9),
    // or, shown with 7 significant digits or more, rounded to the last.
    void ExpectShown(const std::string& text, const Point& point, const std::string& shownText)
    {
        double shown = 0;
        ASSERT_EQ(platform::parseDouble(shownText, shown), shownText.size()) << text;
        double value = 0;
        const std::string message = Computed(text, point, value);
        EXPECT_EQ(message, "") << text;
        const size_t exponentAt = std::min(shownText.find_first_of("eE"), shownText.size());
        const std::string mantissa = shownText.substr(0, exponentAt);
        const size_t decimalPoint = std::min(mantissa.find('.'), mantissa.size());
        const size_t firstDigit = mantissa.find_first_of("123456789");
        int significant = 0;
        for (size_t i = firstDigit == std::string::npos ? mantissa.size() : firstDigit; i < mantissa.size(); ++i)
            significant += std::isdigit(static_cast<unsigned char>(mantissa[i])) ? 1 : 0;
        const int decimals = decimalPoint < mantissa.size() ? int(mantissa.size() - decimalPoint - 1) : 0;
        const double exponent = exponentAt < shownText.size() ? std::atof(shownText.c_str() + exponentAt + 1) : 0.0;
        const double rounding = significant >= 7 ? 0.5 * std::pow(10.0, exponent - decimals) : 0.0;
        EXPECT_NEAR(value, shown, std::max(rounding, 1e-9 * std::max(1.0, std::fabs(shown))))
            << text << " gives " << platform::formatText("%.10g", {value});
    }

    ScriptedMessageBoxes quiet;
};

// Every "`formula` → value" of the reference, as a formula of a graph of
// coordinate functions at x = 0 and the run's last time.
TEST_F(ReferenceExamples, EveryExampleGivesTheValueShown)
{
    const std::string text = Reference();
    static const std::regex example("`([^`]+)` → (-?[0-9]+(\\.[0-9]+)?(e[+-]?[0-9]+)?)");
    int examples = 0;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), example); match != std::sregex_iterator();
         ++match, ++examples) {
        std::string formula = (*match)[1];
        for (size_t bar = formula.find("\\|"); bar != std::string::npos; bar = formula.find("\\|", bar))
            formula.erase(bar, 1);
        ExpectShown(formula, LastTime(), (*match)[2]);
    }
    EXPECT_GT(examples, 0);
}

// The programs of the reference (its code blocks) that read the model's data
// name where they are computed and what they give in their first line:
// "// In a time graph on the model time values, at t = 1e-5 s: 0.5" or
// "// In a graph of coordinate functions at t = 1e-5 s, at x = 0.5 um: 0.5".
TEST_F(ReferenceExamples, EveryProgramThatReadsModelDataGivesTheValueShown)
{
    static const std::regex where("// In a (time graph|graph of coordinate functions)\\b.*\\bat t = (\\S+) s"
                                  "(, at x = (\\S+) um)?: (\\S+)");
    std::istringstream lines(Reference());
    std::vector<std::string> block;
    bool fenced = false, plain = false;
    int computed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("```")) {
            if (fenced)
                block.push_back(line);
            continue;
        }
        fenced = !fenced;
        if (fenced) {
            plain = line == "```"; // a block of another language names it
            block.clear();
            continue;
        }
        std::string program;
        for (const std::string& l : block)
            program += l + "\n";
        if (!plain || !ReadsModelData(program))
            continue;
        std::smatch match;
        ASSERT_TRUE(!block.empty() && std::regex_match(block.front(), match, where))
            << "a program that reads the model's data says where it is computed and what it gives:\n"
            << program;
        Point point;
        point.timeGraph = match[1] == "time graph";
        ASSERT_EQ(platform::parseDouble(match[2].str(), point.t), match[2].length()) << block.front();
        if (match[4].matched) {
            ASSERT_EQ(platform::parseDouble(match[4].str(), point.x), match[4].length()) << block.front();
        }
        ExpectShown(program, point, match[5]);
        ++computed;
    }
    EXPECT_GT(computed, 0);
}

// An example of a table that reads the model's data shows its value, so that
// it is computed above.
TEST(FormulaReference, EveryTableExampleThatReadsModelDataShowsItsValue)
{
    std::istringstream lines(Reference());
    int exampleColumn = -1;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("|")) {
            exampleColumn = -1;
            continue;
        }
        const std::vector<std::string> cells = reference::TableCells(line);
        if (exampleColumn < 0) {
            const auto found = std::find(cells.begin(), cells.end(), "Example");
            exampleColumn = found == cells.end() ? -2 : int(found - cells.begin());
            continue;
        }
        if (exampleColumn < 0 || size_t(exampleColumn) >= cells.size())
            continue;
        const std::string& cell = cells[size_t(exampleColumn)];
        if (ReadsModelData(cell)) {
            EXPECT_NE(cell.find("` → "), std::string::npos) << cell;
        }
    }
}

} // namespace
