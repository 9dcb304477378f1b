#pragma once
// What the evaluator needs of the open project while compiled code runs: the
// model data it binds into value slots, the subroutines it calls, the arrays
// it indexes and the user library functions it calls. The application object
// implements it; tests and benchmarks use small fakes. Every default answers
// "no such data": NaN values, no subroutines, arrays or library functions.

#include "formula/ArrayData.h"
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/FuncArgInfo.h"
#include "formula/NumericRoutines.h"
#include "formula/OpData.h"

#include <cstdint>

namespace formula {

// One subroutine as the evaluator calls it; code null while it has none.
struct SubroutineEntry {
    OPDATA* code = nullptr;
    EQDATA* equation = nullptr;
    const FUNCARGINFO* arguments = nullptr;
};

// Outcome of one user library call.
struct DllCallOutcome {
    double value = kNotANumber;
    bool failed = false;        // the library changed its error code word, or raised an exception
    std::int32_t errorCode = 0; // the word: the error code, or the declared count after an exception
};

// One user library call as compiled code makes it: the function, the
// calling instruction's arguments and where they come from.
struct DllCallSite {
    int function = 0;
    const double* const* args = nullptr; // the argument addresses, in written order
    int argCount = 0;
    bool throughFormal = false;     // called through a formal parameter bound to the function
    const OPDATA* code = nullptr;   // the calling code: argSlots and slotReadOnly of the instruction
    int position = 0;               // the calling instruction
    const double* values = nullptr; // the value table the arguments point into (companions at + nSlots)
};

class EvalEnvironment {
public:
    virtual ~EvalEnvironment() = default;

    // Model data. Function numbers are global and 0-based (FT1 is 0).
    virtual int ftTotal() const { return 0; }
    virtual int fxTotal() const { return 0; }
    virtual double storedTime(int /*timeIndex*/) const { return kNotANumber; }
    // FT n interpolated at t over the stored time values.
    virtual double ftAt(int /*ft*/, double /*t*/) const { return kNotANumber; }
    // FT n stored at a time index (no interpolation).
    virtual double ftAtTimeIndex(int /*ft*/, int /*timeIndex*/) const { return kNotANumber; }
    // FX n at coordinate x in the profile of a time index (grid sharing
    // applied); `hint` is a search hint shared by one binding step.
    virtual double fxAt(int /*fx*/, double /*x*/, int /*timeIndex*/, int& /*hint*/) const { return kNotANumber; }
    // Free curve n of the graph at x.
    virtual double freeCurveAt(const FormulaGraph* /*graph*/, int /*curve*/, double /*x*/) const { return kNotANumber; }

    // The application's system values (slot order of the system
    // variables), where compiled code reads iPoint ... curForm; null when the
    // code keeps them in its own table. The integration built-ins store IER,
    // AbsErr and nEval there.
    virtual double* systemValues() { return nullptr; }

    // Subroutines in project order.
    virtual int subroutineCount() const { return 0; }
    virtual SubroutineEntry subroutine(int /*index*/) { return {}; }

    // Arrays: the user arrays, then the 18 built-in arrays; null when there
    // is no such array.
    virtual int userArrayCount() const { return 0; }
    virtual ARRAYDATA* array(int /*index*/) { return nullptr; }
    // Brings the third extent and the element type of one of the built-in
    // arrays XC, FC, XF, FA, XL, FX up to date for the leading indices i and
    // j (0-based; for XL i is the record, for FX the function number).
    virtual void refreshVariableArray(ARRAYDATA& /*array*/, int /*i*/, int /*j*/) { }

    // User library functions: their count and the call of function d with
    // the instruction's argument addresses. The implementation guards the
    // floating-point control word and every exception of the library.
    virtual int dllFunctionCount() const { return 0; }
    virtual DllCallOutcome callDll(int /*function*/, const double* const* /*args*/, int /*argCount*/,
                                   bool /*throughFormal*/)
    {
        return {};
    }
    // The same with the call site (what the evaluator calls); by default the
    // arguments alone.
    virtual DllCallOutcome callDll(const DllCallSite& site)
    {
        return callDll(site.function, site.args, site.argCount, site.throughFormal);
    }
};

} // namespace formula
