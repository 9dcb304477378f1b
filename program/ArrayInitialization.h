#pragma once
// Initialising a user array from its expression: compiling the initialiser
// (its index identifiers read-only variables, in the context of a program
// or none) and evaluating it into every element on the calculation worker,
// with what the run may have changed besides the array.
#include "formula/ArrayData.h"
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

#include <array>
#include <string>

class FormulaProject;
class FormulaWorkspace;

namespace program {

// Where an initialiser runs: the graph it sees and the program whose local
// parameters it sees (a formula or a subroutine), or none.
struct InitializerContext {
    const formula::FormulaGraph* graph = nullptr;
    int graphNumber = -1;    // 0-based, -1 without a graph
    int graphTimeIndex = -1; // the graph's current stored time index
    double graphTime = 0.0;  // the graph's current time
    // The program: its record and code are copied, so that its local
    // parameters are visible. A subroutine's number, -1 for a formula or none.
    int subroutine = -1;
    int formula = -1;
    const formula::EQDATA* programRecord = nullptr;
    const formula::OPDATA* programCode = nullptr;
};

struct CompiledInitializer {
    formula::EQDATA record;
    formula::OPDATA code;
    // Compiled without error; message: the compiler's text (empty when correct).
    bool compiled = false;
    std::string message;
};

// Compiles the initialiser of `array`. An initialiser of blanks only fails
// without a text; one with an assignment fails with message 2287.
CompiledInitializer CompileArrayInitializer(FormulaProject& formulas, const formula::ARRAYDATA& array,
                                            const InitializerContext& context);

// What an initialisation may have changed: [0] the user arrays, [1] global
// parameters, [2] the local parameters of the context program.
using ArrayChanges = std::array<int, 3>;

// Evaluates a compiled initialiser into the allocated `array` and returns
// the outcome text (a run-time error, else the compiler's text). `changes`
// receives what the run may have changed. `storedTimes` is the number of
// stored model times (nTimes).
std::string RunArrayInitialization(FormulaProject& formulas, FormulaWorkspace& workspace, formula::ARRAYDATA& array,
                                   CompiledInitializer& initializer, const InitializerContext& context, int storedTimes,
                                   ArrayChanges& changes);

// The code may have changed other arrays or other objects than the array:
// it writes arrays, or uses user arrays and calls user library functions.
bool InitializerMayModifyArrays(const formula::OPDATA& code);

} // namespace program
