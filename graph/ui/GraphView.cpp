/*
 * Builds a graph window's view, wires its helper objects to one another and carries the graph from
 * creation through activation, painting, saving and copying to its removal. The constructor hands
 * the helpers the shared m_state and callbacks into their siblings, fills that state from a saved
 * record or from the project's settings, and registers the commands. Building also enters the
 * graph in the main frame's registry; the window number that comes back stays its identity until
 * an earlier graph closes and the later ones move down. OnInitialUpdate does what needs the parent
 * window, and UpdateFrameTitle publishes the graph as the active one. Copying goes through saving:
 * the graph is written to a record, a window is opened from it, and the curve points are then
 * carried over.
 */
#include "graph/ui/GraphView.h"

#include "core/AppSettings.h"
#include "core/FitStateEdits.h"
#include "core/FittingState.h"
#include "core/ModelHost.h"
#include "core/ProjectState.h"
#include "core/SettingsRecords.h"
#include "core/WindowState.h"
#include "formula/Opcodes.h"
#include "frame/CascadeLayout.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/CommandIcons.h"
#include "frame/ui/MainFrame.h"
#include "graph/CurveRelink.h"
#include "graph/CurveTransferMessages.h"
#include "graph/CurveVisibility.h"
#include "graph/DuplicateGraphName.h"
#include "graph/FormulaPoints.h"
#include "graph/FreeCurveCreation.h"
#include "graph/FreeCurvesDialogLogic.h"
#include "graph/GraphCommands.h"
#include "graph/GraphContextMenu.h"
#include "graph/GraphLineVertices.h"
#include "graph/GraphStrings.h"
#include "graph/LiveRanges.h"
#include "graph/ModelFunctionChoice.h"
#include "graph/NewGraph.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphOptionsTarget.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <limits>
#include <mutex>
#include <utility>

namespace {

// How far a copy of a graph window lies right of and below its source.
constexpr int kCascadeStep = 24;

} // namespace

