#pragma once
// The whole state of one graph window, without its windows: what the graph
// shows and how, its curves, X datasets, limits, time settings, legend
// settings and drawing flags. CGraphView adds the window, the annotation
// windows and the links to other windows; everything here is plain data, so
// the rules that read and change it run in tests without a display.

#include "core/AxisOptions.h"
#include "core/CurveOptions.h"
#include "core/GraphAnnotationRecords.h"
#include "core/GraphCurveRecords.h"
#include "core/GraphRecord.h"
#include "core/ViewRecords.h"
#include "formula/EqData.h"
#include "formula/OpData.h"
#include "graph/CurveFormat.h"
#include "graph/CurveSet.h"
#include "graph/PlotGeometry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class GraphViewState {
public:
    // Table sizes: a graph shows at most this many model functions, XTDATA
    // curves and formulas.
    static constexpr int kMaxCurves = CurveSet::kMaxCurves;
    // Node sets of the model: layer records 0 to 10.
    static constexpr int kLayerCount = 11;
    static constexpr size_t kTitleBytes = 1000;
    static constexpr size_t kLegendFontNameBytes = 200;
    static constexpr int32_t kNoStroke = ::kNoStroke;
    static constexpr int32_t kNothingSelected = -4;
    // Common largest number of points of a new graph's abscissa sets.
    static constexpr int32_t kDefaultMaxPoints = 501;
    // m_layoutChanged: the geometry changed without needing new strokes.
    static constexpr int32_t kLayoutChangedKeepStrokes = 1000;

    // The common start of every graph: empty curve lists, the default curve
    // formats, every model function slot of the 2000 with the default model
    // format and no stroke (its analysis and smoothing settings are the
    // application's and are filled in by the graph's constructor), empty data
    // extents and the drawing flags that make the first paint build
    // everything.
    GraphViewState();

    // Forgets the data extents, the time indices and the visible ranges.
    void ResetDataExtents();
    // m_curveCount from the counts of every kind of stroke.
    void CountStrokes();
    // The plot frame, plot rectangle, edge bands and pixels per unit for a
    // client area of the given size; the size is kept as the normal client
    // rectangle while the window is neither maximised nor minimised.
    void UpdatePlotLayout(int clientWidth, int clientHeight, bool normalWindow);
    // The same from the frame's width and height without a new client size:
    // for the geometry between a change of limits and the next paint.
    void RecalcPlotFrame(int clientWidth, int clientHeight);
    // What decides where a data point is drawn and, in a coordinate graph,
    // which profile it is taken from: the axis limits and the current time;
    // and how its values are shown: the axis multipliers.
    struct PointPlacement {
        std::array<double, 6> limits{};
        std::array<double, 2> multipliers{};
        int32_t logAbsY = 0;
        double profileTime = 0.0;
        bool operator==(const PointPlacement&) const = default;
    };
    PointPlacement pointPlacement() const;
    // The formula counters from the formulas' records and compiled code: those
    // with their own X grid and, of these, those whose code depends on model
    // data or the time; in coordinate graphs whether all or some formulas
    // follow the model's f(x,t) data and whether some follow the time.
    void CountFormulas();
    // Model function slots from `first` on take the default model format, the
    // analysis and smoothing settings of a new curve and no stroke.
    void InitModelSlots(int first);
    // Deletes the curve drawn as stroke `stroke` (CurveSet::DeleteCurve),
    // with the references the fitting and the additional times keep; either
    // may be null. `timeGraphs` tells the kind of the fitting's other graphs
    // (without it they count as graphs of coordinates). Nothing is selected
    // afterwards.
    CurveRemoval DeleteCurve(int32_t stroke, FitState* fit, AdditionalTimes* additionalTimes,
                             const TimeGraphTest& timeGraphs = {});
    // Takes out the model curves (CurveSet::ClearModelCurves) with the
    // fitting functions on them; nothing is selected afterwards and the
    // strokes and legend are built anew. False when there were none.
    bool ClearModelCurves(FitState* fit, const TimeGraphTest& timeGraphs = {});
    // Appends a formula (CurveSet::AppendFormula) and counts it.
    int32_t AppendFormula(FormulaCurve curve, bool shown);
    // The graph's name, cut to fit its field.
    void SetTitle(std::string_view title);

    // Kind and identity.
    int32_t m_isTimeGraph = 0; // 1: time functions f(t); 0: coordinate functions f(x,t)
    int32_t m_windowNumber = 0;
    std::string m_title;
    int32_t m_builtFromRecord = 0; // built from a graph record, not as a new graph
    int64_t m_zOrderCounter = 1;   // stacking stamps of the annotation windows

    // The curves: model functions, model curves at a fixed coordinate,
    // formulas, free curves and X datasets, with their drawing order.
    CurveSet m_curves;
    int32_t m_modelMaxPoints = kDefaultMaxPoints; // common largest number of points of "t", -1: each its own
    std::array<int32_t, kLayerCount> m_layerMaxPoints{};

    // The formulas on a grid of their own (CountFormulas).
    int32_t m_ownGridFormulaCount = 0;

    // Strokes: model functions, model curves, the shown formulas and free
    // curves, lines.
    int32_t m_curveCount = 0;
    int32_t m_freeLineCount = 0;
    std::vector<int32_t> m_strokeMap;

    // Axes, limits and scaling.
    AXISOPTIONS m_xAxis;
    AXISOPTIONS m_yAxis;
    double m_timeMultiplier = 1.0;
    double m_xMin = 0.0;
    double m_xMax = 1.0;
    double m_yMin = 0.0;
    double m_yMax = 1.0;
    int32_t m_logAbsY = 0;
    std::array<double, 2> m_logYLimits{};
    std::array<double, 2> m_pixelsPerUnit{};
    // What the last stroke build measured of the drawn points: the smallest
    // and largest y (0 and 0 when no point was measured), and the smallest and
    // largest non-zero |y| (-DBL_MAX and DBL_MAX when none was).
    std::array<double, 4> m_dataExtents{};
    PixelRect m_normalClientRect;
    PixelRect m_plotRect;
    PlotFrame m_plotFrame;
    PixelClamp m_pixelClamp;
    int32_t m_edgeBandHalfWidth = 3;
    std::array<PixelRect, 4> m_edgeBands{};

    // Time and time slider.
    double m_currentTime = 0.0;
    int32_t m_currentTimeIndex = -1;
    double m_sliderMin = 0.0;
    double m_sliderMax = 0.0;
    int32_t m_firstVisibleTime = -1;
    int32_t m_lastVisibleTime = -1;
    int32_t m_pointWindow = 0;
    int32_t m_liveTimeInView = 0;
    int32_t m_liveWindowHit = 0; // the model data reached the X window at the last live check
    std::array<int32_t, 2> m_liveFormulaWords{};
    int32_t m_tSync = 0;
    int32_t m_xSync = 0;
    int32_t m_autoTimeWindow = 0;
    int32_t m_shiftTimeWindow = 0;
    int32_t m_dataChangeMark = 0;
    int32_t m_timeMarkerLine = -1;
    int32_t m_timeMarkerVisible = 0;
    int32_t m_neighbourTimeIndex = -1;
    std::array<std::array<int32_t, 2>, kLayerCount> m_layerXWindow{};
    int32_t m_showTimeEdit = 0;

    // Legend settings.
    std::string m_legendFontName;
    int32_t m_legendFontSize = 0;
    int32_t m_legendItalic = 0;
    int32_t m_legendBold = 0;
    int32_t m_legendUnderline = 0;
    int32_t m_legendTextColor = 0;
    int32_t m_legendBorder = 0;
    int32_t m_legendDeleted = 0;
    int32_t m_legendOutdated = 1;
    int32_t m_creatingLegend = 0;
    int32_t m_showCurveIdsInLegend = 0;

    // The annotations in their stored form: the order from the top, the text
    // labels with their texts, the straight lines (the current-time marker
    // among them), the free-form lines and the legend. The windows that show
    // them are made from these records.
    std::vector<GraphAnnotationRef> m_annotationOrder;
    std::vector<LABELRECORD> m_labelRecords;
    std::vector<std::string> m_labelTexts;
    std::vector<StraightLineRecord> m_straightLineRecords;
    std::vector<GraphFreeLineRecord> m_freeLineRecords;
    int32_t m_hasLegend = 0;
    LegendRecord m_legendRecord;
    // The state of the graph's data table window.
    WKSDATA m_tableState;
    // The graph's data table window is the active window.
    int32_t m_tableActive = 0;

    // Selection.
    int32_t m_selectedStroke = kNothingSelected;

    // Drawing state.
    int32_t m_suspendDrawing = 0;
    int32_t m_rebuildStrokes = 1;
    int32_t m_layoutChanged = 1;
    int32_t m_drawnOnce = 0;

    // Options.
    // Strokes keep every visited point, also those outside the Y band at the
    // start and end of a curve.
    int32_t m_keepAllPoints = 0;
    // Rescaling a graph of time functions includes the run's initial and
    // final time, and a coordinate graph the device's coordinates.
    int32_t m_includeModelLimits = 1;
    int32_t m_hideNewCurvesLimit = 0; // >= 0: hide from this many plotted curves on; < 0: hide all, ~v shown
    int32_t m_showIdsInEditorTitle = 0;
    int32_t m_analysisType = 0;
    int32_t m_analysisSameRange = 0;
    int32_t m_analysisCloseWhenDone = 1;
    int32_t m_smoothingMethod = 0;
    int32_t m_smoothingSameRange = 0;
    int32_t m_smoothingCloseWhenDone = 0;

    // The formats that new curves take.
    CURVEFORMAT m_defaultModelFormat;
    CURVEFORMAT m_defaultFormulaFormat;
    CURVEFORMAT m_defaultFreeCurveFormat;

private:
    // `timeGraphs`, or, when empty, a test that knows this graph's kind only.
    TimeGraphTest KindsOfGraphs(const TimeGraphTest& timeGraphs) const;
};
