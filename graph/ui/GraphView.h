#pragma once
#include "frame/TimeBar.h"
#include "frame/ui/DocView.h"
#include "graph/CurvePipeline.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/HostGraphModelData.h"
#include "graph/XDatasetLink.h"
#include "graph/ui/GraphAnnotations.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphCurveFormats.h"
#include "graph/ui/GraphCurveSet.h"
#include "graph/ui/GraphFormulas.h"
#include "graph/ui/GraphInput.h"
#include "graph/ui/GraphLiveData.h"
#include "graph/ui/GraphPlot.h"
#include "graph/ui/GraphPointLink.h"
#include "graph/ui/GraphRefresh.h"
#include "graph/ui/GraphTitle.h"
#include "graph/ui/GraphTools.h"
#include "graph/ui/GraphWindowParts.h"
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
class CGraphView : public frame::CView {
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
    // The graph's name and the titles that follow it.
    GraphTitle& graphTitle() { return m_graphTitle; }
    // Draws the graph for the clip rectangle `clip`.
    void OnDraw(QPainter& painter, const QRect& clip);
    // The plot: its layout, the strokes built, drawn and hit.
    GraphPlot& plot() { return m_plot; }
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
    // The menu bar's graph options popup holds the entries of this graph's
    // kind and legend.
    void OnInitGraphOptionsMenu(QMenu& popup) override;

    // The graph as new model data reach it (graph/ui/GraphLiveData).
    GraphLiveData& liveData() { return m_liveData; }
    frame::LiveGraphWindow* liveGraph() override { return &m_liveData; }

    // The axes, their limits and the graph's side of the time bar.
    GraphAxes& axes() { return m_axes; }
    frame::TimeBarGraph* timeBarGraph() override { return &m_axes; }
    // What follows changed data, values or a new time: rescales, redraws.
    GraphRefresh& refresh() { return m_refresh; }

    // "Curve format and name" and what follows it, and renamed model functions.
    GraphCurveFormats& formats() { return m_formats; }
    // The graph as the options sheet sets it (GraphViewOptionsTarget.cpp).
    std::unique_ptr<OptionsTargetWindow> MakeOptionsTargetWindow();

    // The point dialog's link to the graph: the graph as the dialog sees
    // it, the current curve, the dialog shown, hidden or put away.
    GraphPointLink& pointLink() { return m_pointLink; }

    // The interaction tools: the drawing tool waiting, the line being drawn,
    // the editing of a line's shape, the gestures of the mouse.
    GraphTools& tools() { return m_tools; }
    const GraphTools& tools() const { return m_tools; }

    // What the last build from a record put right.
    const GraphRecordRepairs& recordRepairs() const { return m_repairs; }

    // The labels, legend, lines, cross marker, selected group, pastes and
    // options dialog of the graph.
    GraphAnnotations& annotations() { return m_annotations; }
    const GraphAnnotations& annotations() const { return m_annotations; }

    // The parts of the application the graph works with.
    const GraphWindowParts& parts() const { return m_parts; }
    // The graph's link to its data table window.
    GraphTableLink& tableLink() { return m_tableLink; }
    const GraphTableLink& tableLink() const { return m_tableLink; }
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
    // The analysis and smoothing dialogs work on the graphs' states, which
    // their services hand them.
    friend class ProgramAnalysisServices;

    // What the interaction tools work with.
    GraphToolParts MakeToolParts();
    // This view, its document and the main frame, in that order.
    frame::CCommandRoute ViewCommandRoute();
    // The formula whose editor is in use is the selected curve and its
    // legend row the selected row.
    void FollowFormulaEditor();
    void BuildRestoredGraph(GRAPHRECORD&& record);
    void BuildNewGraph(bool timeGraph);
    GraphFrameWindow* Frame() const;
    // Graph views of the registry other than this one.
    std::vector<CGraphView*> OtherGraphs() const;

    GraphViewState m_state;
    GraphWindowParts m_parts;
    HostGraphModelData m_modelData;
    GraphFormulas m_formulas;
    WINDOWPLACEMENT m_restoredPlacement;
    GraphRecordRepairs m_repairs;
    // Made before the plot, the point dialog's link and the tools, which
    // take its parts; the tools' group and vertices are its selection's and
    // lines'.
    GraphAnnotations m_annotations;
    GraphPlot m_plot;
    GraphTitle m_graphTitle;
    GraphRefresh m_refresh;
    GraphPointLink m_pointLink;
    bool m_activeInFrame = false; // the frame's active window, told by OnActivateView
    std::unique_ptr<GraphCurveClipboard> m_curveClipboard;
    // The graph as its curve commands see it (GraphViewCurveTransfer.cpp).
    std::unique_ptr<CurveTransferWindow> MakeCurveTransferWindow();
    // The interaction tools, the point dialog's vertices and the selected
    // group among what they work with.
    GraphTools m_tools;
    GraphTableLink m_tableLink{m_state};
    GraphAxes m_axes;
    GraphCurveFormats m_formats;
    GraphInput m_input;
    GraphCurveSet m_curveSet;
    GraphLiveData m_liveData;
};

// The graph windows of `graphs` in window order.
std::vector<CGraphView*> GraphViewsOf(const frame::GraphRegistry& graphs);
// The same, each reading null once its window went: for a dialog that lists
// the graphs while it is open.
std::vector<QPointer<CGraphView>> HeldGraphViewsOf(const frame::GraphRegistry& graphs);
