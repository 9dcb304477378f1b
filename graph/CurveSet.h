#pragma once
// The curves of one graph, one list per kind, and the operations that add,
// remove and relink them. Curves are numbered for drawing (stroke numbers):
// the shown model functions, then the model curves at a fixed coordinate,
// the formulas and the free curves. The drawing order of formulas and free
// curves numbers formula j as j and free curve e as formula count + e; an X
// dataset lists its members with formula j as j and free curve e as ~e; a
// formula's link is a model grid (>= 0) or X dataset ~k. Every change of the
// lists goes through the operations here, which renumber every reference the
// graph keeps, and those that outside parts keep (CurveSetReferences).
#include "core/CurveOptions.h"
#include "core/EqDataRecord.h"
#include "core/FitStateEdits.h"
#include "core/GraphCurveRecords.h"
#include "core/SettingsRecords.h"
#include "core/ViewRecords.h"
#include "formula/EqData.h"
#include "formula/OpData.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct AdditionalTimes;
struct FitState;
struct GRAPHRECORD;
struct GraphModelCurves;
struct GraphRecordRepairs;

enum class CurveKind { ModelFunction = 0, FixedX = 1, Formula = 2, FreeCurve = 3 };

// A curve by kind and its index among the curves of that kind (for a model
// function its place among the shown ones).
struct CurveRef {
    CurveKind kind = CurveKind::ModelFunction;
    int32_t index = 0;
    bool operator==(const CurveRef&) const = default;
};

inline constexpr int32_t kNoStroke = -1;

// A curve record of any kind starts with the analysis and smoothing settings
// of a new curve (core/SettingsRecords), whichever path makes it; only a
// record read from a project file or a copied graph brings its own.

// The look of one model function of the graph's family, kept whether it is
// shown or not so that a function shown again looks as before.
struct ModelFunctionCurve {
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis = AnalysisOptionsTemplate();
    SMOOTHINGOPTIONS smoothing = SmoothingOptionsTemplate();
    int32_t stroke = kNoStroke; // stroke number while drawn
};

// A model curve at a fixed value of the other variable (XTDATA), with its
// points: per stored time the interpolated value and the node interval it
// was interpolated on (the next point's search starts there).
struct ModelCurve {
    XTDATA curve;
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis = AnalysisOptionsTemplate();
    std::vector<double> values;
    std::vector<int32_t> bracket;
    int32_t stroke = kNoStroke;
};

// Points of a new or pasted formula over the X axis range, and the size of
// the independent set it keeps for when the user chooses one.
constexpr int32_t kNewFormulaPoints = 101;

// A formula curve. Its compiled code keeps addresses into its records, so a
// formula stays in place while others are appended.
struct FormulaCurve {
    std::string text;
    formula::EQDATA eqData;
    formula::OPDATA code;
    std::vector<double> x;
    std::vector<double> y;
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis = AnalysisOptionsTemplate();
    int32_t xLink = 0;    // a model set, or X dataset ~k
    int32_t flags = 0;    // set when the formula's editor was opened
    PRGVIEWDATA viewData; // the state of the formula's editor window
    int32_t stroke = kNoStroke;
    // Kept by the live checks and the evaluation: it has points to draw in
    // the X window, and the current time and its stored time index at its
    // last evaluation (coordinate graphs; -1 and NaN for none).
    int32_t hasData = 0;
    int32_t timeIndex = -1;
    double time = std::numeric_limits<double>::quiet_NaN();
    // Asked for while a job's Break dialog was open, so computed once it
    // ends: 1, or 2 when that raised its update word.
    int32_t postponed = 0;

    // A member of the X dataset it links to: it takes its X values from it.
    bool inXDataset() const { return xLink < 0 && eqData.ownPointCount <= 0; }
    // It takes its X values from a set of its own of `count` values, its
    // independent set, from now on: a positive own number of points is kept
    // only as a negative one.
    void TakeOwnXDataset(size_t count)
    {
        if (eqData.ownPointCount > 0)
            eqData.ownPointCount = -eqData.ownPointCount;
        eqData.xDatasetLink = static_cast<int32_t>(count);
    }
};

// The record that files and the clipboard keep of a formula: the values of
// its local parameters are those its compiled code holds when it has them,
// else those of its record.
EqDataRecord SavedRecord(const FormulaCurve& curve);

