#pragma once
#include "core/project/KeptModelPart.h"
#include "formula/FormulaContext.h"
#include "frame/LiveGraph.h"
#include "frame/TimeBar.h"
#include "frame/ui/DocView.h"
#include "graph/CountedFormulaRunner.h"
#include "graph/CurrentCurve.h"
#include "graph/CurvePipeline.h"
#include "graph/CurveRelink.h"
#include "graph/FormulaArrayRows.h"
#include "graph/FreeCurveCreation.h"
#include "graph/GraphRecordTransfer.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/HostGraphModelData.h"
#include "graph/ModelFunctionChoice.h"
#include "graph/PointDialogPort.h"
#include "graph/XDatasetDialogLogic.h"
#include "graph/XDatasetLink.h"
#include "graph/ui/GraphAnnotationOptions.h"
#include "graph/ui/GraphAnnotationPastes.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphCrossMarker.h"
#include "graph/ui/GraphCurveFormats.h"
#include "graph/ui/GraphInput.h"
#include "graph/ui/GraphLabels.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/GraphSelection.h"
#include "graph/ui/GraphTools.h"
#include "graph/ui/GraphWindowParts.h"
#include "graph/ui/StrokePainter.h"
#include "graph/ui/TextBox.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class CGraphDoc;
class CurveTransferWindow;
class OptionsTargetWindow;
class GraphCurveClipboard;
class QKeyEvent;
class QPainter;

namespace frame {
class GraphRegistry;
} // namespace frame

// CGraphView: one graph window's view. It holds the whole state of its graph
// (GraphViewState), enters the main frame's registry of graphs while it
// lives, publishes itself when it becomes active and paints the axes and the
// strokes of its document. Other windows read the state and change it
// through the operations below; only the graph's own helpers in graph/ui
// write it.
class CGraphView : public frame::CView, public frame::LiveGraphWindow, private FormulaComputedListener {
public:
    // Builds the graph from the source's record, or without one as a new
    // graph of its kind from the project's settings. The record must make a
    // graph (RecordMakesGraph).
    CGraphView(CGraphDoc& document, GraphWindowParts parts, GraphSource source);
    ~CGraphView() override;

    CGraphDoc& GetGraphDoc() const;
    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;

    // Publishes this graph to the main frame: it becomes the active graph,
    // with its name, X window, current time and slider limits.
    void UpdateFrameTitle();
    // Command 32804: a new graph window that is an exact copy of this one.
    void OnDuplicateGraph();
    // Fills `record` from the graph and its window.
    void SaveToGraphRecord(GRAPHRECORD& record) const;
    // The window number after a graph before it went: frame, document title
    // and the formula editors' records follow.
    void Renumber(int32_t number);
    // The document title "%d: %s" of the window number + 1 and the name.
    void UpdateDocumentTitle();
    // Draws the graph for the clip rectangle `clip`.
    void OnDraw(QPainter& painter, const QRect& clip);
    // The client size changed or the window was restored: the next paint
    // lays the graph out anew.
    void RecalcPlotRect();
    // Rebuilds the document's strokes from the data for the present client
    // size (under the data lock).
    void BuildStrokes(bool measuring = false);
    // A minimised graph keeps no points of its strokes: they are built anew
    // when it shows. A data table in sight keeps the strokes it refers to by
    // number, emptied, and shows the points plotted now: none. BuildStrokes
    // does it for a graph that is minimised.
    void DropStrokePoints();
    // The graph's curve pipeline over the model data store.
    CurvePipeline Pipeline()
    {
        return CurvePipeline(m_state, m_modelData, m_runner ? &*m_runner : nullptr, &m_formulaGraph, m_parts.formulas,
                             this);
    }
    // One of the graph's formulas is being computed: the window stays.
    bool computingFormula() const { return m_runner && m_runner->running(); }
    // The graph's state and its curves, to read.
    const GraphViewState& state() const { return m_state; }
    const CurveSet& curves() const { return m_state.m_curves; }
    bool isTimeGraph() const { return m_state.m_isTimeGraph != 0; }
    int32_t windowNumber() const { return m_state.m_windowNumber; }
    const std::string& title() const { return m_state.m_title; }
    AxisLimits xLimits() const { return {m_state.m_xMin, m_state.m_xMax}; }
    // The current curve by its stroke number (GraphViewState::kNothingSelected
    // for none), and the formula it is, -1 when it is none.
    int32_t selectedStroke() const { return m_state.m_selectedStroke; }
    void SelectStroke(int32_t stroke) { m_state.m_selectedStroke = stroke; }
    int32_t selectedFormula() const { return SelectedFormula(m_state); }
    // "Show graph number and formula ID" in the titles of formula editors.
    bool showsIdsInEditorTitle() const { return m_state.m_showIdsInEditorTitle != 0; }
    void SetIdsInEditorTitle(bool show) { m_state.m_showIdsInEditorTitle = show ? 1 : 0; }
    // The values of free curve `curve` and of its X dataset, for the formula language.
    formula::FreeCurveData freeCurveData(int32_t curve) const { return FreeCurveOf(m_state, curve); }

