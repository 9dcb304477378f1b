#pragma once
#include "formula/FormulaContext.h"
#include "frame/LiveGraph.h"
#include "frame/TimeBar.h"
#include "frame/ui/DocView.h"
#include "graph/CurrentCurve.h"
#include "graph/CurvePipeline.h"
#include "graph/GraphRecordTransfer.h"
#include "graph/GraphViewState.h"
#include "graph/HostGraphModelData.h"
#include "graph/ui/StrokePainter.h"

#include <functional>
#include <memory>
#include <string>

struct AdditionalTimes;
class AppSettings;
class CGraphDoc;
class FittingState;
class GraphCurveClipboard;
class ModelHost;
class ProjectState;
class QPainter;
class WindowState;

namespace frame {
class CMainFrame;
}

// What a graph window takes of the application and the main frame.
struct GraphWindowParts {
    frame::CMainFrame& frame;
    ModelHost& host;
    AppSettings& settings;
    WindowState& windows;
    ProjectState& project;
    // Compiles the formulas of restored graphs; without it they stay uncompiled.
    formula::FormulaContext* formulas = nullptr;
    // Opens a new graph window from graph record `index` of the windows'
    // hand-over (-1: a new graph); the new view, or null.
    std::function<frame::CView*(int32_t index)> openGraphWindow;
    // Computes formula curves; without it formulas get no points.
    FormulaRunner* formulaRunner = nullptr;
    // The fitting, whose references to curves follow a deleted curve, and
    // the reset of its results; either may be left empty.
    FittingState* fitting = nullptr;
    std::function<void()> resetFitting;
    // The additional output times, some taken from X datasets of graphs.
    AdditionalTimes* additionalTimes = nullptr;
    // The free curves or formulas of a graph changed: the built-in curve
    // arrays and the formulas that read them in all graphs follow.
    std::function<void()> curveSetChanged;
};

// The child frame of a graph window as its view sees it.
class GraphFrameWindow {
public:
    virtual ~GraphFrameWindow() = default;
    virtual void SetWindowNumber(int32_t number) = 0;
    // Gives the frame the graph's name for its caption.
    virtual void SetOwnTitle(const std::string& title) = 0;
    // Writes the caption anew.
    virtual void RebuildCaption() = 0;
};

// CGraphView: one graph window's view. It holds the whole state of its graph
// (GraphViewState), enters the main frame's registry of graphs while it
// lives, publishes itself when it becomes active and paints the axes and the
// strokes of its document.
class CGraphView : public frame::CView,
                   public GraphViewState,
                   public frame::LiveGraphWindow,
                   public frame::TimeBarGraph {
public:
    // Builds the graph from record windows.pendingGraphRecord() of the
    // hand-over, or as a new graph of the kind windows.newGraphIsTimeGraph()
    // from the project's settings when no record is pending. The record must
    // make a graph (RecordMakesGraph).
    CGraphView(CGraphDoc& document, GraphWindowParts parts);
    ~CGraphView() override;

    // Whether record `index` of the hand-over can make a graph; true when no
    // record is pending.
    static bool PendingRecordMakesGraph(WindowState& windows);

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
    void BuildStrokes();
    // The graph's curve pipeline over the model data store.
    CurvePipeline Pipeline() { return CurvePipeline(*this, m_modelData, m_parts.formulaRunner, &m_formulaGraph); }
    GraphModelData& modelData() { return m_modelData; }
    // Fit the X axis to the data, the Y axis to the drawn extents, or both.
    void RescaleX();
    void RescaleY();
    void RescaleBoth();
    // Shows the model functions `chosen` and brings the graph up to date.
    void ChooseModelFunctions(const std::vector<int32_t>& chosen);

    // New model data (frame::LiveGraphWindow).
    bool WantsXRescale(int32_t mode) const override;
    bool timeSynced() const override { return m_tSync != 0; }
    bool xSynced() const override { return m_xSync != 0; }
    void TakeOverModelData(const frame::ModelDataTakeOver& update, bool rescaleX) override;

    // The time bar (frame::TimeBarGraph).
    frame::GraphTimeState timeState() const override;
    void ApplyTimeState(const frame::GraphTimeState& state, bool windowMoved) override;
    void SetTimeWindow(double minimum, double maximum) override;
    bool autoFollow() const override { return m_autoTimeWindow != 0; }
    void SetAutoFollow(bool follow) override;
    void SetShiftWindow(bool shift) override { m_shiftTimeWindow = shift ? 1 : 0; }
    void SetTimeSyncFlag(bool synced) override { m_tSync = synced ? 1 : 0; }
    void SetXSyncFlag(bool synced) override { m_xSync = synced ? 1 : 0; }
    // Compiles formula j's text into its record and code for this graph.
    void CompileFormula(int32_t j);
    // Computes formula j's curve anew. While curve updates are deferred a
    // formula that was already waiting keeps waiting, its update word set.
    void EvaluateFormulaCurve(int32_t j);
    // The curves changed: rescales the axes whose options ask for it after a
    // curve change and redraws from current data.
    void UpdateAfterDataChange();
    // Moves the current time to `t` (the caller holds the data lock).
    void MoveCurrentTime(double t);

    // What lies under the client point (x, y): a selection number, or one of
    // the axis results of HitTestGraph; the stroke point hit, -1 for none.
    GraphHit HitTest(int x, int y);
    // The current curve and the current points of the graph's curves.
    CurrentCurve& currentCurve() { return m_currentCurve; }

    // What the last build from a record put right.
    const GraphRecordRepairs& recordRepairs() const { return m_repairs; }

    // The parts of the application the graph works with.
    const GraphWindowParts& parts() const { return m_parts; }
    // The graph as the formula language knows it.
    formula::FormulaGraph& formulaGraph() { return m_formulaGraph; }
    bool HasXDatasets() const override { return m_xDatasetCount > 0; }
    // Copy, cut, delete, export and paste of curves, and the free-curve import.
    GraphCurveClipboard& curveClipboard() { return *m_curveClipboard; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A left click makes the object under the mouse current.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BuildRestoredGraph(GRAPHRECORD&& record);
    void BuildNewGraph();
    void CompileFormulas();
    GraphFrameWindow* Frame() const;
    bool FrameIsNormal() const;
    int32_t FamilyCount() const;
    // The strokes of the document that show curves, with their symbols.
    void DrawStrokes(QPainter& painter, const QRect& clip);
    const CURVEFORMAT& StrokeFormat(int stroke) const;
    // The visible ranges after a new current time or window, and new strokes.
    void ShowNewTimeState();
    // The plot's axis areas and whether its curves can be hit.
    GraphHitAreas HitAreas();
    // The document's strokes with device points for the present client size.
    const StrokeList& DeviceStrokes();
    // Graph views of the registry other than this one.
    std::vector<CGraphView*> OtherGraphs() const;

    GraphWindowParts m_parts;
    HostGraphModelData m_modelData;
    formula::FormulaGraph m_formulaGraph;
    WINDOWPLACEMENT m_restoredPlacement;
    GraphRecordRepairs m_repairs;
    StrokePainter m_strokePainter;
    CurrentCurve m_currentCurve;
    std::unique_ptr<GraphCurveClipboard> m_curveClipboard;
};
