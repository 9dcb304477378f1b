// formula_eval: compiles a formula of the formula language as a formula of a
// coordinate graph (variable X) or of a time graph (variable T), with the real
// compiler, and reports the outcome.

#include "formula/Compiler.h"
#include "formula/FormulaContext.h"
#include "formula/Opcodes.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Control runs straight through main: the options fill a DriverContext and a FormulaGraph, the
// text is read whole, toCrLf evens out its line ends, and a single CompileProgram call leaves its
// outcome in eq and code. Nothing is evaluated. Compile errors go to standard output with exit
// code 1, while bad options and unreadable files go to standard error with exit code 2, so a
// script can tell them apart.
const char* const kHelp =
    "Usage: formula_eval [options] [FILE]\n"
    "Compiles a formula read from FILE, or from standard input when FILE is\n"
    "missing or \"-\".\n"
    "\n"
    "Options:\n"
    "  --kind coordinate  formula of a coordinate graph f(x), variable X (default)\n"
    "  --kind time        formula of a time graph f(t), variable T\n"
    "  --ft N             the model has N f(t) functions FT1..FTN (default 0)\n"
    "  --fx N             the model has N f(x,t) functions FX1..FXN (default 0)\n"
    "  --at VALUE         (comes with the evaluator) evaluate at this argument\n"
    "  --repeat N         (comes with the evaluator) evaluate N times and print the rate\n"
    "  --help             show this text\n"
    "\n"
    "Output: \"compiled: N instructions\" and exit code 0; a warning is printed as\n"
    "\"warning: MESSAGE\" first; a compile error prints \"error: LINE MESSAGE\"\n"
    "(LINE 0-based, -1 for errors of no line) and exits with 1. Line ends may be\n"
    "CR LF, LF or CR.\n";

// A project with no objects but model functions.
class DriverContext : public formula::FormulaContext {
public:
    int ft = 0, fx = 0;
    // systemValues() hands out a pointer into this vector, so it must not be resized while that
    // pointer is in use.
    std::vector<double> system = std::vector<double>(formula::kSystemVariableCount, 0.0);
    int ftTotal() const override { return ft; }
    int fxTotal() const override { return fx; }
    int globalParameterCount() const override { return 0; }
    std::string globalParameterName(int) const override { return {}; }
    // Null goes with the parameter count of 0 above; a nonzero count would need real storage here.
    double* globalParameterValues() override { return nullptr; }
    double* systemValues() override { return system.data(); }
    int initialiserDimensionCount() const override { return 0; }
    std::string initialiserIndexNames() const override { return {}; }
    int subroutineCount() const override { return 0; }
    std::string subroutineName(int) const override { return {}; }
    formula::FUNCARGINFO subroutineArguments(int) const override { return {}; }
    bool subroutineHasErrors(int) const override { return false; }
    const formula::OPDATA* subroutineCode(int) const override { return nullptr; }
    int dllFunctionCount() const override { return 0; }
    std::string dllFunctionName(int) const override { return {}; }
    int dllArgumentCount(int) const override { return 0; }
    bool dllFunctionBound(int) const override { return false; }
    int userArrayCount() const override { return 0; }
    // The index is not checked: with no user arrays, it must lie within kBuiltInArrayNames.
    std::string arrayName(int index) const override { return std::string(formula::kBuiltInArrayNames[index]); }
    int arrayDimensionCount(int) const override { return 1; }
};

// The compiler ends lines at CR (CR LF); accept LF and CR alike.
std::string toCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise add a second line end and shift
            // the reported line numbers. The length test covers a CR as the last character.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Leaves value untouched on failure, so a count keeps its default unless the whole text is a
// number from 0 to 2000.
bool parseCount(const char* text, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    // The first test rejects text without digits, the second trailing characters as in "12x".
    // Overflow needs no errno check, because strtol then returns LONG_MAX or LONG_MIN, both out of
    // range.
    if (end == text || *end != '\0' || parsed < 0 || parsed > 2000) return false;
    value = static_cast<int>(parsed);
    return true;
}

int usageError(const std::string& message) {
    std::cerr << "formula_eval: " << message << "\n" << kHelp;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    DriverContext context;
    formula::FormulaGraph graph;
    std::string path = "-";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option missing its value matches no branch that needs one, so a final "--ft" is
        // reported as an unknown option.
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (arg == "--kind" && hasValue) {
            std::string kind = argv[++i];
            if (kind == "time") graph.timeGraph = true;
            else if (kind == "coordinate") graph.timeGraph = false;
            else return usageError("unknown kind \"" + kind + "\"");
        } else if ((arg == "--ft" || arg == "--fx") && hasValue) {
            if (!parseCount(argv[++i], arg == "--ft" ? context.ft : context.fx))
                return usageError("bad count for " + arg);
        } else if ((arg == "--at" || arg == "--repeat") && hasValue) {
            // Skipping the value keeps it from being read as a path: in "--at 2 f.txt" only f.txt
            // becomes the file.
            ++i; // taken by the evaluator once it exists
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usageError("unknown option \"" + arg + "\"");
        } else {
            // A lone "-" also lands here and selects standard input; of several paths the last
            // wins.
            path = arg;
        }
    }

    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        // Binary mode keeps the line ends as stored, leaving their conversion to toCrLf.
        std::ifstream file(path, std::ios::binary);
        if (!file) return usageError("cannot read \"" + path + "\"");
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    formula::EQDATA eq;
    formula::OPDATA code;
    int line = formula::CompileProgram(context, toCrLf(text), &eq, &code, &graph, -1, 0);
    // The flag is tested before the message, since a message without the flag is only a warning.
    if (eq.errorFlag) {
        std::cout << "error: " << line << " " << eq.message << "\n";
        return 1;
    }
    if (!eq.message.empty()) std::cout << "warning: " << eq.message << "\n";
    std::cout << "compiled: " << code.nInstr << " instructions\n";
    return 0;
}