// Members are constructed in the order the class declares them, so m_formulas, m_annotations,
// m_plot and m_refresh are handed siblings such as m_tableLink, m_tools or m_axes that do not
// exist yet. The lambdas look a sibling up when they are called, not when they are made. A
// helper's constructor must therefore neither call these callbacks nor use those siblings, and
// moving a member in the class changes what is ready when.
CGraphView::CGraphView(CGraphDoc& document, GraphWindowParts parts, GraphSource source)
    : frame::CView(document)
    , m_parts(std::move(parts))
    , m_modelData(m_parts.host)
    , m_formulas({*this, m_state, m_modelData, m_parts.settings, m_parts.windows, m_tableLink, m_parts.formulas,
                  m_parts.formulaRunner, [this] { return m_curveSet.CurveReferences(); },
                  [this] { return m_curveSet.axisTitle(); }, [this] { m_pointLink.HidePointDialog(); },
                  [this](bool curveSetChanged) { m_refresh.UpdateAfterDataChange(curveSetChanged); },
                  m_parts.graphsChanged,
                  [this](int32_t formula, bool newState) {
                      // The window number is read at each call, so a graph renumbered after
                      // another one closed reports its present number.
                      if (m_parts.formulaComputed)
                          m_parts.formulaComputed(m_state.m_windowNumber, formula, newState);
                  },
                  [this] {
                      if (m_parts.formulaRecordsChanged)
                          m_parts.formulaRecordsChanged(*this);
                  },
                  [this] {
                      if (m_parts.openFormula)
                          m_parts.openFormula(*this);
                  },
                  m_parts.graphArraysChanged})
    , m_annotations(
          {*this,
           m_state,
           m_modelData,
           m_parts.settings,
           m_tableLink,
           m_tools,
           [this]() -> const frame::FormatTables& { return m_parts.frame.formatTables(); },
           [this] { return m_plot.FrameIsNormal(); },
           [this] { return m_parts.pointDialog ? m_parts.pointDialog() : nullptr; },
           [this]() -> PointDialogGraph& { return m_pointLink.subject(); },
           [this] { m_pointLink.ShowCurrentPoint(); },
           [this] { m_pointLink.HidePointDialog(); },
           [this] { return m_input.ConsumeBreakMark(); },
           [this](int key, bool down) { m_input.LegendKey(key, down); },
           [this] { return ViewCommandRoute(); },
           [this] { return m_axes.numberFormat(); },
           [this](double t) { m_axes.MoveTimeMarkerTime(t); },
           [this] { return m_parts.frame.graphs().timeMarkerFormat(); },
           [this](const frame::TimeMarkerFormat& format) { m_parts.frame.graphs().SetTimeMarkerFormat(format); },
           [this]() -> const StrokeList& { return m_plot.DeviceStrokes(); },
           [this] { return curveClipboard().CurveNamesInUse(); },
           [this] { return m_curveSet.axisTitle(); },
           [this] { m_formulas.RecompileFormulas(); },
           [this] {
               // The list is collected anew on each call, because graphs open and close while this
               // one lives. Its raw pointers are for immediate use, not for keeping.
               std::vector<GraphAnnotations*> others;
               for (CGraphView* graph : OtherGraphs())
                   others.push_back(&graph->m_annotations);
               return others;
           },
           [this](int32_t windowNumber) -> GraphAnnotations* {
               // The cast gives null both when the registry returns no view and when the view is
               // of another kind, so the caller must expect null.
               auto* graph = dynamic_cast<CGraphView*>(m_parts.frame.GraphView(windowNumber));
               return graph ? &graph->m_annotations : nullptr;
           }})
    , m_plot({*this, m_state, m_formulas, m_tableLink, m_pointLink, m_annotations.legend(), m_annotations.labels(),
              m_annotations.lines(), m_parts.windows, [this]() -> StrokeList& { return GetGraphDoc().m_strokes; },
              [this]() -> const frame::FormatTables& { return m_parts.frame.formatTables(); },
              [this] { return m_parts.frame.graphs().sliderState().logTimeScale != 0; },
              [this] { return m_parts.project.projectClosing(); }, m_parts.refreshProgramWindows,
              [this] { FollowFormulaEditor(); }})
    , m_graphTitle(
          {*this, m_state, m_tableLink, m_parts.frame, [this] { return GetDocument(); }, [this] { return Frame(); }})
    , m_refresh({*this, m_state, m_modelData, m_parts.windows, m_parts.frame.graphs(), m_axes, m_tableLink, m_pointLink,
                 m_annotations.cross(), [this] { UpdateFrameTitle(); }})
    , m_pointLink({m_state, m_modelData, m_annotations.cross(), m_annotations.legend(), m_tools, m_annotations.lines(),
                   [this] { return m_parts.pointDialog ? m_parts.pointDialog() : nullptr; },
                   [this] { m_plot.BuildStrokes(); }, [this]() -> const StrokeList& { return m_plot.DeviceStrokes(); },
                   [this](bool cut) {
                       // curveClipboard() dereferences a pointer that is filled near the end of
                       // the constructor body, so this callback must not run before then.
                       if (cut)
                           curveClipboard().OnCutCurve();
                       else
                           curveClipboard().OnCopyCurve();
                   },
                   [this] {
                       std::vector<GraphPointLink*> others;
                       for (CGraphView* graph : OtherGraphs())
                           others.push_back(&graph->m_pointLink);
                       return others;
                   }})
    , m_tools(MakeToolParts())
    , m_axes({*this, m_state, m_modelData, m_parts.frame, m_parts.settings, m_tableLink, [this] { return Pipeline(); },
              [this](bool measuring) { m_plot.BuildStrokes(measuring); }, [this] { update(); },
              [this] { m_plot.RecalcPlotRect(); }, [this] { m_refresh.ShowNewTimeState(); },
              [this] { m_pointLink.ForgetShownPoint(); }, [this](int32_t j) { m_formulas.EvaluateFormulaCurve(j); },
              [this] { UpdateFrameTitle(); },
              [this] {
                  std::vector<GraphAxes*> axes;
                  for (CGraphView* graph : OtherGraphs())
                      axes.push_back(&graph->m_axes);
                  return axes;
              },
              [this] {
                  // Each target is a new object wrapped around another graph's options window; the
                  // caller owns the targets through the returned pointers. This graph is left out.
                  std::vector<std::unique_ptr<frame::OptionsGraph>> targets;
                  for (CGraphView* graph : OtherGraphs())
                      targets.push_back(std::make_unique<CGraphOptionsTarget>(graph->MakeOptionsTargetWindow()));
                  return targets;
              },
              [this] { m_pointLink.EndEditing(); }})
    , m_formats({*this, m_state, m_modelData,
                 [this]() -> const frame::FormatTables& { return m_parts.frame.formatTables(); }, m_tableLink,
                 m_pointLink.currentCurve(), m_annotations.lines(),
                 [this] { return m_annotations.legend().window() != nullptr; },
                 [this] { return m_curveSet.axisTitle(); }, [this] { m_pointLink.ShowPointAgain(); },
                 [this] { m_formulas.RecompileFormulas(); }, [this](int32_t j) { m_formulas.EvaluateFormulaCurve(j); },
                 [this] { m_formulas.FormulaRecordsChanged(); }, [this] { m_refresh.UpdateAfterDataChange(true); },
                 [this] { m_axes.RescaleY(); }, [this] { m_plot.RecalcPlotRect(); },
                 [this] {
                     // This list includes the graph itself once it is registered, unlike the lists
                     // above that come from OtherGraphs.
                     std::vector<GraphCurveFormats*> formats;
                     for (CGraphView* graph : GraphViewsOf(m_parts.frame.graphs()))
                         formats.push_back(&graph->m_formats);
                     return formats;
                 }})
    , m_input({*this, m_state, m_parts.frame, m_parts.windows, m_tools, m_annotations.selection(),
               m_annotations.legend(), m_axes, m_annotations.pastes(),
               [this] { return m_parts.pointDialog ? m_parts.pointDialog() : nullptr; },
               [this] { m_pointLink.HidePointDialog(); }, [this] { curveClipboard().PasteFromClipboard(false, false); },
               [this](PixelPoint at) { return m_plot.HitTest(at.x, at.y); },
               [this] { return Pipeline().HasVisibleCurves(); }, [this] { return ViewCommandRoute(); }})
    , m_curveSet({*this,
                  m_state,
                  m_modelData,
                  m_parts.host,
                  m_parts.settings,
                  m_parts.windows,
                  m_parts.frame.graphs(),
                  m_tableLink,
                  m_pointLink.currentCurve(),
                  m_repairs,
                  m_formulas,
                  m_axes,
                  m_formats,
                  m_parts.fitting,
                  m_parts.resetFitting,
                  m_parts.additionalTimes,
                  [this](int32_t formula) {
                      if (m_parts.formulaDeleting)
                          m_parts.formulaDeleting(*this, formula);
                  },
                  [this] { m_pointLink.HidePointDialog(); },
                  [this](bool curveSetChanged) { m_refresh.UpdateAfterDataChange(curveSetChanged); },
                  [this] { m_refresh.UpdateAfterHiddenCurvesAdded(); },
                  [this] { m_plot.RecalcPlotRect(); },
                  m_parts.keptModelShape})
    , m_liveData({*this, m_state, m_modelData, m_parts.frame.graphs(), m_tableLink, m_formulas, m_axes, m_parts.fitting,
                  [this] { m_pointLink.ForgetShownPoint(); }, [this] { UpdateFrameTitle(); }})
{
    RegisterGraphStrings();
    // Qt no longer erases the background before a paint event, so the drawing must cover every
    // pixel of the clip itself or old contents show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // primaryScreen() is null when no screen is connected; m_pixelClamp then keeps the value it
    // had.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_state.m_pixelClamp = PixelClampForScreen(screen->size().width(), screen->size().height());

    // The flag outlives the constructor: OnInitialUpdate reads it to decide between applying the
    // saved placement and title, and working out the first visible ranges and adding an axis
    // title.
    if (source.record) {
        m_state.m_builtFromRecord = 1;
        BuildRestoredGraph(std::move(*source.record));
    } else {
        BuildNewGraph(source.timeGraph);
    }
    // Formulas are compiled for both kinds of graph after the build, when the curves are in the
    // state and the window number that the formula callbacks report has been assigned.
    m_formulas.CompileBuiltGraph();
    // These fields are set after the build so that they hold for a restored graph too, whatever
    // the build left in them: no curve is selected, and the strokes and layout are marked for
    // renewal.
    m_state.m_selectedStroke = GraphViewState::kNothingSelected;
    m_state.m_creatingLegend = 0;
    m_state.m_rebuildStrokes = 1;
    m_state.m_layoutChanged = 1;
    // A graph window made ends the closing of the project before it.
    m_parts.project.setProjectClosing(false);
    OnCommand(cmd::DuplicateGraph, [this] { OnDuplicateGraph(); });
    OnCommand(cmd::AxisAndSliderLimits, [this] { m_axes.OnAxisAndSliderLimits(); });
    OnCommand(cmd::RenameGraph, [this] { m_graphTitle.OnChangeGraphTitle(); });
    m_formats.RegisterCommands(*this);
    OnCommand(graphCmd::CurrentTimeValue, [this] { m_axes.OnCurrentTimeValue(); });
    OnCommand(graphCmd::MarginsAndAxisOptions, [this] { m_axes.OnAxisSheet(graph::AxisSheetPage::Margins); });
    OnCommand(graphCmd::XAxisOptions, [this] { m_axes.OnAxisSheet(graph::AxisSheetPage::XAxis); });
    OnCommand(graphCmd::YAxisOptions, [this] { m_axes.OnAxisSheet(graph::AxisSheetPage::YAxis); });
    OnCommand(graphCmd::RescaleX, [this] { m_axes.RescaleX(); });
    OnCommand(graphCmd::RescaleY, [this] { m_axes.RescaleY(); });
    OnCommand(graphCmd::RescaleBoth, [this] { m_axes.RescaleBoth(); });
    OnCommand(graphCmd::OpenTableWindow, [this] { OnOpenTableWindow(); });
    // The test is made once, at registration, which is why the handler below can call openFormula
    // without testing it again. Without that part neither command gets a handler from here.
    if (m_parts.openFormula) {
        OnCommand(graphCmd::Formula, [this] { m_parts.openFormula(*this); });
        OnCommand(graphCmd::CreateFormula, [this] { m_formulas.OnCreateFormula(); });
    }
    // The show-mode buttons act on the graph's table while it has one.
    for (const bool allData : {true, false}) {
        // The loop registers two commands, and each handler needs its own copy of allData, since
        // the loop variable is gone when the command runs.
        OnCommand(
            allData ? cmd::ShowAllData : cmd::ShowPlottedData, [this, allData] { m_tableLink.ShowAllData(allData); },
            [this, allData](frame::CCmdUI& ui) {
                // Without a table both buttons are disabled and unchecked. With one, exactly one
                // is checked: if the table lists plotted data, ListsAllData() is false, which
                // differs from true for ShowAllData and equals false for ShowPlottedData.
                ui.Enable(m_tableLink.table() != nullptr);
                ui.SetCheck(m_tableLink.table() && m_tableLink.ListsAllData() == allData);
            });
    }
    m_annotations.RegisterCommands(*this);
    RegisterContextMenuStrings();
    // Made in the body, when the helpers are all constructed, and not in the initializer list,
    // where its place in the class would put it before the tools, the axes and the curve set.
    m_curveClipboard = std::make_unique<GraphCurveClipboard>(MakeCurveTransferWindow());
    m_annotations.labels().MakeTextBoxes();
}