// Y values on one user X dataset.
struct FreeCurve {
    std::string name;
    std::vector<double> values; // one per value of the X dataset
    int32_t xLink = 0;          // the user X dataset
    CURVEFORMAT format;
    ANALYSISOPTIONS analysis = AnalysisOptionsTemplate();
    SMOOTHINGOPTIONS smoothing = SmoothingOptionsTemplate();
    int32_t stroke = kNoStroke;
    int32_t flags = 0;
};

// A user X dataset "X%d" and the curves that take their X values from it.
struct XDataset {
    std::vector<double> values;
    std::vector<int32_t> members; // free curves first (~e), then formulas (j)
    int32_t firstVisible = -1;
    int32_t lastVisible = -1;
    std::string name;
    int32_t maxPoints = -1; // common largest number of points shown, -1: each its own
};

// What outside the graph refers to its curves and X datasets by number; the
// pointers may be null.
struct CurveSetReferences {
    int32_t graph = 0;                          // the window number they know the graph by
    FitState* fit = nullptr;                    // its functions and datasets of this graph
    AdditionalTimes* additionalTimes = nullptr; // X datasets giving output times (time graphs)
    // Which graphs show functions of time: the fitting's removals move the
    // time-range links of datasets in time graphs. Without it every graph
    // counts as one of coordinates.
    TimeGraphTest timeGraph = {};
};

struct CurveRemoval {
    bool removed = false;              // the stroke was a curve of the graph
    bool formulaOrFreeCurve = false;   // the formulas need compiling anew
    int32_t removedXDataset = -1;      // the X dataset that went with its last member
    bool fittingResetNeeded = false;   // a used dataset lost the dataset it was weighted by
    int64_t freedBytes = 0;            // value bytes no longer kept by the graph
    bool formulaRecordChanged = false; // a formula left alone in its X dataset counts its values anew
};

// The records of one kind, each changeable in place; the list itself
// changes only through the curve set's operations.
template <typename Container> class RecordList {
public:
    explicit RecordList(Container& records)
        : m_records(records)
    {
    }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }
    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    auto& operator[](size_t i) const { return m_records[i]; }
    auto& back() const { return m_records.back(); }

private:
    Container& m_records;
};

// What the curves of a graph built from a record take from the graph and the
// model.
struct CurveRestoreContext {
    bool timeGraph = false;
    int32_t windowNumber = 0;
    int32_t familyCount = 0;        // model functions of the graph's kind
    int32_t coordFunctionCount = 0; // model functions f(x,t)
    CURVEFORMAT modelFormat;        // the look of functions the record does not give
};

class CurveSet {
public:
    // A graph shows at most this many model functions, model curves and formulas.
    static constexpr int32_t kMaxCurves = 2000;

    CurveSet();

    // ---- Model functions of the graph's family.
    // The shown ones, in legend order.
    int32_t modelFunctionCount() const { return static_cast<int32_t>(m_shownModelFunctions.size()); }
    int32_t shownModelFunction(int32_t position) const { return m_shownModelFunctions[at(position)]; }
    const std::vector<int32_t>& shownModelFunctions() const { return m_shownModelFunctions; }
    // The place of function f among the shown ones, -1 when it is not shown.
    int32_t ModelFunctionPosition(int32_t f) const;
    // The look of function f (0 .. kMaxCurves - 1).
    ModelFunctionCurve& modelFunction(int32_t f) { return m_modelFunctions[at(f)]; }
    const ModelFunctionCurve& modelFunction(int32_t f) const { return m_modelFunctions[at(f)]; }
    // The model's family has `count` functions; none is shown.
    void SetModelFamily(int32_t count);
    int32_t modelFamilyCount() const { return static_cast<int32_t>(m_modelPositions.size()); }
    // Functions from `first` on take look `format` (numbered by function),
    // the analysis and smoothing settings of a new curve and no stroke.
    void ResetModelLooks(int32_t first, const CURVEFORMAT& format);
    // Shows the functions `chosen` of the family, in that order; those
    // outside the family or named twice are left out. Returns their number.
    int32_t ShowModelFunctions(const std::vector<int32_t>& chosen);

    // ---- Model curves at a fixed coordinate.
    int32_t modelCurveCount() const { return static_cast<int32_t>(m_modelCurves.size()); }
    ModelCurve& modelCurve(int32_t k) { return m_modelCurves[at(k)]; }
    const ModelCurve& modelCurve(int32_t k) const { return m_modelCurves[at(k)]; }
    RecordList<std::vector<ModelCurve>> modelCurves() { return RecordList(m_modelCurves); }
    RecordList<const std::vector<ModelCurve>> modelCurves() const { return RecordList(m_modelCurves); }
    // Inserts `curve` at place `position` (clamped to the list); returns its place.
    int32_t InsertModelCurve(int32_t position, ModelCurve curve);

