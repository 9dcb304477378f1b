#pragma once
// A NIST problem as a fit in the program: its model a formula of a graph of
// f(x) in the global parameters b1, b2, ..., its data a free curve of that
// graph, fitted by the run control and the engine through the program's own
// objective (the formula evaluated on the calculation worker).
#include <memory>
#include <vector>

#include "analysis/testing/NistProblem.h"
#include "core/FitRecords.h"

namespace analysis::testing {

struct NistFitSettings {
    FitOptions options;
    int lmLimit = 20;
    int simplexLimit = 200;
    bool normalize = true;
};

struct NistFitOutcome {
    bool ran = false; // the run control started the fit
    int result = 0;   // the fitting state's result
    std::vector<double> values;
    int iterations = 0;
    double seconds = 0.0;
    double sse = -1.0;
};

class NistFit {
public:
    explicit NistFit(const NistProblem& problem);
    ~NistFit();
    // The SSE at `b` through the fit's objective; NaN when it fails.
    double SseAt(const std::vector<double>& b);
    // Fits from start 1 or 2.
    NistFitOutcome Fit(int start, const NistFitSettings& settings);

private:
    struct Project;
    std::unique_ptr<Project> m_project;
};

} // namespace analysis::testing
