#pragma once
// GRAPHRECORD: everything of one graph window that outlives the window, and
// its entry in the project file. The graph view fills a record and builds a
// graph from one; the project file code reads and writes the entries; the
// duplicate command passes one record from the old graph to the new.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AxisOptions.h"
#include "core/CurveOptions.h"
#include "core/EqDataRecord.h"
#include "core/FixedText.h"
#include "core/GraphAnnotationRecords.h"
#include "core/GraphCurveRecords.h"
#include "core/ViewRecords.h"

class ProjectInput;
class ProjectOutput;

// The font block of a graph's legend.
struct LegendFontRecord {
    static constexpr size_t kImageSize = 220;

    FixedText<200> faceName = {};
    int32_t size = 0; // points
    int32_t italic = 0;
    int32_t bold = 0;
    int32_t underline = 0;
    int32_t textColor = 0; // palette index

    bool operator==(const LegendFontRecord&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        f(r.faceName);
        for (auto* v : {&r.size, &r.italic, &r.bold, &r.underline, &r.textColor})
            f(*v);
    }
};

// The limits, scaling and time state of a graph.
struct GraphLimitsRecord {
    static constexpr size_t kImageSize = 248;
    static constexpr size_t kLayerCount = 11;

    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    double logYLimits[2] = {};
    double pixelsPerUnit[2] = {};
    double dataExtents[4] = {};
    double sliderMin = 0.0, sliderMax = 0.0;
    int32_t firstVisibleTime = 0, lastVisibleTime = 0;
    int32_t timeMarkerVisible = 0;
    int32_t reserved124 = 0;
    int32_t pointWindow = 0;
    int32_t reserved132 = 0;
    double currentTime = 0.0;
    int32_t currentTimeIndex = 0;
    int32_t neighbourTimeIndex = 0;
    int32_t layerXWindow[kLayerCount][2] = {};
    int32_t logAbsY = 0;
    int32_t reserved244 = 0;

    bool operator==(const GraphLimitsRecord&) const = default;

    template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
    {
        for (auto* v : {&r.xMin, &r.xMax, &r.yMin, &r.yMax})
            f(*v);
        f(r.logYLimits);
        f(r.pixelsPerUnit);
        f(r.dataExtents);
        f(r.sliderMin);
        f(r.sliderMax);
        for (auto* v : {&r.firstVisibleTime, &r.lastVisibleTime, &r.timeMarkerVisible, &r.reserved124, &r.pointWindow,
                        &r.reserved132})
            f(*v);
        f(r.currentTime);
        f(r.currentTimeIndex);
        f(r.neighbourTimeIndex);
        for (auto& layer : r.layerXWindow)
            f(layer);
        f(r.logAbsY);
        f(r.reserved244);
    }
};

struct GraphAnnotationRef {
    enum Kind { TextLabel = 0, StraightLine = 1, FreeLine = 2, Legend = 3 };
    int32_t kind = 0;
    int32_t index = 0;
    bool operator==(const GraphAnnotationRef&) const = default;
};

struct GraphFreeLineRecord {
    LINERECORD record;
    std::vector<int32_t> vertices; // (x, y) pairs, segments + 1 of them
    std::vector<int32_t> outline;  // (x, y) pairs
    bool operator==(const GraphFreeLineRecord&) const = default;
};

struct GraphXDatasetRecord {
    std::vector<double> values;
    std::vector<int32_t> members; // formula n, or free curve ~n
    int32_t firstVisible = -1;
    int32_t lastVisible = -1;
    int32_t maxPoints = -1;
    std::string name;
    bool operator==(const GraphXDatasetRecord&) const = default;
};

struct GraphXtCurveRecord {
    XTDATA curve;
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis;
    bool operator==(const GraphXtCurveRecord&) const = default;
};

// A graph's model curves: the shown model functions with the looks of every
// function of its family, and its f(x=const,t) curves.
struct GraphModelCurves {
    std::vector<int32_t> modelFuncs;
    std::vector<CURVEFORMAT> modelFormats;
    std::vector<ANALYSISOPTIONS> modelAnalysis;
    std::vector<SMOOTHINGOPTIONS> modelSmoothing;
    std::vector<GraphXtCurveRecord> xtCurves;

    bool operator==(const GraphModelCurves&) const = default;
};

struct GraphFormulaRecord {
    int32_t xLink = -1;
    std::string text;
    EqDataRecord eqData; // with the current values of its local parameters
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis;
    std::vector<double> storedValues; // written when eqData.KeepsValues()
    PRGVIEWDATA viewData;
    bool operator==(const GraphFormulaRecord&) const = default;
};

struct GraphFreeCurveRecord {
    static constexpr size_t kNameBytes = 2012;
    int32_t xLink = 0;          // the user X dataset
    std::string name;           // at most kNameBytes - 1 bytes, no NUL
    std::vector<double> values; // one per value of the X dataset
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis;
    SMOOTHINGOPTIONS smoothing;
    bool operator==(const GraphFreeCurveRecord&) const = default;
};

