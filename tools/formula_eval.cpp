// formula_eval: compiles a formula of the formula language as a formula of a
// coordinate graph (variable X) or of a time graph (variable T), with the real
// compiler, evaluates it with the real evaluator and reports the outcome.

#include "formula/Compiler.h"
#include "formula/EvalEnvironment.h"
#include "formula/Evaluator.h"
#include "formula/FormulaContext.h"
#include "formula/Opcodes.h"
#include "formula/RuntimeErrors.h"
#include "formula/SpecialBuiltIns.h"
#include "formula/testing/BenchFormulaContext.h"

#include "platform/NumberText.h"
#include "platform/TextFormat.h"

#include <chrono>
#include <cstdio>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kHelp = "Usage: formula_eval [options] [FILE]\n"
                          "Compiles a formula read from FILE, or from standard input when FILE is\n"
                          "missing or \"-\".\n"
                          "\n"
                          "Options:\n"
                          "  --kind coordinate  formula of a coordinate graph f(x), variable X (default)\n"
                          "  --kind time        formula of a time graph f(t), variable T\n"
                          "  --ft N             the model has N f(t) functions FT1..FTN (default 0)\n"
                          "  --fx N             the model has N f(x,t) functions FX1..FXN (default 0)\n"
                          "  --at V1,V2,...     evaluate at each of these arguments (default 0)\n"
                          "  --repeat N         evaluate N times as one curve (cycling through the\n"
                          "                     arguments) and print \"evaluations/s: RATE\"\n"
                          "  --help             show this text\n"
                          "\n"
                          "Output: \"compiled: N instructions\", then one value per argument (%.17g),\n"
                          "each followed by \"runtime error: MESSAGE\" when the evaluation failed, and\n"
                          "exit code 0; a warning is printed as \"warning: MESSAGE\" first; a compile\n"
                          "error prints \"error: LINE MESSAGE\" (LINE 0-based, -1 for errors of no line)\n"
                          "and exits with 1. Line ends may be CR LF, LF or CR.\n";

