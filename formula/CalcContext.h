#pragma once
// The records through which a caller describes one formula calculation to the
// calculation worker: CALCCONTEXT (the code to run and the point it runs at)
// and the job records of the four job kinds besides a single value.
// The application owns one of each; a caller fills them and calls
// CalculationWorker::RunCalculationAndWait. The worker never reads them
// directly: each job copies what it needs into a record of its own, so a
// worker that has to be abandoned can never write into these.

#include "formula/ArrayData.h"
#include "formula/EqData.h"
#include "formula/FormulaContext.h"
#include "formula/OpData.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace formula {

struct CALCCONTEXT {
    double x = 0.0;                       // X, or the time in a graph of time functions
    const FormulaGraph* pGraph = nullptr; // null for code without a graph
    std::int32_t timeIndex = -1;          // stored model time index of the point, -1 none
    double t = 0.0;                       // time value for the model data
    std::int32_t formulaIndex = -1;       // formula in its graph, -1 when none
    std::int32_t subroutineIndex = -1;    // always -1 when a job starts: top-level code
    EQDATA* pEqData = nullptr;            // source of the code; its name is shown in the Break dialog
    OPDATA* pCode = nullptr;              // the code to run
    // What the Break dialog shows of the graph: its 0-based number and title.
    std::int32_t graphNumber = -1;
    std::string graphTitle;
    double result = 0.0; // the value; NaN after a run-time error or an abort
};

// The values of one formula at many abscissas, for a graph curve. The
// results go to `values`, which must hold `count` doubles.
struct SEQUENCEJOB {
    std::int32_t count = 0;           // 0: no sequence job
    std::int32_t doubleAbscissas = 1; // non-zero: xDouble holds the abscissas, else xFloat
    const double* xDouble = nullptr;
    const float* xFloat = nullptr;
    double* values = nullptr; // the formula's value array in its graph
    // A formula of a graph of time functions without equidistant points of
    // its own takes the time index of each point from its position; when the
    // abscissas are the model's stored times, iTime follows too.
    std::int32_t timeIndexFromPoint = 0;
    std::int32_t abscissasAreModelTimes = 0;
};

// The fitting function at the points of one dataset, with the residual sums.
// The points are positions first .. first + nPoints - 1 of the arrays, where
// first = iBase - 1 (the system values nPoints and iBase).
struct FITJOB {
    const std::int32_t* timeIndices = nullptr; // null: no fitting job
    const double* times = nullptr;
    const double* abscissas = nullptr;
    const std::int32_t* groupStarts = nullptr; // per time group; null when the dataset has none
    const std::int32_t* groupEnds = nullptr;
    const double* measured = nullptr;
    double* results = nullptr;
    const double* weights = nullptr;
    double* sumSquares = nullptr;      // sum of squared weighted residuals
    double* sumAbsolute = nullptr;     // sum of absolute weighted residuals
    std::int32_t* nonFinite = nullptr; // set to 1 when a result was NaN or infinite
    std::int32_t groupCount = 0;       // entries of groupStarts and groupEnds
    // The fitting's stop request: goes from 0 to 1 during a job (may be null).
    const std::atomic<std::int32_t>* stopRequest = nullptr;
};

// An array initialiser run over the array: the initialiser's code is the
// context's pCode.
struct ARRAYJOB {
    ARRAYDATA* array = nullptr;    // null: no array job
    std::int32_t arrayNumber = -1; // the array's number among the user arrays
};

// The integral of the whole formula over X from `lower` to `upper`, for the
// data analysis. The caller asks for it with a negative status; after the
// job the status is the integrator's (IntegrationStatus, Integration.h), or
// 0 when the job was refused or cut off by a Break (the result is then NaN).
struct INTEGRATIONJOB {
    std::int32_t status = 0; // 0: no integration job
    double lower = 0.0;
    double upper = 0.0;
};

// The job records of one calculation; a null or empty record is absent. The
// first present kind runs: sequence, fitting, array, integration, else a
// single value.
struct CalcJobs {
    const SEQUENCEJOB* sequence = nullptr;
    const FITJOB* fit = nullptr;
    const ARRAYJOB* array = nullptr;
    INTEGRATIONJOB* integration = nullptr;
    // The application's 18 system-variable values, which the compiled code
    // reads: the worker writes iPoint, iTime, iStart, iEnd and iXpoint into
    // them, and IER, AbsErr and nEval after an integration, and reads
    // nPoints and iBase.
    double* systemValues = nullptr;
};

} // namespace formula