    // ---- Formulas as their program windows edit them.
    // The look a new formula takes.
    const CURVEFORMAT& defaultFormulaFormat() const { return m_state.m_defaultFormulaFormat; }
    // The project's title of the graph's X axis (time or coordinate): the
    // name of an X dataset made without a name of its own.
    std::string axisTitle() const;
    // Appends `formula` (CurveSet::AppendFormula); returns its index. The
    // data table lists it, and the point dialog leaves a point of a curve
    // after it, whose number it took.
    int32_t AppendFormula(FormulaCurve formula, bool shown);
    // The record and compiled code of formula j.
    formula::EQDATA& formulaRecord(int32_t j) { return m_state.m_curves.formula(j).eqData; }
    formula::OPDATA& formulaCode(int32_t j) { return m_state.m_curves.formula(j).code; }
    // Formula j takes the text and name its window applies and is compiled.
    void StoreFormula(int32_t j, std::string text, std::string name);
    // The state of formula j's editor window, kept with the formula.
    void SetFormulaViewData(int32_t j, const PRGVIEWDATA& record) { m_state.m_curves.formula(j).viewData = record; }
    // Formula j's argument values (CurveSet's argument operations): its own
    // grid, its own X dataset, or a link to a set; an X dataset that goes
    // takes the additional output times it gave with it.
    int32_t ownXDataset(int32_t j) const { return m_state.m_curves.OwnXDataset(j); }
    void UseOwnGrid(int32_t j);
    // A formula that owns no set yet gets one as every curve that leaves a
    // set does (RelinkCurve): named after `source`, the set its values come
    // from, or the axis title for kNoRelinkSource or a system set.
    void SetOwnXDataset(int32_t j, std::vector<double> values, int32_t source);
    void LinkFormula(int32_t j, int32_t link);
    // The formula counters after a formula changed its grid or its code.
    void CountFormulas() { m_state.CountFormulas(); }
    // Formula j is drawn; hiding it keeps its look, showing it puts it back
    // in its place (graph/CurveVisibility), and the graph follows.
    bool formulaShown(int32_t j) const;
    void SetFormulaShown(int32_t j, bool shown);
    GraphModelData& modelData() { return m_modelData; }
    // Shows the model functions `chosen` and brings the graph up to date.
    void ChooseModelFunctions(const std::vector<int32_t>& chosen);
    // Command 1165 "Select f(x=const,t) functions..." (GraphViewFixedX.cpp):
    // the dialog on the graph's model curves at fixed coordinates, and the
    // graph brought up to date after OK; refused in a coordinate graph.
    void OnSelectFixedXFunctions();
    // The model's functions changed in number or meaning: the graph's model
    // curves go (formulas and free curves stay).
    void ClearModelCurves();
    // The model's functions are new ones (an import made the model): the
    // model curves go and none of the new functions is shown.
    void ForgetModelFunctions();
    // The model's library was replaced by another version of the same model:
    // the graph keeps showing the functions that version still has.
    void KeepModelFunctionsOfNewVersion();
    // The model the project kept its part for was bound and took the part:
    // the model curves the graph kept since it was built without the model
    // are shown again. Formulas are left to the caller.
    void TakeKeptModelCurves();
    // Adds the free curves of `request` (CreateFreeCurves) and brings the
    // graph up to date.
    FreeCurveResult AddFreeCurves(FreeCurveRequest request);
    // Free curves from the text files `paths`, joined to `link`, until a file
    // fails; true when the user then asks to choose other files.
    bool ImportFreeCurveFiles(const std::vector<std::string>& paths, const FreeCurveLink& link);
    // The graph's threshold for hiding new curves (encoded as the settings keep it).
    int32_t hideNewCurvesLimit() const { return m_state.m_hideNewCurvesLimit; }
    void SetHideNewCurvesLimit(int32_t limit) { m_state.m_hideNewCurvesLimit = limit; }
    // Formulas that take their abscissas from model data that are not there
    // get provisional points (InitFormulaCurvePoints), and the graph is drawn anew.
    void InitFormulaCurvePoints();
    // The menu bar's graph options popup holds the entries of this graph's
    // kind and legend.
    void OnInitGraphOptionsMenu(QMenu& popup) override;

