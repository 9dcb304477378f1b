#pragma once
#include "frame/TimeBar.h"
#include "frame/ui/DocView.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/AnnotationGroup.h"
#include "graph/AnnotationOptionsDialogLogic.h"
#include "graph/CurrentCurve.h"
#include "graph/CurvePipeline.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/HostGraphModelData.h"
#include "graph/KeyChord.h"
#include "graph/PointDialogPort.h"
#include "graph/XDatasetLink.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphCrossMarker.h"
#include "graph/ui/GraphCurveFormats.h"
#include "graph/ui/GraphCurveSet.h"
#include "graph/ui/GraphFormulas.h"
#include "graph/ui/GraphLabels.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/GraphLiveData.h"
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
class COptionsDialog;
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
class CGraphView : public frame::CView, public frame::TimeBarGraph {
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
    // The graph's state and its curves, to read.
    const GraphViewState& state() const { return m_state; }
    const CurveSet& curves() const { return m_state.m_curves; }
    bool isTimeGraph() const { return m_state.m_isTimeGraph != 0; }
    int32_t windowNumber() const { return m_state.m_windowNumber; }
    const std::string& title() const { return m_state.m_title; }
    AxisLimits xLimits() const { return {m_state.m_xMin, m_state.m_xMax}; }
    // The current curve by its stroke number (GraphViewState::kNothingSelected
    // for none).
    int32_t selectedStroke() const { return m_state.m_selectedStroke; }
    void SelectStroke(int32_t stroke) { m_state.m_selectedStroke = stroke; }

    // ---- Formulas (graph/ui/GraphFormulas), as their program windows,
    // the data and the commands reach them.
    GraphFormulas& formulas() { return m_formulas; }
    const GraphFormulas& formulas() const { return m_formulas; }
    // ---- The curve set (graph/ui/GraphCurveSet): model functions and
    // curves shown, free curves, deleted curves, X datasets.
    GraphCurveSet& curveSet() { return m_curveSet; }
    const GraphCurveSet& curveSet() const { return m_curveSet; }
    // The graph's curve pipeline (GraphFormulas::Pipeline).
    CurvePipeline Pipeline() { return m_formulas.Pipeline(); }
    GraphModelData& modelData() { return m_modelData; }
    // Fit the X axis to the data, the Y axis to the drawn extents, or both.
    void RescaleX() { m_axes.RescaleX(); }
    void RescaleY() { m_axes.RescaleY(); }
    void RescaleBoth() { m_axes.RescaleBoth(); }
    // The menu bar's graph options popup holds the entries of this graph's
    // kind and legend.
    void OnInitGraphOptionsMenu(QMenu& popup) override;

    // The graph as new model data reach it (graph/ui/GraphLiveData).
    GraphLiveData& liveData() { return m_liveData; }
    frame::LiveGraphWindow* liveGraph() override { return &m_liveData; }

    // The time bar (frame::TimeBarGraph).
    frame::GraphTimeState timeState() const override { return m_axes.timeState(); }
    void ApplyTimeState(const frame::GraphTimeState& state, bool windowMoved) override
    {
        m_axes.ApplyTimeState(state, windowMoved);
    }
    void SetTimeWindow(double minimum, double maximum) override { m_axes.SetTimeWindow(minimum, maximum); }
    bool autoFollow() const override { return m_state.m_autoTimeWindow != 0; }
    void SetAutoFollow(bool follow) override { m_axes.SetAutoFollow(follow); }
    void SetShiftWindow(bool shift) override { m_state.m_shiftTimeWindow = shift ? 1 : 0; }
    void SetTimeSyncFlag(bool synced) override { m_state.m_tSync = synced ? 1 : 0; }
    void SetXSyncFlag(bool synced) override { m_state.m_xSync = synced ? 1 : 0; }
    bool showsTimeEdit() const override { return m_state.m_showTimeEdit != 0; }
    std::string numberFormat() const override { return m_axes.numberFormat(); }
    void OptimalSliderRange(double& low, double& high) override { m_axes.OptimalSliderRange(low, high); }
    void SetSliderRange(double minimum, double maximum, double timeMultiplier, bool showTimeEdit) override
    {
        m_axes.SetSliderRange(minimum, maximum, timeMultiplier, showTimeEdit);
    }
    // The curves changed: rescales the axes whose options ask for it after a
    // curve change and redraws from current data.
    // Rescales by the axes' settings and redraws after the data changed;
    // `curveSetChanged` marks the legend for rebuilding.
    void UpdateAfterDataChange(bool curveSetChanged = false);
    // Formula values changed in place, their X values did not: only the Y
    // axis rescales (as its options ask after a curve change), so that the
    // X windows of the t-synchronised graphs stay as they are.
    void UpdateAfterValueChange();
    // Moves the current time to `t` (the caller holds the data lock).
    void MoveCurrentTime(double t) { m_axes.MoveCurrentTime(t); }

