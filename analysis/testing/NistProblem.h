#pragma once
// NIST's nonlinear regression reference problems in NIST's own file format:
// the starting values, the certified values and residual sum of squares,
// the data; and each problem's model as a formula of the program's language
// in the global parameters b1, b2, ...
#include <string>
#include <vector>

namespace analysis::testing {

struct NistProblem {
    std::string name;
    std::string difficulty; // "Lower", "Average" or "Higher"
    std::vector<double> start1, start2, certified;
    double certifiedSse = 0.0;
    std::vector<double> x, y; // ascending in x
    std::string formula;      // the model in the formula language
};

// Reads `path`; false with `error` when the file is not such a problem or the
// problem has no model here.
bool ReadNistProblem(const std::string& path, NistProblem& problem, std::string& error);

// The 27 problems by difficulty, lower first.
const std::vector<std::string>& NistProblemNames();

// The log relative error of `value` against `certified`: the number of
// digits that agree, 0 when none, at most 15.
double LogRelativeError(double value, double certified);

} // namespace analysis::testing