    // New model data (frame::LiveGraphWindow).
    bool WantsXRescale(int32_t mode) const override;
    bool timeSynced() const override { return m_state.m_tSync != 0; }
    bool xSynced() const override { return m_state.m_xSync != 0; }
    void TakeOverModelData(const frame::ModelDataTakeOver& update, bool rescaleX) override;
    // The store dropped `removedFront` times from its front and keeps
    // `count`: the per-time values move with their times
    // (CurvePipeline::KeepStoredTimeWindow) and no curve stays selected.
    void ModelDataTrimmed(int32_t removedFront, int32_t count);
    // A run ended: formulas a Break refused during it compute again
    // (CurvePipeline::ReleaseInterruptedFormulas).
    void ReleaseInterruptedFormulas() { Pipeline().ReleaseInterruptedFormulas(); }
    // A job's Break dialog has closed: formulas asked for while it was open
    // are computed, and the graph is refreshed when any was
    // (CurvePipeline::ComputePostponedFormulas).
    void ComputePostponedFormulas();

    // The axes, their limits and the graph's side of the time bar.
    GraphAxes& axes() { return m_axes; }
    frame::TimeBarGraph* timeBarGraph() override { return &m_axes; }
    // Compiles formula j's text into its record and code for this graph.
    void CompileFormula(int32_t j);
    // After formulas or free curves were added or removed: every formula is
    // compiled again and its curve computed anew, the per-graph arrays
    // follow the graph's curves, and the graph is drawn anew.
    void RecompileFormulas();
    // After curves were added or removed: with `formulasOrFreeCurves` the
    // formulas are compiled and computed anew (RecompileFormulas); the axes
    // rescale as their options ask and the graph is drawn anew.
    void UpdateAfterCurveSetChange(bool formulasOrFreeCurves);
    // Deletes the curve drawn as stroke `stroke` with every reference to the
    // curves after it (CurveSet::DeleteCurve), and brings the graph up to date.
    void DeleteCurve(int32_t stroke);
    // Deletes the curves of `strokes` in that order (each stroke counted
    // after the deletions before it), then brings the graph up to date once.
    void DeleteCurves(const std::vector<int32_t>& strokes);
    // Free curves `selected` hidden or shown (graph/FreeCurvesDialogLogic);
    // the graph follows when any changed.
    void HideFreeCurves(const std::vector<int32_t>& selected);
    void ShowFreeCurves(const std::vector<int32_t>& selected);
    // Computes formula j's curve anew. While curve updates are deferred a
    // formula that was already waiting keeps waiting, its update word set.
    void EvaluateFormulaCurve(int32_t j);
    // A graph read from a project file, once every window stands: each
    // formula compiled, and either its values kept from the file or
    // computed anew; then the graph is drawn.
    // Computes the formulas of a restored graph that keep no values in the
    // file, once.
    void FinishRestore();
    // The curves changed: rescales the axes whose options ask for it after a
    // curve change and redraws from current data.
    // Rescales by the axes' settings and redraws after the data changed;
    // `curveSetChanged` marks the legend for rebuilding.
    void UpdateAfterDataChange(bool curveSetChanged = false);
    // Formula values changed in place, their X values did not: only the Y
    // axis rescales (as its options ask after a curve change), so that the
    // X windows of the t-synchronised graphs stay as they are.
    void UpdateAfterValueChange();

    // "Curve format and name" and what follows it, and renamed model functions.
    GraphCurveFormats& formats() { return m_formats; }
    // The point dialog shows the point it shows of this graph again, with
    // the names and number formats as they are now.
    void ShowPointAgain();
    // The graph as the options sheet sets it (GraphViewOptionsTarget.cpp).
    std::unique_ptr<OptionsTargetWindow> MakeOptionsTargetWindow();

    // ---- X datasets (GraphViewXDatasets.cpp), as the X dataset dialogs
    // change them.
    void RenameXDataset(int32_t k, const std::string& name);
    // The user sets of `plan` take new evenly spaced values, all or none:
    // false when the memory cannot be had. The curve arrays follow before
    // the formulas are computed anew; the graph is drawn anew.
    bool RegenerateXDatasets(const std::vector<xdatasets::Regeneration>& plan);
    // The common largest number of points of abscissa set `set` (-1: none).
    void SetCommonMaxPoints(int32_t set, int32_t largest);
    // Curve `member` (formula j, or free curve ~e) leaves the X dataset it
    // shares, with a set of its own copied from `source` (RelinkCurve); the
    // graph is brought up to date. Whether anything changed.
    bool UnlinkFromXDataset(int32_t member, int32_t source);