// Takes the record over and spends it: what is needed from it later must be copied out before
// RestoreGraphState receives it.
void CGraphView::BuildRestoredGraph(GRAPHRECORD&& record)
{
    // Drawing starts out suspended for a restored graph. OnDuplicateGraph lifts this on its copy
    // once the points are in place; other code that opens a graph from a record has to see to it
    // as well.
    m_state.m_suspendDrawing = 1;
    // The placement is kept because the parent window is not dealt with until OnInitialUpdate.
    // SaveToGraphRecord also falls back on it.
    m_restoredPlacement = record.placement;
    m_curveSet.KeepModelCurves(record);
    // The record is moved from here, so the two lines above cannot come after this one.
    RestoreGraphState(std::move(record), m_curveSet.RestoreContext(), m_state, m_repairs);
    // The restored number is a request; the number the registry returns replaces it. The restore
    // must come first, since the kind and the two sync flags are read from the state it filled.
    m_state.m_windowNumber = m_parts.frame.RegisterGraphView(this, m_state.m_windowNumber, m_state.m_isTimeGraph != 0,
                                                             m_state.m_tSync != 0, m_state.m_xSync != 0);
    m_parts.frame.graphs().SetCurrentTime(m_state.m_currentTime);
    *m_parts.windows.breakShown() = 0;
}

