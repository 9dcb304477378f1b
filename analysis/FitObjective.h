#pragma once
// The objective of a fit as the engine sees it: the sum of squared weighted
// errors (SSE) at a list of parameter vectors, and on request the model
// values of every fitted point at each of them, for the derivatives.
#include <vector>

namespace analysis {

// Outcome of an evaluation.
enum FitEvaluationResult {
    EvaluationDone = 0,
    EvaluationNotFinite = 1,     // a model value or parameter that is not finite
    EvaluationIncompleteRun = 2, // a model run did not reach the needed time
    EvaluationTooFewPoints = 4,  // a model run left fewer points than parameters
};

struct FitEvaluation {
    std::vector<double> sse, sad; // per vector; DBL_MAX for a skipped one
    // With derivatives: per vector the model value of every fitted point.
    std::vector<std::vector<double>> values;
};

class FitObjective {
public:
    virtual ~FitObjective() = default;
    // n, the number of fitted points (it may change after a model run).
    virtual int pointCount() const = 0;
    // The measured y and the error factor w of each fitted point.
    virtual const std::vector<double>& measuredValues() const = 0;
    virtual const std::vector<double>& errorFactors() const = 0;
    // Evaluates the raw parameter vectors from the last to the first, so the
    // parameters end at vector 0; a vector whose `skip` flag is set is not
    // evaluated. A vector where some model value is not finite has an
    // infinite SSE (and the result says EvaluationNotFinite); so has one
    // whose model run fell short (EvaluationIncompleteRun), and with
    // derivatives the evaluation ends there. A stop request may end it
    // early: the engine then discards what it computed.
    virtual int evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives,
                         const std::vector<char>* skip, FitEvaluation& out) = 0;
};

} // namespace analysis