    // Command 1124 "Axis and slider limits..." and command 1041, the
    // current time typed as a value (graph/ui/GraphAxes).
    void OnAxisAndSliderLimits() { m_axes.OnAxisAndSliderLimits(); }
    void OnCurrentTimeValue() { m_axes.OnCurrentTimeValue(); }
    // The axes, their limits and the time bar's side of the graph.
    GraphAxes& axes() { return m_axes; }

    // ---- Curve formats (graph/ui/GraphCurveFormats).
    // "Curve format and name" on stroke `index`, or on model function ~index
    // of the graph's family: after OK the graph takes the values and brings
    // itself up to date. The outcome, or none after Cancel.
    std::optional<graph::CurveFormatOutcome> RunCurveFormat(int32_t index) { return m_formats.Run(index); }
    // The same on stroke `stroke`, and the graph redrawn, rescaled or
    // computed anew as the change asks.
    std::optional<graph::CurveFormatOutcome> FormatCurve(int32_t stroke) { return m_formats.Format(stroke); }
    // The parameter editor renamed model functions: `functions` of the
    // graph's kind (numbers in its family), and the f(x,t) functions
    // `coordinateFunctions` (record, index within the record), whose model
    // curves at fixed coordinates take new names. A legend that lists one of
    // them is built anew, the data table heads their columns anew and the
    // point dialog names its curve anew.
    void FunctionsRenamed(const std::vector<int32_t>& functions,
                          const std::vector<std::pair<int, int>>& coordinateFunctions)
    {
        m_formats.FunctionsRenamed(functions, coordinateFunctions);
    }
    // The point dialog shows the point it shows of this graph again, with
    // the names and number formats as they are now.
    void ShowPointAgain();
    // The graph as the options sheet sets it (GraphViewOptionsTarget.cpp).
    std::unique_ptr<OptionsTargetWindow> MakeOptionsTargetWindow();

    // Command 1061: "New graph title", the graph's name into the titles of
    // its document and frame.
    void OnChangeGraphTitle();
    // The graph takes name `title`: its document title and its frame's
    // caption follow.
    void Rename(const std::string& title);

    // Commands 1039 and 1040: the current-time marker of a time graph.
    void OnShowTimeMarker();
    void OnHideTimeMarker();

    // What lies under the client point (x, y): a selection number, or one of
    // the axis results of HitTestGraph; the stroke point hit, -1 for none.
    GraphHit HitTest(int x, int y);
    // The current curve and the current points of the graph's curves.
    CurrentCurve& currentCurve() { return m_currentCurve; }

    // ---- Lines (graph/ui/GraphLines) and the cross marker.
    // The cross marker centred on client point (x, y); `keep` moves a shown
    // cross without choosing its form again. The cross of any other graph
    // goes.
    void ShowPointMarker(int x, int y, bool keep) { m_cross.Show({x, y}, keep); }
    void HidePointMarker() { m_cross.Hide(); }
    // The centre of the shown cross marker; none while it is hidden.
    std::optional<PixelPoint> pointMarker() const { return m_cross.centre(); }
    // The palette colour of the shown cross marker.
    std::optional<int32_t> pointMarkerColor() const { return m_cross.colorIndex(); }
    // Ends the editing of a free-form line's shape; nothing when none is edited.
    void EndShapeEditing() { m_tools.EndShapeEditing(); }
    // Ends all editing before a command on the whole project or the time
    // bar: the shape editing, and the point dialog leaves the graph.
    void EndEditing() override;
    // The interaction tools: the drawing tool waiting, the line being drawn,
    // the editing of a line's shape, the gestures of the mouse.
    GraphTools& tools() { return m_tools; }
    const GraphTools& tools() const { return m_tools; }
    // Commands 1084, 32833 and 32837 of a free-form line's menu: delete, copy
    // or cut the selected free-form line.
    void OnDeleteLine() { m_lines.OnDelete(); }
    void OnCopyLine() { m_lines.OnCopy(); }
    void OnCutLine() { m_lines.OnCut(); }