    // Command 1061: "New graph title", the graph's name into the titles of
    // its document and frame.
    void OnChangeGraphTitle();
    // The graph takes name `title`: its document title and its frame's
    // caption follow.
    void Rename(const std::string& title);

    // What lies under the client point (x, y): a selection number, or one of
    // the axis results of HitTestGraph; the stroke point hit, -1 for none.
    GraphHit HitTest(int x, int y);
    // The current curve and the current points of the graph's curves.
    CurrentCurve& currentCurve() { return m_currentCurve; }

    // The lines and the cross marker over the point dialog's point.
    GraphLines& lines() { return m_lines; }
    GraphCrossMarker& cross() { return m_cross; }
    const GraphCrossMarker& cross() const { return m_cross; }
    // Ends all editing before a command on the whole project or the time
    // bar: the shape editing, and the point dialog leaves the graph.
    void EndEditing();
    // The interaction tools: the drawing tool waiting, the line being drawn,
    // the editing of a line's shape, the gestures of the mouse.
    GraphTools& tools() { return m_tools; }
    const GraphTools& tools() const { return m_tools; }

    // What the last build from a record put right.
    const GraphRecordRepairs& recordRepairs() const { return m_repairs; }

    // The legend and its window, null while the graph has none.
    GraphLegend& legend() { return m_legend; }
    const GraphLegend& legend() const { return m_legend; }

    // ---- Text labels, and where commands and pastes put annotations.
    GraphLabels& labels() { return m_labels; }
    const GraphLabels& labels() const { return m_labels; }
    GraphAnnotationPastes& pastes() { return m_pastes; }
    // The options dialog on the labels, the legend, the group and the lines.
    GraphAnnotationOptions& annotationOptions() { return m_annotationOptions; }

    // The selected labels and free-form lines, and the graph's image.
    GraphSelection& selection() { return m_selection; }
    const GraphSelection& selection() const { return m_selection; }