void CGraphView::BuildNewGraph(bool timeGraph)
{
    frame::CMainFrame& frame = m_parts.frame;
    NewGraphSettings settings;
    settings.timeGraph = timeGraph;
    // A time graph counts the model functions with ftTotal, an X graph those with fxTotal, so the
    // kind has to be settled first.
    settings.familyCount = settings.timeGraph ? m_parts.host.store().ftTotal() : m_parts.host.store().fxTotal();
    settings.project = m_parts.settings.Settings(SettingCopy::Project);
    settings.sync = frame.graphs().syncDefaults();
    // The time bar keeps the limits a new graph starts from.
    settings.slider = frame.graphs().sliderState();
    // The registry's slider state is read, completed with the limits and written back before
    // InitNewGraph uses it, so the time bar and the new graph start from the same values.
    FillNewGraphLimits(m_parts.host, settings.sync.tSyncAll == 1, settings.slider);
    frame.graphs().SetSliderState(settings.slider);
    InitNewGraph(m_state, settings);
    // A new graph asks for the place after the existing ones: with three open, numbered 0 to 2, it
    // asks for 3. InitNewGraph must already have run, because the kind and sync flags passed here
    // come from the state.
    m_state.m_windowNumber = frame.RegisterGraphView(this, frame.graphs().graphCount(), m_state.m_isTimeGraph != 0,
                                                     m_state.m_tSync != 0, m_state.m_xSync != 0);
}

