#pragma once
// How a graph has its formula curves computed: the formula language's
// calculation worker in the program (ProjectFormulaRunner), a plain function
// in tests.
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

#include <cstdint>
#include <limits>
#include <string>

// One formula of one graph and the state it is computed in.
struct FormulaRun {
    const formula::FormulaGraph* graph = nullptr;
    int32_t graphNumber = 0;
    std::string graphTitle;
    int32_t formula = 0;
    formula::EQDATA* eq = nullptr;
    formula::OPDATA* code = nullptr;
    // Stored time values, and the stored time index and time value of the
    // point (coordinate graphs: the current time; -1 for no stored time).
    int32_t timeCount = 0;
    int32_t timeIndex = -1;
    double t = 0.0;
    // What iTime reads: the number (from 1) of the stored time the points
    // belong to, 0 for none. A coordinate graph's points belong to the stored
    // time of its current time also when the code reads the f(t) functions
    // at the current time itself.
    int32_t timeNumber = 0;
    // The abscissas, in double or single precision, and the results.
    int32_t count = 0;
    const double* xDouble = nullptr;
    const float* xFloat = nullptr;
    double* values = nullptr;
    // The abscissas are the stored times: point i is stored time i.
    bool onStoredTimes = false;
};

class FormulaRunner {
public:
    virtual ~FormulaRunner() = default;
    // True while this thread waits for a formula job whose Break dialog
    // serves the windows meanwhile: a graph asked to compute then leaves its
    // formulas as they are, since nothing can run before that job ends.
    virtual bool Busy() const { return false; }
    // A graph left a formula waiting while Busy(): the runner has the graphs
    // compute their postponed formulas once the job it waits for ends.
    virtual void Postponed() { }
    // Computes all `count` points into `values`; points that an interruption
    // left out are NaN.
    virtual void RunSequence(const FormulaRun& run) = 0;
    // Computes point `point` (0-based) at abscissa x.
    virtual double RunPoint(const FormulaRun& run, int32_t point, double x) = 0;
    // The integral of the formula over X from `lower` to `upper` by the
    // adaptive integrator; `status` receives its code (0 success). Runners
    // without an integrator give NaN and status 0.
    virtual double Integrate(const FormulaRun& /*run*/, double /*lower*/, double /*upper*/, int& status)
    {
        status = 0;
        return std::numeric_limits<double>::quiet_NaN();
    }
};