// The compiler ends lines at CR (CR LF); accept LF and CR alike.
std::string toCrLf(const std::string& text)
{
    // Each kind of line end comes out as one CR LF: "a\rb\nc\r\nd" gives three of them.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // The LF of a CR LF pair is passed over here, or it would be turned into a second line
            // end.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts a whole decimal number from 0 to 2000 and leaves `value` untouched otherwise. A number
// too large for long is refused as well, because strtol then returns the largest long, which is
// above the limit.
bool parseCount(const char* text, int& value)
{
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > 2000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseValues(const std::string& text, std::vector<double>& values)
{
    values.clear();
    size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma is noticed: "1," leads
    // to one more round with an empty item, which is refused, just as in "1,,2".
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double value = 0;
        // The number has to use up the whole item, so "2x" is refused rather than read as 2.
        if (item.empty() || platform::parseDouble(item, value) != item.size())
            return false;
        values.push_back(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return !values.empty();
}

// Zero is refused as well as negative counts, which leaves 0 free to mean in main that no repeat
// was asked for.
bool parseRepeat(const char* text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value > 0;
}

// Exit code 2 sets a wrong command line or an unreadable file apart from a compile error, which
// exits with 1.
int usageError(const std::string& message)
{
    std::cerr << "formula_eval: " << message << "\n" << kHelp;
    return 2;
}

// The whole file, or false when it cannot be read (missing, a folder, a read
// error): the stream reports read errors by throwing, which must not end us.
bool readFile(const std::string& path, std::string& text)
{
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return !file.bad();
    } catch (const std::exception&) {
        return false;
    }
}

// Has to name the same options as the branches in main that take a value. An option missing here
// would be reported as unknown, not as lacking its value, when it stands last.
bool takesValue(const std::string& option)
{
    return option == "--kind" || option == "--ft" || option == "--fx" || option == "--at" || option == "--repeat";
}

} // namespace

int main(int argc, char** argv)
{
    // Sum, Int, Root, Find, Hist ... as the program has them.
    formula::InstallSpecialBuiltIns();
    BenchFormulaContext context;
    formula::FormulaGraph graph;
    std::string path = "-";
    std::vector<double> arguments{0.0};
    long long repeat = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Says only that another argument follows, not that it is a value: "--kind --help" takes
        // "--help" as the kind and is refused for it.
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (arg == "--kind" && hasValue) {
            std::string kind = argv[++i];
            if (kind == "time")
                graph.timeGraph = true;
            else if (kind == "coordinate")
                graph.timeGraph = false;
            else
                return usageError("unknown kind \"" + kind + "\"");
        } else if ((arg == "--ft" || arg == "--fx") && hasValue) {
            // The count goes straight into the context that the compiler is given below, so the
            // options have to be read before compiling.
            if (!parseCount(argv[++i], arg == "--ft" ? context.ft : context.fx))
                return usageError("bad count for " + arg);
        } else if (arg == "--at" && hasValue) {
            if (!parseValues(argv[++i], arguments))
                return usageError("bad values for --at");
        } else if (arg == "--repeat" && hasValue) {
            if (!parseRepeat(argv[++i], repeat))
                return usageError("bad count for --repeat");
        } else if (takesValue(arg) && !hasValue) {
            // Reached only when the option is the last argument, as the branches above take it
            // whenever something follows.
            return usageError(arg + " needs a value");
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usageError("unknown option \"" + arg + "\"");
        } else {
            // The last file name wins when several are given. A lone "-" also ends up here and
            // means standard input.
            path = arg;
        }
    }

    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (!readFile(path, text)) {
        return usageError("cannot read \"" + path + "\"");
    }

    formula::EQDATA eq;
    formula::OPDATA code;
    int line = formula::CompileProgram(context, toCrLf(text), &eq, &code, &graph, -1, 0);
    if (eq.errorFlag) {
        // A blank formula is refused without a message of the compiler's own.
        std::cout << "error: " << line << " " << (eq.message.empty() ? "the formula is empty" : eq.message) << "\n";
        return 1;
    }
    // The error flag is clear at this point, so a message can only be a warning and the run goes
    // on.
    if (!eq.message.empty())
        std::cout << "warning: " << eq.message << "\n";
    std::cout << "compiled: " << code.nInstr << " instructions\n";

    formula::EvalEnvironment environment;
    formula::Evaluator evaluator(environment);
    formula::EvalRequest request;
    request.code = &code;
    request.equation = &eq;
    request.graph = &graph;
    for (double x : arguments) {
        // The run-time error is read from this same code object after the evaluation, so it is
        // reset before each argument.
        code.Reset();
        request.x = x;
        evaluator.Evaluate(request);
        // The value is printed even when the evaluation failed; the error line then follows it,
        // which keeps one value line per argument.
        std::cout << platform::formatText("%.17g", {request.result}) << "\n";
        if (formula::hasRuntimeError(code))
            std::cout << "runtime error: " << formula::RuntimeErrorText(code, -1, context) << "\n";
    }
    if (repeat > 0) {
        code.Reset();
        auto start = std::chrono::steady_clock::now();
        double sum = 0;
        // The request is handed over once, before the loop. EvaluatePoint takes no argument, so
        // each round changes x in that same request and reads the result from it; the request has
        // to stay in place until EndCurve.
        evaluator.BeginCurve(request);
        for (long long n = 0; n < repeat; ++n) {
            // Cycles through the arguments: with three of them, rounds 0 to 4 use numbers 0, 1, 2,
            // 0, 1. The list is never empty, as it starts with one value and parseValues refuses
            // an empty list.
            request.x = arguments[static_cast<size_t>(n % static_cast<long long>(arguments.size()))];
            evaluator.EvaluatePoint();
            sum += request.result;
        }
        evaluator.EndCurve();
        // The time covers BeginCurve and EndCurve as well as the points, so a small repeat count
        // gives a lower rate where these weigh more.
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Guards the division for a run too short for the clock to measure, which is then shown as
        // a rate of 0.
        double rate = elapsed.count() > 0 ? static_cast<double>(repeat) / elapsed.count() : 0.0;
        std::cout << platform::formatText("evaluations/s: %.6g", {rate}) << "\n";
        if (sum == 0.123456789)
            std::cout << "\n"; // keeps the loop from being optimised away
    }
    return 0;
}
