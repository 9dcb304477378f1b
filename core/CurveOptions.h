#pragma once
// The analysis and smoothing settings that every curve of a graph carries, and
// the fitting options of one fitted dataset. Graph windows copy them whole;
// the project file stores them as their images; the application keeps the
// templates new curves and datasets start from.
#include <array>
#include <cstddef>
#include <cstdint>

// ANALYSISOPTIONS: the elementary analysis of one curve.
struct ANALYSISOPTIONS {
    static constexpr size_t kImageSize = 64;

    int32_t entireCurve = 0;   // the range is the whole curve
    int32_t rangeFromAxis = 0; // the range is the graph's X axis range
    double xMin = 0.0;         // range, in stored X units
    double xMax = 0.0;
    int32_t firstPoint = 0; // 0-based points of the range
    int32_t lastPoint = 0;
    int32_t fitLogarithm = 0;             // linear fit of ln(Y) or ln(-Y)
    int32_t extendFitLine = 0;            // to the X axis limits
    int16_t exponentialInterpolation = 0; // integration
    int16_t adaptiveIntegration = 0;      // of a formula
    int32_t statisticsY = 0;
    int32_t statisticsX = 0;
    int32_t reserved[3] = {};

    bool operator==(const ANALYSISOPTIONS&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.entireCurve);
        f(r.rangeFromAxis);
        f(r.xMin);
        f(r.xMax);
        f(r.firstPoint);
        f(r.lastPoint);
        f(r.fitLogarithm);
        f(r.extendFitLine);
        f(r.exponentialInterpolation);
        f(r.adaptiveIntegration);
        f(r.statisticsY);
        f(r.statisticsX);
        f(r.reserved);
    }
};

// SMOOTHINGOPTIONS: the smoothing of one curve.
struct SMOOTHINGOPTIONS {
    static constexpr size_t kImageSize = 272;

    int32_t entireCurve = 0;
    int32_t axisRange = 0; // the range is the graph's X axis range
    double xMin = 0.0;
    double xMax = 0.0;
    int32_t firstPoint = 0;
    int32_t lastPoint = 0;
    int32_t maxInflectionInterval = 0; // three-point smoothing, at least 1
    int32_t reserved36 = 0;
    int32_t direction = 0; // 1 increasing x only, 2 decreasing x only, 3 both
    int32_t reserved44[6] = {};
    int32_t useCurrentValue = 0; // exponential smoothing
    int32_t autoMargin = 0;      // 1: margin (2 / alpha) - 1, 0: the entered margin
    int32_t margin = 0;
    int32_t adaptiveMargin = 0;
    int32_t reserved84[7] = {};
    double yThreshold = 0.0; // the most negative double: no threshold
    double alpha = 0.0;      // exponential smoothing factor, 0 < alpha <= 1
    double adaptiveParameter = 0.0;
    int32_t reserved136[34] = {};

    bool operator==(const SMOOTHINGOPTIONS&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.entireCurve);
        f(r.axisRange);
        f(r.xMin);
        f(r.xMax);
        f(r.firstPoint);
        f(r.lastPoint);
        f(r.maxInflectionInterval);
        f(r.reserved36);
        f(r.direction);
        f(r.reserved44);
        f(r.useCurrentValue);
        f(r.autoMargin);
        f(r.margin);
        f(r.adaptiveMargin);
        f(r.reserved84);
        f(r.yThreshold);
        f(r.alpha);
        f(r.adaptiveParameter);
        f(r.reserved136);
    }
};

// DATASETFITDATA: one dataset fitted by a fitting function. Ranges of
// -DBL_MAX and DBL_MAX are open.
struct DATASETFITDATA {
    static constexpr size_t kImageSize = 200;

    // >= 0 a model function; < 0 free curve -(value + 1) of the same graph.
    int32_t dataset = 0;
    std::array<uint8_t, 4> alignment = {};
    double rangeStart = 0.0; // t (model functions) or x (a free curve in a graph of f(x))
    double rangeEnd = 0.0;
    int32_t firstPoint = 0; // computed from the range
    int32_t lastPoint = 0;
    double xMin = 0.0; // x range of an f(x,t) dataset
    double xMax = 0.0;
    // The stored words of the per-time node index tables of an f(x,t)
    // dataset in a graph of f(x); the fitting keeps the tables themselves,
    // and loading sets the words to 0.
    int32_t firstNodeIndexWord = 0;
    int32_t lastNodeIndexWord = 0;
    int32_t errorRule = 0; // 0 to 3
    int32_t eMode = 0;     // 0: e is the constant below; 1: e times the mean |y|
    double f = 0.0;
    double e = 0.0;
    double freeCurveTime = 0.0; // the stored time an f(x) free curve is compared at
    double xExtentMin = 0.0;    // computed
    double xExtentMax = 0.0;
    double reserved104[7] = {};
    int32_t rangeGraph = 0;     // graph whose X axis range is the fitting range, -1 none
    int32_t timeRangeGraph = 0; // graph whose t range or current time counts, -1 none
    int32_t rangeFunction = 0;  // fitting function whose f(t) dataset gives the t range, -1 none
    int32_t rangeDataset = 0;   // that dataset, -1 none
    int32_t inUse = 0;
    int32_t divideByPoints = 0; // divide the SSE by the number of points
    int32_t weightingDataset = 0;
    int32_t reserved188[3] = {};

    bool operator==(const DATASETFITDATA&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.dataset);
        f(r.alignment);
        f(r.rangeStart);
        f(r.rangeEnd);
        f(r.firstPoint);
        f(r.lastPoint);
        f(r.xMin);
        f(r.xMax);
        f(r.firstNodeIndexWord);
        f(r.lastNodeIndexWord);
        f(r.errorRule);
        f(r.eMode);
        f(r.f);
        f(r.e);
        f(r.freeCurveTime);
        f(r.xExtentMin);
        f(r.xExtentMax);
        f(r.reserved104);
        f(r.rangeGraph);
        f(r.timeRangeGraph);
        f(r.rangeFunction);
        f(r.rangeDataset);
        f(r.inUse);
        f(r.divideByPoints);
        f(r.weightingDataset);
        f(r.reserved188);
    }
};

// The weighting reference of a dataset weighted by its own curve. A dataset
// names a free curve as -(number + 1), its weighting names one by the number
// itself (negative weighting references name formulas of the graph); a model
// function is named by its number in both.
inline int32_t OwnWeighting(int32_t dataset)
{
    return dataset >= 0 ? dataset : -1 - dataset;
}