void CGraphView::OnOpenTableWindow()
{
    // Activate() reports whether there was a table to bring forward, and opening is tried after it
    // fails. When the application supplies no openTable, the command then has no effect.
    if (!m_tableLink.Activate() && m_parts.openTable)
        m_parts.openTable(*this);
}

// Takes the graph out in a fixed order: listeners are told while it is still whole and registered,
// then the dialog, table and fitting let go of it, then it leaves the registry and the remaining
// graphs are renumbered.
CGraphView::~CGraphView()
{
    if (m_parts.graphClosing)
        m_parts.graphClosing(*this);
    m_pointLink.HidePointDialog();
    if (auto* document = dynamic_cast<CGraphDoc*>(GetDocument()))
        document->m_closing = 1;
    m_tableLink.CloseWithGraph();
    frame::CMainFrame& frame = m_parts.frame;
    // Looked up before unregistering, while the registry still knows this view. A negative number
    // means it is not listed, and then there is no fitting to leave and no graph to renumber.
    const int32_t number = frame.graphs().GraphNumber(this);
    if (number >= 0)
        m_curveSet.LeaveFitting(number);
    frame.UnregisterGraphView(this, m_state.m_autoTimeWindow, m_state.m_shiftTimeWindow);
    if (number < 0)
        return;
    // The view that followed this one now stands at its old number. Closing graph 1 of 0 to 3
    // leaves three views, so the loop runs for 1 and 2 and gives those numbers to the former
    // graphs 2 and 3.
    for (int32_t n = number; n < static_cast<int32_t>(frame.graphs().views().size()); ++n) {
        if (auto* graph = dynamic_cast<CGraphView*>(frame.GraphView(n)))
            graph->m_graphTitle.Renumber(n);
    }
    // Published again after the renumbering, so that the frame holds the active graph's present
    // number and title.
    if (auto* active = dynamic_cast<CGraphView*>(frame.GraphView(frame.graphs().activeGraph())))
        active->UpdateFrameTitle();
    // The later graphs' formulas compute under their new numbers; a project
    // that closes all its graphs changes the arrays once, at the end.
    if (m_parts.graphsChanged && !m_parts.project.projectClosing())
        m_parts.graphsChanged();
}

CGraphDoc& CGraphView::GetGraphDoc() const
{
    // The unchecked cast rests on the constructor accepting nothing but a CGraphDoc. Call this
    // while the view still has its document, as the pointer is dereferenced without a test.
    return static_cast<CGraphDoc&>(*GetDocument());
}