    // What the last build from a record put right.
    const GraphRecordRepairs& recordRepairs() const { return m_repairs; }

    // The legend (GraphViewLegend.cpp) and its window, null while the graph
    // has none.
    GraphLegend& legend() { return m_legend; }
    const GraphLegend& legend() const { return m_legend; }
    // Command 1078: a new legend from the present curves that keeps the old
    // one's place, anchors and font.
    void RebuildLegend() { m_legend.Rebuild(); }
    // Command 1034: a new legend at the point where the context menu opened.
    void OnAddLegendHere() { m_legend.AddAt(m_placePoint); }
    // Command 1062: a new legend at the window's top-right corner.
    void OnAddLegend() { m_legend.AddTopRight(); }
    // Command 1036: the legend goes, and stays away until one is added.
    void OnDeleteLegend() { m_legend.Delete(); }
    // The legend of a restored graph, from its record's block.
    void CreateLegendFromRecord(const LegendRecord& record) { m_legend.Restore(record); }
    // The legend shows curve `selection` (the graph's curve number) as the
    // selected one; none when it does not list the curve.
    void SelectLegendCurve(int32_t selection) { m_legend.SelectCurve(selection); }
    // The annotations that have windows, from the top of the stacking order.
    std::vector<GraphAnnotationRef> ListAnnotationsInZOrder() const;

    // Keys of the clipboard chords that the legend passes on.
    void OnKeyDownFromChild(int key);
    void LegendKey(int key, bool down);
    // The client point of the last context menu, where commands place things.
    PixelPoint m_placePoint;
    // Where a paste from the context menu puts the pasted objects; x < 0: none.
    PixelPoint m_pastePoint{-1, -1};

    // ---- Text labels (graph/ui/GraphLabels) and pastes of labels and lines
    // (GraphViewLabels.cpp).
    GraphLabels& labels() { return m_labels; }
    const GraphLabels& labels() const { return m_labels; }
    // Commands 32832, 32834 and 32841: a label, a free-form line or a group
    // of both from the clipboard, at the paste point when there is one.
    void OnPasteTextLabel();
    void OnPasteLine();
    void OnPasteObjectGroup();
    // Ctrl+V without plot data or a formula on the clipboard: a group, label
    // or line pasted at the mouse cursor, while it lies in the window.
    void PasteAtCursor();
    // ---- The annotation options dialog (GraphViewAnnotationOptions.cpp):
    // "Text label options...", "Legend options..." (1076), "Object group
    // position..." (32842), and the two line forms on line `index` of the
    // state, whose record takes the results after OK (true). The line's
    // window follows when its caller redraws it.
    void OnLabelOptions(int32_t index);
    void OnLegendOptions();
    void OnObjectGroupPosition();
    bool EditFreeLineOptions(int32_t index);
    bool EditStraightLineOptions(int32_t index);
    // Runs the dialog; true after OK. Tests answer in the dialog's place.
    using OptionsDialogRunner = std::function<bool(COptionsDialog& dialog)>;
    void setOptionsDialogRunner(OptionsDialogRunner runner) { m_runOptionsDialog = std::move(runner); }

    // ---- Selected labels and free-form lines, and the graph's image
    // (GraphViewSelection.cpp).
    // Command 32785 and Ctrl+C with nothing selected: the graph with its
    // annotations as image/png and image/svg+xml.
    void OnCopyImage();
    // The graph as the image copy draws it: the view and its annotation
    // windows in their stacking order.
    QImage GraphImage();
    // Ctrl+C, Ctrl+X and Delete with objects selected, and commands 32838,
    // 32839, 32840: a label or a line alone as its own block, else the group.
    void CopySelectedObjects();
    void CutSelectedObjects();
    void DeleteSelectedObjects();
    const AnnotationGroup& objectGroup() const { return m_objectGroup; }

