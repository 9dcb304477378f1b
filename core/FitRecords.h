#pragma once
// The records and the state of the project's nonlinear fitting: the fitting
// record kept beside every parameter a fit may vary (PARMFITDATA, stored as
// its image in the project file), the fitting functions with their datasets,
// the options, the results of the last fit and the engine's working values
// between runs, so that a stopped fit continues where it stopped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/CurveOptions.h"

// PARMFITDATA: the fitting record of one parameter. Bounds of -DBL_MAX and
// DBL_MAX are open.
struct PARMFITDATA {
    static constexpr size_t kImageSize = 168;

    std::array<uint8_t, 8> reserved0 = {};
    double lowerBound = -std::numeric_limits<double>::max();
    double upperBound = std::numeric_limits<double>::max();
    double initialValue = 0.0;
    double standardError = -2.0; // -2 never computed, -1 not available
    double variance = -1.0;      // diagonal of the inverted curvature, -1 none
    double ssePerDf = -1.0;      // SSE / df the error was computed at, -1 none
    double reserved56[8] = {};
    int32_t varied = 0;
    int32_t listed = 0; // chosen into the fitting dialog's list
    int32_t normalized = 1;
    int32_t reserved132[4] = {-1, -1, -1, -1};
    int32_t undefined = 0; // ClassifyDouble of the current value
    int32_t reserved152[4] = {};

    bool operator==(const PARMFITDATA&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.reserved0);
        f(r.lowerBound);
        f(r.upperBound);
        f(r.initialValue);
        f(r.standardError);
        f(r.variance);
        f(r.ssePerDf);
        f(r.reserved56);
        f(r.varied);
        f(r.listed);
        f(r.normalized);
        f(r.reserved132);
        f(r.undefined);
        f(r.reserved152);
    }
};

// One fitting function: a formula of a graph or a model function plotted in
// it, with the datasets it is fitted to.
struct FitFunction {
    int32_t graph = 0;
    int32_t curve = 0; // >= 0 formula of the graph; < 0 model function -(curve + 1)
    std::vector<DATASETFITDATA> datasets;
    // Per dataset of an f(x,t) model function in a graph of f(x): per time
    // index of its range the first and last node inside its x range.
    struct NodeRange {
        std::vector<int32_t> first, last;
        bool operator==(const NodeRange&) const = default;
    };
    std::vector<NodeRange> nodeRanges;
    std::vector<PARMFITDATA> localParms; // a formula's, one per local parameter
    int32_t datasetsInUse = 0;
    int32_t modelDatasetCount = 0;

    bool isFormula() const { return curve >= 0; }
    int32_t modelFunction() const { return -(curve + 1); }
    // Counts the datasets in use and those of model functions anew.
    void RecountDatasets()
    {
        datasetsInUse = modelDatasetCount = 0;
        for (const DATASETFITDATA& d : datasets) {
            datasetsInUse += d.inUse ? 1 : 0;
            modelDatasetCount += d.dataset >= 0 ? 1 : 0;
        }
    }
    bool operator==(const FitFunction&) const = default;
};

// A model parameter offered for fitting: the descriptor `index` of layer
// record `layer` of the model context.
struct FitModelParameter {
    PARMFITDATA record;
    int32_t layer = 0;
    int32_t index = 0;
    bool operator==(const FitModelParameter&) const = default;
};

struct FitOptions {
    double relStep = 0.001;          // relative change for the derivatives
    double absStep = 1e-6;           // least change of normalized values for them
    double minRelParmChange = 1e-9;  // between iterations
    double minRelSseChangeLm = 1e-7; // of SSE / n
    double minAbsSseChangeLm = 0.0;  // of SSE / n
    double minRelSseChangeSimplex = 1e-11;
    double minAbsSseChangeSimplex = 0.0;
    int32_t errorsAreSd = 0; // error factors are inverse standard deviations
    std::array<uint8_t, 4> applyTo = {0, 0, 0, 1};

    bool operator==(const FitOptions&) const = default;
};

// Outcome of the last run.
enum FitResultCode : int32_t {
    FitMinimumReached = -1,
    FitLimitsOrStopped = 0,
    FitFloatingPointFailure = 1, // also a singular matrix
    FitIncompleteModelRun = 2,
    FitInvalidParameters = 3,
    FitTooFewPoints = 4,
};

struct FitResults {
    int32_t iterations = 0; // Levenberg-Marquardt and simplex, since the last reset
    double sse = -1.0;      // negative: not computed
    double ssePerDf = -1.0;
    double df = 0.0;
    double chi2P = 0.0;
    int32_t pointCount = 0;
    int32_t parmCount = 0;
    double timeLimit = std::numeric_limits<double>::max(); // a model run must reach it
    int32_t result = FitLimitsOrStopped;
    int64_t stageTicks = 0; // the last run's duration
    double totalSeconds = 0.0;
    int64_t ticksPerSecond = 0;
    bool operator==(const FitResults&) const = default;
};

// The engine's working values, kept between runs; `exists` is false in a
// fresh state (no work arrays).
struct FitWork {
    enum Phase : int32_t {
        LevenbergMarquardt = -1,
        InIteration = 0,
        Reflection = 1,
        Expansion = 2,
        Contraction = 3,
        Shrink = 4,
        Completed = 5,
        BuildingSimplex = 6,
        FinalCurves = 7,
    };
    bool exists = false;
    int32_t phase = LevenbergMarquardt;
    int32_t m = 0;
    std::vector<double> rawSteps, normSteps;
    double lambda = 0.001;
    double acceptedSse = 0.0, acceptedSsePerN = 0.0;
    std::vector<double> tried, saved, accepted;  // normalized
    std::vector<double> curvature, rawCurvature; // m x m
    std::vector<double> gradient;
    double relSseChange = 10000.0, absSseChange = 1e150, maxRelParmChange = 10000.0;
    int32_t lmIterations = 0, lmNoChange = 0, rejections = 0;
    // The simplex: m + 1 vertices (normalized) with their SSE.
    std::vector<std::vector<double>> vertices;
    std::vector<double> vertexSse;
    int32_t best = -1, worst = -1, secondWorst = -1;
    std::vector<double> centroid, reflected, expanded, contracted;
    double reflectedSse = 0.0, expandedSse = 0.0, contractedSse = 0.0;
    double previousBest = 0.0; // best SSE of the previous simplex iteration
    bool stepPending = false;  // a stopped simplex iteration resumes at its phase's step
    int32_t simplexIterations = 0, simplexNoChange = 0;
    bool operator==(const FitWork&) const = default;
};

struct FitState {
    std::vector<FitFunction> functions;
    std::vector<PARMFITDATA> globalParms; // parallel to the global parameters
    std::vector<FitModelParameter> modelParms;
    int32_t globalRows = 0; // rows of global parameters in the dialog's grid
    FitOptions options;
    FitResults results;
    FitWork work;
    bool operator==(const FitState&) const = default;
};
