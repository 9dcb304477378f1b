#pragma once
// The formulas of one graph window as their program windows, the data and
// the commands reach them: each formula's text, record, code and argument
// values; compiling and computing them (the graph's formula runner and its
// identity to the formula language, the curve pipeline over both); a
// restored graph's formulas computed once; command 32811 "Create a formula".
#include "formula/DatasetViews.h"
#include "formula/FormulaContext.h"
#include "graph/CountedFormulaRunner.h"
#include "graph/CurvePipeline.h"
#include "graph/CurveRelink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AppSettings;
class GraphModelData;
class GraphTableLink;
class GraphViewState;
class QWidget;
class WindowState;
struct CURVEFORMAT;
struct CurveSetReferences;
struct FormulaCurve;
struct PRGVIEWDATA;

class GraphFormulas : private FormulaComputedListener {
public:
    // What the formulas take of their graph window.
    struct Window {
        // The view, which is drawn anew and parents the messages.
        QWidget& view;
        GraphViewState& state;
        GraphModelData& modelData;
        AppSettings& settings;
        WindowState& windows;
        GraphTableLink& table;
        // Compiles formula texts; without it formulas stay uncompiled.
        formula::FormulaContext* compiler = nullptr;
        // Computes formula curves; without it formulas get no points.
        FormulaRunner* runner = nullptr;
        // What outside the graph refers to its curves by number.
        std::function<CurveSetReferences()> curveReferences;
        // The project's title of the graph's X axis.
        std::function<std::string()> axisTitle;
        // The point dialog leaves the graph.
        std::function<void()> hidePointDialog;
        // Rescales as the axes ask after a change and redraws; with
        // `curveSetChanged` the legend is rebuilt.
        std::function<void(bool curveSetChanged)> updateAfterDataChange;
        // The built-in arrays with an entry per graph follow the graphs; may
        // be empty.
        std::function<void()> graphsChanged;
        // Formula `formula` was computed anew; may be empty.
        std::function<void(int32_t formula, bool newState)> formulaComputed;
        // The open editors of the graph's formulas take their records; may be empty.
        std::function<void()> recordsChanged;
        // Opens the program window of the selected formula or a new one; may be empty.
        std::function<void()> openFormula;
        // The built-in arrays with an entry per graph take the graph's curves
        // as they are, without computing their readers; may be empty.
        std::function<void()> graphArraysChanged;
    };

    explicit GraphFormulas(Window window);
    GraphFormulas(const GraphFormulas&) = delete;
    GraphFormulas& operator=(const GraphFormulas&) = delete;

    // The graph's curve pipeline over the model data store, its formula
    // runner and its identity to the formula language.
    CurvePipeline Pipeline();
    // One of the graph's formulas is being computed: the window stays.
    bool computingFormula() const { return m_runner && m_runner->running(); }
    // The graph as the formula language knows it.
    formula::FormulaGraph& formulaGraph() { return m_formulaGraph; }

    // The formula the current curve is, -1 when it is none.
    int32_t selectedFormula() const;
    // "Show graph number and formula ID" in the titles of formula editors.
    bool showsIdsInEditorTitle() const;
    void SetIdsInEditorTitle(bool show);
    // The values of free curve `curve` and of its X dataset, for the formula language.
    formula::FreeCurveData freeCurveData(int32_t curve) const;

    // The look a new formula takes.
    const CURVEFORMAT& defaultFormulaFormat() const;
    // Appends `formula` (CurveSet::AppendFormula); returns its index. The
    // data table lists it, and the point dialog leaves a point of a curve
    // after it, whose number it took.
    int32_t AppendFormula(FormulaCurve formula, bool shown);
    // The record and compiled code of formula j.
    formula::EQDATA& formulaRecord(int32_t j);
    formula::OPDATA& formulaCode(int32_t j);
    // Formula j takes the text and name its window applies and is compiled.
    void StoreFormula(int32_t j, std::string text, std::string name);
    // The state of formula j's editor window, kept with the formula.
    void SetFormulaViewData(int32_t j, const PRGVIEWDATA& record);
    // Formula j's argument values (CurveSet's argument operations): its own
    // grid, its own X dataset, or a link to a set; an X dataset that goes
    // takes the additional output times it gave with it.
    int32_t ownXDataset(int32_t j) const;
    void UseOwnGrid(int32_t j);
    // A formula that owns no set yet gets one as every curve that leaves a
    // set does (RelinkCurve): named after `source`, the set its values come
    // from, or the axis title for kNoRelinkSource or a system set.
    void SetOwnXDataset(int32_t j, std::vector<double> values, int32_t source);
    void LinkFormula(int32_t j, int32_t link);
    // The formula counters after a formula changed its grid or its code.
    void CountFormulas();
    // Formula j is drawn; hiding it keeps its look, showing it puts it back
    // in its place (graph/CurveVisibility), and the graph follows.
    bool formulaShown(int32_t j) const;
    void SetFormulaShown(int32_t j, bool shown);

    // The formulas of a graph just built: the graph's identity to the
    // formula language, each formula compiled, the counters.
    void CompileBuiltGraph();
    // Compiles formula j's text into its record and code for this graph.
    void CompileFormula(int32_t j);
    // After formulas or free curves were added or removed: every formula is
    // compiled again and its curve computed anew, the per-graph arrays
    // follow the graph's curves, and the graph is drawn anew.
    void RecompileFormulas();
    // Computes formula j's curve anew. While curve updates are deferred a
    // formula that was already waiting keeps waiting, its update word set.
    void EvaluateFormulaCurve(int32_t j);
    // A graph read from a project file, once every window stands: each
    // formula compiled, and either its values kept from the file or
    // computed anew; then the graph is drawn.
    void FinishRestore();
    // Formulas that take their abscissas from model data that are not there
    // get provisional points (InitFormulaCurvePoints), and the graph is drawn anew.
    void InitFormulaCurvePoints();
    // A job's Break dialog has closed: formulas asked for while it was open
    // are computed, and the graph is refreshed when any was
    // (CurvePipeline::ComputePostponedFormulas).
    void ComputePostponedFormulas();
    // A run ended: formulas a Break refused during it compute again
    // (CurvePipeline::ReleaseInterruptedFormulas).
    void ReleaseInterruptedFormulas() { Pipeline().ReleaseInterruptedFormulas(); }
    // The records of formulas changed outside their editors (a name, the X
    // dataset): their open editors take them.
    void FormulaRecordsChanged();
    // Command 32811 "Create a formula" (of the data table's menu): a new
    // formula's window, whatever the graph has selected, while the graph
    // may take one more formula.
    void OnCreateFormula();

private:
    // FormulaComputedListener: the application hears of it.
    void FormulaComputed(int formula, bool newState) override;
    void CompileFormulas();
    // The formula reads an array with an entry per graph (XC, FC, NFC, XF,
    // FA, NF), which follows the graphs' curves.
    bool ReadsPerGraphArrays(const formula::OPDATA& code) const;

    Window m_window;
    // The formula runner, counting this graph's jobs; none without one.
    std::optional<CountedFormulaRunner> m_runner;
    formula::FormulaGraph m_formulaGraph;
};