    // The parts of the application the graph works with.
    const GraphWindowParts& parts() const { return m_parts; }
    // The graph's link to its data table window.
    GraphTableLink& tableLink() { return m_tableLink; }
    const GraphTableLink& tableLink() const { return m_tableLink; }
    // The graph as the point dialog sees it: its table edits cells through the dialog.
    PointDialogGraph& pointSubject();
    // Command 23: brings the data table forward, or opens it.
    void OnOpenTableWindow();
    // Command 32811 "Create a formula" (of the data table's menu): a new
    // formula's window, whatever the graph has selected, while the graph
    // may take one more formula.
    void OnCreateFormula();
    // The records of formulas changed outside their editors (a name, the X
    // dataset): their open editors take them.
    void FormulaRecordsChanged()
    {
        if (m_parts.formulaRecordsChanged)
            m_parts.formulaRecordsChanged(*this);
    }
    // The graph as the formula language knows it.
    formula::FormulaGraph& formulaGraph() { return m_formulaGraph; }
    bool HasXDatasets() const override { return m_state.m_curves.xDatasetCount() > 0; }
    // Copy, cut, delete, export and paste of curves, and the free-curve import.
    GraphCurveClipboard& curveClipboard() { return *m_curveClipboard; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The layout follows the size at once: the project file takes the client
    // size and scale of a window that is covered and never painted.
    void resizeEvent(QResizeEvent* event) override;
    // Mouse and keys (GraphViewInput.cpp): a left click picks the current
    // curve and point, the middle button draws a zoom band, a double click on
    // an axis edge rescales that axis, the right button opens the menu of
    // what lies under the cursor.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A modal window over the graph gets the mouse from a line being drawn.
    bool event(QEvent* event) override;

private:
    // The formula reads an array with an entry per graph (XC, FC, NFC, XF,
    // FA, NF), which follows the graphs' curves.
    bool ReadsPerGraphArrays(const formula::OPDATA& code) const;
    // The graph's own helpers, which change its state for it.
    friend class GraphViewCurveTransfer;
    friend class GraphCurveTargets;
    friend class GraphViewOptionsTarget;
    friend class CChildFrame;
    friend class GraphViewTesting;
    friend class GraphPointSubject;
    // The analysis and smoothing dialogs work on the graphs' states, which
    // their services hand them.
    friend class ProgramAnalysisServices;

    // FormulaComputedListener: the application hears of it.
    void FormulaComputed(int formula, bool newState) override;
    // Rescales as the axes ask after a curve change (X only with
    // `rescaleX`) and redraws from current data.
    void RefreshAfterChange(bool curveSetChanged, bool rescaleX);
    // What the interaction tools work with.
    GraphToolParts MakeToolParts();
    // This view, its document and the main frame, in that order.
    frame::CCommandRoute ViewCommandRoute();
    // The formula whose editor is in use is the selected curve and its
    // legend row the selected row.
    void FollowFormulaEditor();
    // The axes rescaled, or the plot laid out anew, after a change of the curves shown.
    void RescaleAfterChoice(ChoiceScaling scaling);
    void BuildRestoredGraph(GRAPHRECORD&& record);
    // What a graph built from a record takes of the model and the settings.
    GraphRestoreContext RestoreContext() const;
    void BuildNewGraph(bool timeGraph);
    void CompileFormulas();
    GraphFrameWindow* Frame() const;
    bool FrameIsNormal() const;
    int32_t FamilyCount() const;
    // The strokes of the document that show curves, with their symbols.
    void DrawStrokes(QPainter& painter, const QRect& clip);
    // The look of the curve drawn as stroke `stroke`, numbered in drawing
    // order (a selection numbers the curves otherwise).
    const CURVEFORMAT& StrokeFormat(int stroke) const;
    // The visible ranges after a new current time or window, and new strokes.
    void ShowNewTimeState();
    // The plot's axis areas and whether its curves can be hit.
    GraphHitAreas HitAreas();
    // The document's strokes with device points for the present client size.
    const StrokeList& DeviceStrokes();
    // The geometry the anchors of the labels, lines and legend measure against.
    AnchorGeometry AnnotationGeometry() const;
    // What outside the graph refers to its curves by number.
    CurveSetReferences CurveReferences() const;
    // Which graphs show functions of time, by window number.
    TimeGraphTest TimeGraphs() const;
    // Graph `number` closes: its fitting functions go and the fitting's
    // links to later graphs follow their new numbers.
    void LeaveFitting(int32_t number);
    // Graph views of the registry other than this one.
    std::vector<CGraphView*> OtherGraphs() const;
    // A graph window becoming the active one: the point dialog and its cross
    // leave whichever graph they show.
    void PutPointDialogAway();

    GraphViewState m_state;
    GraphWindowParts m_parts;
    // The parts' formula runner, counting this graph's jobs; none without one.
    std::optional<CountedFormulaRunner> m_runner;
    HostGraphModelData m_modelData;
    formula::FormulaGraph m_formulaGraph;
    WINDOWPLACEMENT m_restoredPlacement;
    GraphRecordRepairs m_repairs;
    // The model curves of a graph restored without its model, saved back.
    KeptGraphModelCurves m_keptModelCurves;
    StrokePainter m_strokePainter;
    CurrentCurve m_currentCurve;
    // The text labels and free-form lines selected together; the lines,
    // labels and tools made after it select into its group.
    GraphSelection m_selection;
    // The context menu's point, which the lines take, and the pastes.
    GraphAnnotationPastes m_pastes;
    bool m_activeInFrame = false; // the frame's active window, told by OnActivateView
    std::unique_ptr<GraphCurveClipboard> m_curveClipboard;
    // The graph as its curve commands see it (GraphViewCurveTransfer.cpp).
    std::unique_ptr<CurveTransferWindow> MakeCurveTransferWindow();
    // The graph as the point dialog sees it (GraphViewPointSubject.cpp).
    std::unique_ptr<PointDialogGraph> m_pointSubject;
    std::unique_ptr<PointDialogGraph> MakePointSubject();
    // The lines, and the free-form line whose vertices the point dialog
    // shows, which the tools move.
    GraphLines m_lines;
    // The interaction tools, the point dialog's vertices and the selected
    // group among what they work with.
    GraphTools m_tools;
    GraphLegend m_legend;
    GraphTableLink m_tableLink{m_state};
    GraphAxes m_axes;
    GraphLabels m_labels;
    GraphCrossMarker m_cross;
    GraphCurveFormats m_formats;
    GraphAnnotationOptions m_annotationOptions;
    GraphInput m_input;
    // The current curve's point in the point dialog, from its first point
    // inside the plot when it has none yet.
    void ShowCurrentPoint();
    // The point dialog leaves this graph.
    void HidePointDialog();
    // The axes or the data changed: the point dialog's point of this graph
    // (and its cross) would mark a wrong place or show old values.
    void ForgetShownPoint();
};

// The graph windows of `graphs` in window order.
std::vector<CGraphView*> GraphViewsOf(const frame::GraphRegistry& graphs);
// The same, each reading null once its window went: for a dialog that lists
// the graphs while it is open.
std::vector<QPointer<CGraphView>> HeldGraphViewsOf(const frame::GraphRegistry& graphs);