struct GRAPHRECORD {
    // A graph shows at most this many model functions, XTDATA curves and formulas.
    static constexpr int32_t kMaxCurves = 2000;

    int32_t windowNumber = 0;
    int32_t isTimeGraph = 0;
    int32_t tSync = 0;
    int32_t xSync = 0;
    int32_t autoTimeWindow = 0;
    int32_t shiftTimeWindow = 0;
    int32_t analysisSameRange = 0;
    int32_t analysisCloseWhenDone = 0;
    int32_t analysisType = 0;
    int32_t smoothingSameRange = 0;
    int32_t smoothingCloseWhenDone = 0;
    int32_t smoothingMethod = 0;
    int32_t showTimeEdit = 0;
    LegendFontRecord legendFont;
    int32_t legendBorder = 0;
    int32_t legendDeleted = 0;
    std::string name;
    int32_t legendPresent = 0;
    WINDOWPLACEMENT placement;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    AXISOPTIONS xAxis;
    AXISOPTIONS yAxis;
    int32_t hideNewCurvesLimit = 0;
    int32_t showCurveIdsInLegend = 0;
    int32_t showIdsInEditorTitle = 0;
    double timeMultiplier = 1.0;
    GraphLimitsRecord limits;
    std::vector<int32_t> modelFuncs;            // the shown model functions
    std::vector<CURVEFORMAT> modelFormats;      // every function of the graph's family
    std::vector<ANALYSISOPTIONS> modelAnalysis; // the same
    std::vector<SMOOTHINGOPTIONS> modelSmoothing;
    std::vector<GraphAnnotationRef> annotations; // in stacking order
    std::vector<LABELRECORD> labels;
    std::vector<std::string> labelTexts;
    std::vector<StraightLineRecord> straightLines;
    std::vector<GraphFreeLineRecord> freeLines;
    LegendRecord legend; // when legendPresent
    int32_t modelMaxPoints = 0;
    std::array<int32_t, 11> layerMaxPoints{};
    std::vector<GraphXDatasetRecord> xDatasets;
    std::vector<GraphXtCurveRecord> xtCurves;
    std::vector<GraphFormulaRecord> formulas;
    std::vector<GraphFreeCurveRecord> freeCurves;
    std::vector<int32_t> curveOrder; // formulas and free curves
    int32_t stackingPosition = 0;
    WKSDATA tableState;

    bool operator==(const GRAPHRECORD&) const = default;

    // Strokes of the graph: model functions, XTDATA curves, formulas, free
    // curves, straight lines and free-form lines.
    int32_t StrokeCount() const;
};

// How a graph window entry of an older project file differs from the current
// one. The project reader fills it from the file's version, and fills the
// record with what such an entry leaves out before reading it into the
// record; the writer always writes the current entry.
struct GraphEntryLayout {
    bool windowNumber = true;
    bool leadingWords = true; // t-sync, "Auto", analysis same range
    bool xSync = true;
    bool analysisWords = true; // analysis close when done, analysis type
    bool smoothingWords = true;
    bool showTimeEdit = true;
    bool shiftTimeWindow = true;
    bool freeCurveCount = true;
    bool lineCount = true;
    bool formulaCount = true;
    bool clientSize = true;
    // Bytes of each axis block: blocks of an older layout are passed over and
    // the record's axes stay.
    size_t axisBlockBytes = AXISOPTIONS::kImageSize;
    // The format, analysis and smoothing records of every model function of
    // the graph's family; else the format (starting with its function number)
    // and analysis records of the shown functions only, and for the rest the
    // format template below and the analysis and smoothing settings of a new
    // curve.
    bool familyFormats = true;
    bool orderAndTable = true; // stacking position and data table state
    CURVEFORMAT formatTemplate;
};

// Writes the graph window entry of the project file for a model of these
// numbers of f(t) and f(x,t) functions. Counts and lengths come from what
// follows them; the entry is described once for the writer and the reader,
// whose checks refuse alike: false, with the output failed as unreadable,
// for a record the reader would refuse. Its arrays stream through the
// output, which hears them go by.
bool WriteGraphEntry(ProjectOutput& output, const GRAPHRECORD& record, int32_t timeFunctionCount,
                     int32_t coordFunctionCount);

// Reads one graph window entry. The entry holds one format, analysis and
// smoothing record per model function of the graph's family, so the reader
// needs the model's numbers of f(t) and f(x,t) functions. Every count is
// checked against its capacity and the bytes left before anything is
// allocated for it; false, with the input failed, for an entry that cannot
// be read. Its arrays stream from the input as the model data do.
bool ReadGraphEntry(ProjectInput& input, int32_t timeFunctionCount, int32_t coordFunctionCount, GRAPHRECORD& record);
// Reads an entry of `layout` into `record`; the fields it leaves out keep
// the values the record holds.
bool ReadGraphEntry(ProjectInput& input, int32_t timeFunctionCount, int32_t coordFunctionCount,
                    const GraphEntryLayout& layout, GRAPHRECORD& record);
