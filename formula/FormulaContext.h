#pragma once
// What the formula compiler needs of the open project. The application object
// implements it; tests and benchmarks use small fakes. All indices are 0-based.

#include "formula/FuncArgInfo.h"

#include <string>

namespace formula {

class OPDATA;

// The graph window whose formula is compiled.
struct FormulaGraph {
    bool timeGraph = false; // a graph of time functions f(t)
    int freeCurveCount = 0; // its free curves FC1 ... FCn
};

class FormulaContext {
public:
    virtual ~FormulaContext() = default;

    // Model functions: FT1 ... FTn and FX1 ... FXm, global numbering.
    virtual int ftTotal() const = 0;
    virtual int fxTotal() const = 0;

    // Global parameters; the values array lives as long as the parameters do
    // (null: the compiled code keeps the values in its own table).
    virtual int globalParameterCount() const = 0;
    virtual std::string globalParameterName(int index) const = 0;
    virtual double* globalParameterValues() = 0;

    // The 18 current values of the system variables (null: own table).
    virtual double* systemValues() = 0;

    // The array whose initialiser is compiled: its dimension count (0 when
    // none) and its comma-separated index names.
    virtual int initialiserDimensionCount() const = 0;
    virtual std::string initialiserIndexNames() const = 0;

    // Subroutines in project order.
    virtual int subroutineCount() const = 0;
    virtual std::string subroutineName(int index) const = 0;
    virtual FUNCARGINFO subroutineArguments(int index) const = 0;
    virtual bool subroutineHasErrors(int index) const = 0;
    // Its compiled code (null while it has none), for the dependencies that
    // reach through calls.
    virtual const OPDATA* subroutineCode(int index) const = 0;

    // User library functions: declared argument count (n > 0: n values,
    // -n: n addresses) and whether an address is bound.
    virtual int dllFunctionCount() const = 0;
    virtual std::string dllFunctionName(int index) const = 0;
    virtual int dllArgumentCount(int index) const = 0;
    virtual bool dllFunctionBound(int index) const = 0;

    // Arrays: the user arrays, then the 18 built-in arrays (names in
    // kBuiltInArrayNames). arrayName and arrayDimensionCount take the index
    // over all of them.
    virtual int userArrayCount() const = 0;
    virtual std::string arrayName(int index) const = 0;
    virtual int arrayDimensionCount(int index) const = 0;
};

} // namespace formula