    // ---- Formulas.
    int32_t formulaCount() const { return static_cast<int32_t>(m_formulas.size()); }
    FormulaCurve& formula(int32_t j) { return m_formulas[at(j)]; }
    const FormulaCurve& formula(int32_t j) const { return m_formulas[at(j)]; }
    RecordList<std::deque<FormulaCurve>> formulas() { return RecordList(m_formulas); }
    RecordList<const std::deque<FormulaCurve>> formulas() const { return RecordList(m_formulas); }
    // Appends `curve` after the formulas (the free curves' numbers in the
    // drawing order move up one), last in the drawing order and, when
    // `shown`, among the shown curves; a formula taking its X values from
    // X dataset ~xLink joins its members. Its editor record takes its index.
    // Returns its index.
    int32_t AppendFormula(FormulaCurve curve, bool shown);

    // ---- Free curves.
    int32_t freeCurveCount() const { return static_cast<int32_t>(m_freeCurves.size()); }
    FreeCurve& freeCurve(int32_t e) { return m_freeCurves[at(e)]; }
    const FreeCurve& freeCurve(int32_t e) const { return m_freeCurves[at(e)]; }
    RecordList<std::vector<FreeCurve>> freeCurves() { return RecordList(m_freeCurves); }
    RecordList<const std::vector<FreeCurve>> freeCurves() const { return RecordList(m_freeCurves); }
    // Appends `curve`, last in the drawing order and, when `shown`, among the
    // shown curves; it joins the members of its X dataset after the free
    // curves there. Returns its index.
    int32_t AppendFreeCurve(FreeCurve curve, bool shown);
    // Room for `count` more free curves and one more X dataset, taken before
    // they are added: a failed allocation leaves the set as it was.
    void ReserveForFreeCurves(size_t count);

    // ---- X datasets.
    int32_t xDatasetCount() const { return static_cast<int32_t>(m_xDatasets.size()); }
    XDataset& xDataset(int32_t k) { return m_xDatasets[at(k)]; }
    const XDataset& xDataset(int32_t k) const { return m_xDatasets[at(k)]; }
    RecordList<std::vector<XDataset>> xDatasets() { return RecordList(m_xDatasets); }
    RecordList<const std::vector<XDataset>> xDatasets() const { return RecordList(m_xDatasets); }
    // Appends a dataset with the members it lists; returns its index.
    int32_t AddXDataset(XDataset dataset);
    // Removes X dataset k: the links of formulas and free curves to later
    // datasets move down one, and so do the X dataset references of formula
    // records that take their values from one. Returns the value bytes freed; nothing for an
    // index outside the datasets.
    int64_t RemoveXDataset(int32_t k);

    // ---- A formula's argument values (CurveSetArguments.cpp): its own grid
    // over the X axis range, its own X dataset (an independent set of which
    // it is the only member), or a set it is linked to. An X dataset left
    // without members goes, with what `references` keep of it.
    // The user X dataset formula j owns alone, -1 for none.
    int32_t OwnXDataset(int32_t j) const;
    // Formula j computes over its own grid: it leaves its user X dataset.
    void UseOwnGrid(int32_t j, const CurveSetReferences& references);
    // Member `member` (formula j, or ~e for free curve e) leaves X dataset k
    // (nothing changes when it is none); the links are the caller's. A set left with one member has no common
    // largest number of points, and a formula left alone takes the set as
    // its own (FormulaCurve::TakeOwnXDataset).
    void TakeOutOfXDataset(int32_t k, int32_t member);
    // Formula j takes `values` as its own X dataset: the dataset of which it
    // is the only member is refilled, else a new one is made; its record
    // counts them. Returns the formula's link, ~k for dataset k.
    int32_t SetOwnXDataset(int32_t j, std::vector<double> values, const CurveSetReferences& references);
    // Formula j is linked to `link`: a system set (0 or more), or user X
    // dataset ~link, which it joins.
    void LinkFormula(int32_t j, int32_t link, const CurveSetReferences& references);