GraphFrameWindow* CGraphView::Frame() const
{
    // Null while the view has no parent or sits in a window of another type, so callers test the
    // result.
    return dynamic_cast<GraphFrameWindow*>(parentWidget());
}

// Keeps the registry's order and skips views that are not graphs. The pointers are not guarded:
// use the list before anything can close a window.
std::vector<CGraphView*> CGraphView::OtherGraphs() const
{
    std::vector<CGraphView*> graphs;
    for (frame::CView* view : m_parts.frame.graphs().views()) {
        if (auto* graph = dynamic_cast<CGraphView*>(view); graph && graph != this)
            graphs.push_back(graph);
    }
    return graphs;
}

void CGraphView::FollowFormulaEditor()
{
    // The editor's formula number is checked against the present count, because it indexes this
    // graph's curves: with two formulas, 0 and 1 pass and 2 is ignored. No editor in use leaves
    // the selection as it was.
    const std::optional<int32_t> edited = m_parts.editedFormula ? m_parts.editedFormula(*this) : std::nullopt;
    if (!edited || *edited < 0 || *edited >= m_state.m_curves.formulaCount())
        return;
    // The selection is kept as a stroke number, so the formula's index is converted first. The
    // legend then receives the same number.
    m_state.m_selectedStroke = m_state.m_curves.StrokeOf({CurveKind::Formula, *edited});
    // A formula that the legend does not list (hidden, unnamed there, or
    // failed) selects no row.
    m_annotations.legend().SelectCurve(m_state.m_selectedStroke);
}

// Finishes the graph once the view has its window. The parent is looked at as three types, and
// each step that needs one of them is skipped when the cast fails.
void CGraphView::OnInitialUpdate()
{
    GraphFrameWindow* frame = Frame();
    if (frame)
        frame->SetWindowNumber(m_state.m_windowNumber);
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (window)
        window->setWindowIcon(
            frame::CommandIcon(m_state.m_isTimeGraph != 0 ? cmd::NewTimeGraph : cmd::NewCoordinateGraph));
    // Applied before the plot frame is calculated below, so that width() and height() already
    // follow the saved window size.
    if (auto* child = dynamic_cast<frame::CMDIChildWnd*>(window); child && m_state.m_builtFromRecord != 0)
        child->placement().Apply(m_restoredPlacement);
    m_state.RecalcPlotFrame(width(), height());
    m_state.m_plotRect = RoundPlotFrame(m_state.m_plotFrame);
    // A restored graph without a name is passed over here; it gets one further down in the same
    // way as a new graph.
    if (m_state.m_builtFromRecord != 0 && !m_state.m_title.empty()) {
        m_graphTitle.UpdateDocumentTitle();
        if (frame)
            frame->SetOwnTitle(m_state.m_title);
    }
    if (m_state.m_builtFromRecord == 0) {
        // The stored times and nodes that the new graph's window holds.
        {
            // The ranges are worked out from model data, so the data lock is held for both
            // updates. The inner block releases it before the axis title is added.
            std::lock_guard<platform::RecursiveLock> guard(m_modelData.dataLock());
            UpdateVisibleTimeRange(m_state, m_modelData, m_parts.frame.graphs().sliderState().logTimeScale != 0);
            // Every new graph gets a visible time range, and an X graph gets its X range after it.
            if (m_state.m_isTimeGraph == 0)
                UpdateVisibleXRange(m_state, m_modelData);
        }
        m_annotations.labels().AddAxisTitle();
    }
    // The frame names a graph that has no name yet.
    if (frame)
        frame->RebuildCaption();
    // Comes after the caption was rebuilt, since a graph that is still unnamed takes its
    // document's title here.
    UpdateFrameTitle();
    setFocus();
}

// Can be called repeatedly: it fills in a missing name, then makes this graph the registry's
// active one and brings the frame's title and time slider up to date, in that order, so that both
// follow the new active graph.
void CGraphView::UpdateFrameTitle()
{
    if (m_state.m_title.empty() && GetDocument())
        m_state.SetTitle(GetDocument()->GetTitle());
    // With no stored times, no formulas and no free curves there is nothing to measure, so extents
    // left from earlier data are reset. Any one of the three is enough to keep them.
    if (m_parts.host.model().services.nTimes <= 0 && m_state.m_curves.formulaCount() == 0 &&
        m_state.m_curves.freeCurveCount() == 0)
        m_state.ResetDataExtents();
    frame::CMainFrame& frame = m_parts.frame;
    frame.graphs().Activate(m_state.m_windowNumber, m_state.m_title);
    m_axes.PublishTimeState();
    frame.UpdateTitle();
    frame.SyncTimeSlider();
}

