// nist_lre: fits NIST's 27 nonlinear regression reference problems from both
// starts through the program's fitting (formula, free curve, run control,
// engine) and prints the fitted values, then a table of the log relative
// error (the least over a problem's parameters; 0 for a failed fit), the
// iterations and the seconds, and the mean LRE over the average and higher
// difficulty problems.
//
//   nist_lre [--defaults] [--lm N] [--simplex N] [--starts N] [--rel-step V] [--abs-step V]
//            [--min-rel-parm V] [--min-rel-sse-lm V] [--min-rel-sse-simplex V] [DATA_FOLDER]
//
// Without --defaults it fits with PreciseNistSettings (NistFit.h), what a
// user enters to fit these problems to their last digits; --defaults fits
// once with the options of a new project (20 and 200 iterations).
//
// From start 1, BoxBOD and MGH17 end with the singular-matrix message after
// a few iterations: a step that lowers the SSE takes an exponential's rate
// so high (BoxBOD b2 near 114, MGH17 b4 near 2.8) that the model no longer
// depends on it in double precision. That parameter's derivatives are then
// exactly zero, and damping, which multiplies the diagonal, cannot make the
// matrix invertible. The message is the truth there; GSL's trust-region
// Levenberg-Marquardt stops far from the minimum on both from start 1 too
// (fit_bench).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/testing/NistFit.h"
#include "platform/NumberText.h"

using namespace analysis::testing;

namespace {

struct Row {
    std::string name, difficulty;
    double lre[2] = {};
    int iterations[2] = {};
    double seconds[2] = {};
};

double Number(const char* text)
{
    double value = 0.0;
    platform::parseDouble(text, value);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    NistFitSettings settings = PreciseNistSettings();
    std::string folder = CURVIDOR_NIST_DATA;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        if (arg == "--defaults")
            settings = NistFitSettings();
        else if (arg == "--lm" && value)
            settings.lmLimit = static_cast<int>(Number(argv[++i]));
        else if (arg == "--starts" && value)
            settings.starts = static_cast<int>(Number(argv[++i]));
        else if (arg == "--simplex" && value)
            settings.simplexLimit = static_cast<int>(Number(argv[++i]));
        else if (arg == "--rel-step" && value)
            settings.options.relStep = Number(argv[++i]);
        else if (arg == "--abs-step" && value)
            settings.options.absStep = Number(argv[++i]);
        else if (arg == "--min-rel-parm" && value)
            settings.options.minRelParmChange = Number(argv[++i]);
        else if (arg == "--min-rel-sse-lm" && value)
            settings.options.minRelSseChangeLm = Number(argv[++i]);
        else if (arg == "--min-rel-sse-simplex" && value)
            settings.options.minRelSseChangeSimplex = Number(argv[++i]);
        else if (arg == "--help") {
            std::printf(
                "usage: nist_lre [--defaults] [--lm N] [--simplex N] [--starts N] [--rel-step V] [--abs-step V]\n"
                "                [--min-rel-parm V] [--min-rel-sse-lm V] [--min-rel-sse-simplex V] [FOLDER]\n");
            return 0;
        } else
            folder = arg;
    }
    std::vector<Row> rows;
    for (const std::string& name : NistProblemNames()) {
        NistProblem problem;
        std::string error;
        if (!ReadNistProblem(folder + "/" + name + ".dat", problem, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        Row row{name, problem.difficulty};
        for (int start = 1; start <= 2; ++start) {
            NistFit fit(problem);
            const NistFitOutcome outcome = fit.Fit(start, settings);
            const bool failed = !outcome.ran || outcome.result > 0;
            std::printf("%s %d", name.c_str(), start);
            double least = 15.0;
            if (failed) {
                std::printf(" failed\n");
                least = 0.0;
            } else {
                for (size_t i = 0; i < outcome.values.size(); ++i) {
                    std::printf(" %.17g", outcome.values[i]);
                    least = std::min(least, LogRelativeError(outcome.values[i], problem.certified[i]));
                }
                std::printf("\n");
            }
            row.lre[start - 1] = least;
            row.iterations[start - 1] = outcome.iterations;
            row.seconds[start - 1] = outcome.seconds;
        }
        rows.push_back(row);
        std::fflush(stdout);
    }
    std::printf("\n%-10s %-8s %6s %6s %6s %6s %8s %8s\n", "problem", "level", "LRE1", "LRE2", "iter1", "iter2", "s1",
                "s2");
    double sum[2] = {}, all[2] = {};
    int counted = 0;
    for (const Row& row : rows) {
        std::printf("%-10s %-8s %6.1f %6.1f %6d %6d %8.3f %8.3f\n", row.name.c_str(), row.difficulty.c_str(),
                    row.lre[0], row.lre[1], row.iterations[0], row.iterations[1], row.seconds[0], row.seconds[1]);
        for (int s = 0; s < 2; ++s)
            all[s] += row.lre[s];
        if (row.difficulty != "Lower") {
            sum[0] += row.lre[0], sum[1] += row.lre[1];
            ++counted;
        }
    }
    std::printf("\nmean LRE, average and higher difficulty (%d problems): start 1 %.2f, start 2 %.2f\n", counted,
                sum[0] / counted, sum[1] / counted);
    std::printf("mean LRE, all %zu problems: start 1 %.2f, start 2 %.2f\n", rows.size(), all[0] / rows.size(),
                all[1] / rows.size());
    return 0;
}