    // ---- Drawing order.
    // Formulas and free curves, numbered as above, in drawing order.
    const std::vector<int32_t>& curveOrder() const { return m_curveOrder; }
    // Those of the drawing order whose line or symbols are shown.
    const std::vector<int32_t>& shownCurves() const { return m_shownCurves; }
    int32_t shownCurveCount() const { return static_cast<int32_t>(m_shownCurves.size()); }
    // Curve `number` leaves the shown curves; false when it was not shown.
    bool HideCurve(int32_t number);
    // Curve `number` of the drawing order is shown again, before the next
    // shown curve that follows it in the drawing order, else last, so that
    // the shown curves keep the drawing order; false when it was shown.
    bool ShowCurve(int32_t number);

    // The points of the model curves and formulas of `source`, a set of the
    // same curves.
    void CopyPointsFrom(const CurveSet& source);

    // ---- Strokes and names.
    // Curves that are drawn as strokes, of all kinds.
    int32_t curveStrokeCount() const;
    // The curve drawn as stroke `stroke`; none for a line or beyond.
    std::optional<CurveRef> CurveOfStroke(int32_t stroke) const;
    // The stroke number of a curve.
    int32_t StrokeOf(CurveRef curve) const;
    // The look of a curve; a model function is numbered among the shown ones.
    const CURVEFORMAT& Format(CurveRef curve) const;
    // The names of the model curves, formulas and free curves.
    std::vector<std::string> Names() const;

    // ---- The project file's record of the graph (CurveSetRecord.cpp).
    // The curve arrays of `record`; `familyCount` model functions keep
    // their looks there, and the formulas' editor records name graph
    // `windowNumber`.
    void FillRecord(int32_t familyCount, int32_t windowNumber, GRAPHRECORD& record) const;
    // The curves of `record`, whose arrays are taken over. References to
    // curves, datasets, functions or layers that are not there are dropped
    // or put right, as `repairs` counts. Formulas are not compiled.
    void RestoreFromRecord(GRAPHRECORD& record, const CurveRestoreContext& context, GraphRecordRepairs& repairs);
    // The model functions and model curves of `curves` in place of those
    // the set has, the same way.
    void RestoreModelCurves(GraphModelCurves curves, const CurveRestoreContext& context, GraphRecordRepairs& repairs);

    // Deletes the curve drawn as stroke `stroke`, renumbering every
    // reference to the later curves and X datasets, here and in
    // `references`; an X dataset that loses its last member goes with it.
    CurveRemoval DeleteCurve(int32_t stroke, const CurveSetReferences& references);
    // Takes out every shown model function and every model curve at a fixed
    // coordinate, with the fitting functions on them; formulas and free
    // curves stay. Returns how many curves went.
    int32_t ClearModelCurves(const CurveSetReferences& references);

private:
    static size_t at(int32_t i) { return static_cast<size_t>(i); }
    bool HasFormula(int32_t j) const;
    // Formula j leaves the user X dataset it is a member of.
    void LeaveXDataset(int32_t j, const CurveSetReferences& references);
    void DeleteModelFunction(int32_t position, const CurveSetReferences& references);
    void DeleteFormula(int32_t a, const CurveSetReferences& references, CurveRemoval& result);
    void DeleteFreeCurve(int32_t e, const CurveSetReferences& references, CurveRemoval& result);
    // Takes drawing-order number `number` out of both lists; later numbers
    // move down one.
    void RemoveFromOrder(int32_t number);
    // X dataset k lost a member: a formula left as its only member takes it
    // as its own, counting its values.
    void KeepLoneFormulaCount(int32_t k, CurveRemoval& result);
    // X dataset k lost a member: with none left it goes, and so do the
    // additional times it gave.
    void RemoveIfEmpty(int32_t k, const CurveSetReferences& references, CurveRemoval& result);
    // The drawing order from a record, when it holds each curve once, else
    // 0, 1, 2, ...; the shown curves are those whose format is plotted.
    // False when it was rebuilt.
    bool RestoreCurveOrder(std::vector<int32_t> order);

    std::vector<ModelFunctionCurve> m_modelFunctions;
    std::vector<int32_t> m_shownModelFunctions;
    std::vector<int32_t> m_modelPositions; // per function of the family: its shown place, or -1
    std::vector<ModelCurve> m_modelCurves;
    std::deque<FormulaCurve> m_formulas;
    std::vector<FreeCurve> m_freeCurves;
    std::vector<XDataset> m_xDatasets;
    std::vector<int32_t> m_curveOrder;
    std::vector<int32_t> m_shownCurves;
};