    // The parts of the application the graph works with.
    const GraphWindowParts& parts() const { return m_parts; }
    // The graph's link to its data table window.
    GraphTableLink& tableLink() { return m_tableLink; }
    const GraphTableLink& tableLink() const { return m_tableLink; }
    // The graph as the point dialog sees it: its table edits cells through the dialog.
    PointDialogGraph& pointSubject();
    // Command 23: brings the data table forward, or opens it.
    void OnOpenTableWindow();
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

    // Rescales as the axes ask after a curve change (X only with
    // `rescaleX`) and redraws from current data.
    void RefreshAfterChange(bool curveSetChanged, bool rescaleX);
    // The context menu of what lies at `at` (`global` on the screen).
    void ShowContextMenu(PixelPoint at, QPoint global);
    // What the interaction tools work with.
    GraphToolParts MakeToolParts();
    // Posts a key to the active graph when that is another one.
    bool PassKeyToActiveGraph(QKeyEvent* event);
    // Carries out a clipboard chord's action.
    void RunKeyAction(KeyChord::Action action);
    // This view, its document and the main frame, in that order.
    frame::CCommandRoute ViewCommandRoute();
    // The formula whose editor is in use is the selected curve and its
    // legend row the selected row.
    void FollowFormulaEditor();
    void RegisterLegendCommands();
    // The stacking order of the annotations into `record`: those with windows
    // as they lie, then those whose windows are not made yet as stored.
    void WriteAnnotationOrder(GRAPHRECORD& record) const;
    void BuildRestoredGraph(GRAPHRECORD&& record);
    void BuildNewGraph(bool timeGraph);
    GraphFrameWindow* Frame() const;
    bool FrameIsNormal() const;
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
    void RegisterTimeMarkerCommands();
    void RegisterLabelCommands();
    // Places a pasted free-form line at the paste point (relative to
    // `groupReference` for a group member) and measures its anchors there.
    void PasteFreeLine(GraphFreeLineRecord line, std::optional<PixelPoint> groupReference);
    // The geometry the anchors of the labels, lines and legend measure against.
    AnchorGeometry AnnotationGeometry() const;
    // A press that only ends the wait for a long calculation: clears the
    // application's mark and returns true.
    bool ConsumeBreakMark();
    // The options dialog of `kind` over the annotation at `box`; the values
    // after OK, none after Cancel.
    std::optional<graph::AnnotationOptions>
    RunOptionsDialog(graph::OptionsKind kind, const graph::AnnotationOptions& values, const PixelRect& box);
    void RegisterSelectionCommands();
    // A Shift-click: a selected label or free-form line leaves the
    // selection, any other joins it.
    void ToggleSelected(GraphAnnotationRef object);
    // No label or free-form line stays selected; the group's frame goes.
    void ClearObjectSelection();
    // The dotted selection rectangle or group frame.
    void DrawSelection(QPainter& painter);
    // Graph views of the registry other than this one.
    std::vector<CGraphView*> OtherGraphs() const;
    // A graph window becoming the active one: the point dialog and its cross
    // leave whichever graph they show.
    void PutPointDialogAway();

    GraphViewState m_state;
    GraphWindowParts m_parts;
    HostGraphModelData m_modelData;
    GraphFormulas m_formulas;
    WINDOWPLACEMENT m_restoredPlacement;
    GraphRecordRepairs m_repairs;
    StrokePainter m_strokePainter;
    CurrentCurve m_currentCurve;
    KeyChord m_keys;
    // The text labels and free-form lines selected together.
    AnnotationGroup m_objectGroup;
    bool m_activeInFrame = false; // the frame's active window, told by OnActivateView
    std::unique_ptr<GraphCurveClipboard> m_curveClipboard;
    // The graph as its curve commands see it (GraphViewCurveTransfer.cpp).
    std::unique_ptr<CurveTransferWindow> MakeCurveTransferWindow();
    OptionsDialogRunner m_runOptionsDialog;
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
    GraphCurveSet m_curveSet;
    GraphLiveData m_liveData;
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
