// Formula results held to the last bit against values stored in
// tests/data/pinned_values.txt: the benchmark's formulas and every built-in
// function and operator that computes a value of its arguments alone, at a
// spread of X, through a single evaluation and through the curve path. A
// change of the evaluator that moves any bit fails here. (The values come
// from the C library's mathematics as this system builds it.)
//
// With CURVIDOR_WRITE_PINNED=1 in the environment the test writes the file
// instead.
#include "formula/testing/EvalTestProject.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace formula::testing {
namespace {

const char* const kFormulas[] = {
    // The benchmark's.
    "sin(X)*exp(-X^2)+X^3",
    "pi=3.14159265358979\n(a^2/sin(2*pi/b))-a/2",
    "s=0\ni=1\nwhile (i<=10) {\ns=s+X*i\ni=i+1\n}\ns",
    // Operators.
    "X+0.1-3*X/7",
    "X^2",
    "X^3",
    "X^0.5",
    "X^-1.5",
    "2^X",
    "X^7+X^X",
    "(X>0.5)+(X<0.5)*2+(X>=1)*4+(X<=1)*8+(X==0)*16+(X!=0)*32",
    "(X>0)&(X<2)",
    "(X>0)|(X<-2)",
    "Not(X>1)",
    // Functions of one argument.
    "exp(X)",
    "ln(X)",
    "lg(X)",
    "sqrt(X)",
    "sin(X)",
    "cos(X)",
    "tg(X)",
    "arcsin(X/4)",
    "arccos(X/4)",
    "arctg(X)",
    "sinh(X)",
    "cosh(X)",
    "tanh(X)",
    "j0(X)",
    "j1(X)",
    "y0(X)",
    "y1(X)",
    "abs(X)",
    "ceil(X)",
    "floor(X)",
    "near(X)",
    "erf(X)",
    "erfc(X)",
    "gamma(X)",
    "lngamma(X)",
    // Functions of several arguments.
    "arctg2(X,0.3)",
    "jn(3,X)",
    "yn(2,X)",
    "ldexp(X,3)",
    "fmod(X,0.7)",
    "gammp(2,abs(X))",
    "max(X,0.5)",
    "min(X,0.5)",
    "select(X-0.5,1,2)",
    // A longer chain of mixed steps.
    "y=sin(X)^2+cos(X)^2\nz=exp(-abs(X))*sqrt(1+X^2)\ny*z-ln(1+X^2)/(1+X^4)",
    // A function or a power of 2 or 3 with an operator after it, the
    // operator's other operand on either side.
    "sin(X)+0.5-(0.5-cos(X+1))",
    "X^2*1.5+2/X^3",
    "(X+1)^3/7-X^2",
    "1.5*exp(-X)+(X-1)^2-tanh(X)/0.3",
    "y=X/3\nz=X*2\nsin(y)*z+y^2-z+y^3/z",
};

const double kAbscissas[] = {-2.5, -0.75, -1e-3, 0.0, 1e-300, 0.3, 0.5, 1.0, 1.7, 3.14159, 10.0, 123.456};
constexpr std::size_t kAbscissaCount = std::size(kAbscissas);

// The project of the benchmark's second formula: the globals a and b.
struct PinnedProject : EvalTestProject {
    PinnedProject()
    {
        context.globals = {"a", "b"};
        context.globalValues = {1.5, 3.0};
    }
};

std::string Bits(double value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

std::string PinnedFile()
{
    return std::string(CURVIDOR_PINNED_DATA) + "/pinned_values.txt";
}

// One line per formula: the text (line ends written as \n) and a tab, then
// the bits of its value at each abscissa.
std::map<std::string, std::vector<std::string>> ReadPinned()
{
    std::map<std::string, std::vector<std::string>> pinned;
    std::ifstream file(PinnedFile());
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        std::istringstream words(line.substr(tab + 1));
        std::vector<std::string>& bits = pinned[line.substr(0, tab)];
        for (std::string word; words >> word;)
            bits.push_back(word);
    }
    return pinned;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

bool WriteWanted()
{
    const char* write = std::getenv("CURVIDOR_WRITE_PINNED");
    return write && *write && *write != '0';
}

TEST(PinnedFormulaValues, SingleEvaluationsAndCurvesGiveTheStoredBits)
{
    const std::map<std::string, std::vector<std::string>> pinned = WriteWanted() ? decltype(pinned){} : ReadPinned();
    std::ofstream out;
    if (WriteWanted())
        out.open(PinnedFile(), std::ios::trunc);
    for (const char* text : kFormulas) {
        PinnedProject project;
        auto formula = compileFormula(project, text);
        ASSERT_FALSE(formula->outcome.eq.errorFlag) << text << ": " << formula->outcome.eq.message;
        Evaluator evaluator(project);
        // Straight code also by the run built without fused multiply-add.
        UseFusedStraightRun(false);
        Evaluator baseline(project);
        UseFusedStraightRun(true);
        std::vector<std::string> single, singleByBaseline;
        for (double x : kAbscissas) {
            formula->outcome.code.Reset();
            single.push_back(Bits(evaluate(evaluator, *formula, x)));
            formula->outcome.code.Reset();
            singleByBaseline.push_back(Bits(evaluate(baseline, *formula, x)));
        }
        formula->outcome.code.Reset();
        EvalRequest request;
        request.code = &formula->outcome.code;
        request.equation = &formula->outcome.eq;
        request.graph = &formula->graph;
        std::vector<double> curve(kAbscissaCount);
        ASSERT_EQ(evaluator.EvaluateSequence(request, kAbscissas, curve.data(), kAbscissaCount), kAbscissaCount);
        const std::string key = Escaped(text);
        if (WriteWanted()) {
            out << key << '\t';
            for (const std::string& bits : single)
                out << bits << ' ';
            out << '\n';
            continue;
        }
        const auto stored = pinned.find(key);
        ASSERT_NE(stored, pinned.end()) << key << ": no stored values in " << PinnedFile();
        ASSERT_EQ(stored->second.size(), kAbscissaCount) << key;
        for (std::size_t i = 0; i < kAbscissaCount; ++i) {
            EXPECT_EQ(single[i], stored->second[i]) << key << " at X = " << kAbscissas[i];
            EXPECT_EQ(singleByBaseline[i], stored->second[i]) << key << " at X = " << kAbscissas[i] << " (baseline)";
            EXPECT_EQ(Bits(curve[i]), stored->second[i]) << key << " at X = " << kAbscissas[i] << " on a curve";
        }
    }
}

} // namespace
} // namespace formula::testing