void CGraphView::OnActivateView(bool active)
{
    // The frame activates the window again each time the focus comes back
    // to it (from the point dialog, say): only a graph that was not the
    // active window before puts the point dialog away.
    const bool newlyActive = active && !m_activeInFrame;
    // Stored after newlyActive was worked out from the old value. Two activations in a row give
    // true and then false; a deactivation in between makes the next one count as new again.
    m_activeInFrame = active;
    if (!active) {
        // A graph left for another window keeps no editing or selection
        // that the keys and commands of the active window would not reach.
        m_tools.EndShapeEditing();
        m_annotations.ClearSelections();
        return;
    }
    if (newlyActive)
        m_pointLink.PutPointDialogAway();
    UpdateFrameTitle();
    const QWidget* window = parentWidget();
    // A minimized window does not count as drawn. A view without a parent window does.
    if (!window || !window->isMinimized())
        m_state.m_drawnOnce = 1;
    if (window && window->isMaximized()) {
        // A maximized window covers its siblings, so they are marked as not drawn and their layout
        // as changed.
        for (CGraphView* graph : OtherGraphs()) {
            graph->m_state.m_drawnOnce = 0;
            graph->m_state.m_layoutChanged = 1;
        }
    }
    setFocus();
}

void CGraphView::SaveToGraphRecord(GRAPHRECORD& record) const
{
    // The general fill comes first; the later steps add to the record or correct it, so they
    // cannot be moved ahead of it.
    FillGraphRecord(m_state, m_curveSet.savedFamilyCount(), record);
    m_curveSet.PutKeptModelCurves(record);
    // There are three outcomes. A legend that writes itself also has the annotation order written;
    // a graph with no legend has legend entries removed from that order; and if the state has a
    // legend that could not be written, the entries stay as filled above.
    if (m_annotations.legend().Write(record))
        m_annotations.selection().WriteAnnotationOrder(record);
    else if (m_state.m_hasLegend == 0)
        std::erase_if(record.annotations,
                      [](const GraphAnnotationRef& a) { return a.kind == GraphAnnotationRef::Legend; });
    // Outside an MDI child window there is no placement to capture, so the one from the record is
    // reused. Its length is set explicitly, because a graph that was not built from a record never
    // received a placement.
    if (const auto* window = dynamic_cast<const frame::CMDIChildWnd*>(parentWidget())) {
        record.placement = window->placement().Capture();
    } else {
        record.placement = m_restoredPlacement;
        record.placement.length = static_cast<int32_t>(WINDOWPLACEMENT::kImageSize);
    }
}

