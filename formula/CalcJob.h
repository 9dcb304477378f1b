#pragma once
// One calculation job as the worker runs it: a heap record shared by the
// waiting side and the worker. The waiting side copies the job's inputs in
// before the start and its results out after the end; the worker touches
// nothing else of the caller's records.

#include "formula/CalcContext.h"
#include "formula/Evaluator.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace formula {

enum class CalcJobKind { Single, Sequence, Fit, Array, Integration };

struct CalcJob {
    CalcJobKind kind = CalcJobKind::Single;
    EvalRequest request;            // code, equation, graph and the point
    double* systemValues = nullptr; // the application's, read by the compiled code

    // Sequence: the abscissas widened to double.
    std::vector<double> abscissas;
    bool timeIndexFromPoint = false;
    bool abscissasAreModelTimes = false;

    // Fitting: the dataset's points first .. first + count - 1, copied.
    std::int32_t fitFirst = 0;
    std::vector<std::int32_t> timeIndices;
    std::vector<double> times, fitAbscissas, measured, weights;
    std::vector<std::int32_t> groupStarts, groupEnds;
    const std::atomic<std::int32_t>* fitStopRequest = nullptr;

    // Array initialiser: runs on the array's own storage.
    ARRAYDATA* array = nullptr;
    std::int32_t arrayNumber = -1;

    // Integration: the bounds and the status (negative: integrate), then the
    // integrator's status.
    double integrationLower = 0.0, integrationUpper = 0.0;
    std::int32_t integrationStatus = 0;

    // Results: the sequence's values or the fitting results (preset with the
    // caller's, which a stop request keeps), the residual sums and the flag.
    std::vector<double> results;
    double sumSquares = 0.0, sumAbsolute = 0.0;
    std::int32_t nonFinite = 0;
    double result = 0.0;
    EvalStatus status = EvalStatus::Done;
    bool workerEnds = false; // the worker leaves its loop after this job

    // Shared while the job runs.
    std::atomic<bool> stop{false};
    LibraryCallPath libraryCall;
    std::atomic<bool> done{false};
    std::atomic<std::int32_t> point{0}; // iPoint of the point being computed (1-based)
    std::atomic<double> argument{0.0};  // its x
    double pointCount = 0.0;            // nPoints when the job started
    std::chrono::steady_clock::time_point started;

    double elapsedSeconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
};

// The kind that runs: the first present of sequence, fitting, array,
// integration.
CalcJobKind CalcJobKindOf(const CalcJobs& jobs);
// Copies what the worker needs of the caller's records into `job`.
void PrepareCalcJob(CalcJob& job, const CALCCONTEXT& context, const CalcJobs& jobs);
// Runs the job on the worker; sets status and result.
void RunCalcJob(CalcJob& job, Evaluator& evaluator);
// The waiting side, after the job: copies the results into the caller's
// records; an aborted job's values from its current point on become NaN.
void DeliverCalcJob(const CalcJob& job, const CalcJobs& jobs, bool aborted);
// A refused job: the values it would have computed become NaN.
void RefuseCalcJob(const CalcJobs& jobs);

} // namespace formula