void CGraphView::OnDuplicateGraph()
{
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Done before the record is filled, so that the placement captured for the copy is that of a
    // normal window, neither minimized nor maximized.
    if (window && !m_plot.FrameIsNormal())
        window->showNormal();
    GRAPHRECORD record;
    SaveToGraphRecord(record);
    record.tableState.orderCounter = -1; // the copy has no data table yet

    WINDOWPLACEMENT& placement = record.placement;
    // A default QSize is invalid and measures -1 by -1, which is what NextCascadePlace receives
    // when there is no MDI area.
    const QSize area = window && window->mdiArea() ? window->mdiArea()->viewport()->size() : QSize();
    const frame::CascadePlace place = frame::NextCascadePlace({placement.normalLeft, placement.normalTop,
                                                               placement.normalRight - placement.normalLeft,
                                                               placement.normalBottom - placement.normalTop},
                                                              area.width(), area.height(), kCascadeStep);
    // The place comes back as a corner and a size and is turned into edges again. A window from
    // 100 to 500 is 400 wide; moved one step of 24 to the right, it runs from 124 to 524.
    placement.normalLeft = place.left;
    placement.normalTop = place.top;
    placement.normalRight = place.left + place.width;
    placement.normalBottom = place.top + place.height;

    // This graph's own title heads the list, so the copy's name is chosen against it as well as
    // against the other graphs' titles.
    std::vector<std::string> names{m_state.m_title};
    for (const CGraphView* graph : OtherGraphs())
        names.push_back(graph->m_state.m_title);
    // Cut to one byte less than the title buffer, which leaves room for the terminating zero.
    record.name = DuplicateGraphName(m_state.m_title, names).substr(0, GraphViewState::kTitleBytes - 1);
    // The copy asks for the place after the last graph, as a new graph does, and not for its
    // source's number.
    record.windowNumber = m_parts.frame.graphs().graphCount();

    // The result is null when the application cannot open windows or the opened view is not a
    // graph; the command then ends with no copy to fill.
    auto* copy = dynamic_cast<CGraphView*>(m_parts.openGraphWindow ? m_parts.openGraphWindow(record) : nullptr);
    if (!copy)
        return;
    // The curves' points come along as they are: the copy shows what this
    // graph shows, and the formula arrays show the copy's values.
    copy->m_state.m_curves.CopyPointsFrom(m_state.m_curves);
    // Drawing was suspended when the copy was built from the record. It is allowed again after the
    // points have arrived, so the first paint already shows them.
    copy->m_state.m_suspendDrawing = 0;
    copy->update();
    if (m_parts.graphsChanged)
        m_parts.graphsChanged();
}

void CGraphView::resizeEvent(QResizeEvent* event)
{
    frame::CView::resizeEvent(event);
    // Qt sends this event after the widget has taken its new size, so width() and height() are the
    // new values here.
    m_state.UpdatePlotLayout(width(), height(), m_plot.FrameIsNormal());
    // The point it showed is drawn elsewhere now.
    m_pointLink.HidePointDialog();
}

void CGraphView::OnInitGraphOptionsMenu(QMenu& popup)
{
    // The popup's commands act on the graph as a whole: the cursor display,
    // the shape editing and the selected objects end, and a paste goes to
    // the usual place, not where a context menu last opened.
    m_tools.EndShapeEditing();
    m_pointLink.HidePointDialog();
    m_annotations.selection().group().Clear();
    m_annotations.pastes().MenuDone();
    update();
    // isHidden() tells whether the legend window itself was hidden. Unlike isVisible(), it does
    // not report a legend as gone merely because the graph window around it is not showing.
    const bool legendShown = m_annotations.legend().window() && !m_annotations.legend().window()->isHidden();
    // The menu is rebuilt each time it opens. clear() deletes the actions the menu owns, such as
    // its separators; the command actions come from the main frame and are added again.
    popup.clear();
    for (const frame::MenuEntry& entry :
         frame::GraphOptionsPopup(frame::ChildKind::Graph, m_state.m_isTimeGraph != 0, legendShown)) {
        if (entry.id == 0)
            popup.addSeparator();
        else
            popup.addAction(m_parts.frame.action(entry.id));
    }
}

void CGraphView::paintEvent(QPaintEvent* event)
{
    // The graph is painted first and the selection over it. The selection follows the objects'
    // placement in between, so that its marks are drawn where the objects are now.
    QPainter painter(this);
    OnDraw(painter, event->rect());
    m_annotations.selection().FollowPlacement();
    m_annotations.selection().Draw(painter);
}

void CGraphView::OnDraw(QPainter& painter, const QRect& clip)
{
    m_plot.Draw(painter, clip);
}

// Views of other kinds are left out, so a position in this list need not equal a window number.
std::vector<CGraphView*> GraphViewsOf(const frame::GraphRegistry& graphs)
{
    std::vector<CGraphView*> views;
    for (frame::CView* view : graphs.views())
        if (auto* graph = dynamic_cast<CGraphView*>(view))
            views.push_back(graph);
    return views;
}

std::vector<QPointer<CGraphView>> HeldGraphViewsOf(const frame::GraphRegistry& graphs)
{
    const std::vector<CGraphView*> views = GraphViewsOf(graphs);
    // The range constructor wraps each raw pointer in a QPointer, which Qt sets to null when the
    // view is destroyed. The list keeps its length, so each entry must be tested before use, and
    // graphs opened later do not appear in it.
    return {views.begin(), views.end()};
}
