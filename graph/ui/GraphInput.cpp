#include "graph/ui/GraphInput.h"

#include "core/WindowState.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphCommands.h"
#include "graph/GraphContextMenu.h"
#include "graph/GraphViewState.h"
#include "graph/LegendModel.h"
#include "graph/PointDialogPort.h"
#include "graph/ui/ContextMenuBuilder.h"
#include "graph/ui/GraphAnnotationPastes.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphSelection.h"
#include "graph/ui/GraphTools.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace {

KeyChord::Key ChordKey(int key)
{
    switch (key) {
    case Qt::Key_Control: return KeyChord::Key::Ctrl;
    case Qt::Key_Shift: return KeyChord::Key::Shift;
    case Qt::Key_C: return KeyChord::Key::C;
    case Qt::Key_V: return KeyChord::Key::V;
    case Qt::Key_X: return KeyChord::Key::X;
    case Qt::Key_Delete: return KeyChord::Key::Delete;
    default: return KeyChord::Key::Other;
    }
}

// The last live checks found data in the X window: the Y axis has something to fit.
bool HasDataToScale(const GraphViewState& state)
{
    return state.m_liveWindowHit != 0 || state.m_liveFormulaWords[0] != 0 || state.m_liveFormulaWords[1] != 0;
}

} // namespace

GraphInput::GraphInput(Window window)
    : m_window(std::move(window))
{
}

bool GraphInput::ConsumeBreakMark()
{
    // A value typed into the point dialog is taken before the press acts, in
    // whichever order the platform reports the press and the dialog's loss
    // of the focus: a refused value spends the press.
    if (PointDialogPort* dialog = m_window.pointDialog())
        dialog->TakeTypedValue();
    int32_t* mark = m_window.windows.breakShown();
    if (!mark || *mark == 0)
        return false;
    *mark = 0;
    return true;
}

void GraphInput::LegendKey(int key, bool down)
{
    if (down)
        ChildKeyDown(key);
    else
        m_keys.KeyUp(ChordKey(key));
}

void GraphInput::ChildKeyDown(int key)
{
    const KeyChord::Key chordKey = ChordKey(key);
    if (chordKey != KeyChord::Key::Ctrl && chordKey != KeyChord::Key::C && chordKey != KeyChord::Key::V &&
        chordKey != KeyChord::Key::X)
        return;
    const KeyChord::Action action = m_keys.KeyDown(chordKey);
    RunKeyAction(action);
    m_keys.Done(action);
}

void GraphInput::RunKeyAction(KeyChord::Action action)
{
    // Ctrl+C copies the selected labels and lines, or the graph's image when
    // none is selected; Ctrl+X and Delete act on the selected objects only.
    switch (action) {
    case KeyChord::Action::Copy: m_window.selection.CopyImage(); break;
    case KeyChord::Action::Cut: m_window.selection.Cut(); break;
    case KeyChord::Action::Delete: m_window.selection.Delete(); break;
    case KeyChord::Action::Paste: m_window.paste(); break;
    case KeyChord::Action::None: break;
    }
}

bool GraphInput::PassToActiveGraph(const QKeyEvent& event)
{
    const int32_t active = m_window.frame.graphs().activeGraph();
    if (active < 0 || active == m_window.state.m_windowNumber)
        return false;
    frame::CView* view = m_window.frame.GraphView(active);
    if (!view)
        return false;
    QCoreApplication::postEvent(
        view, new QKeyEvent(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat()));
    return true;
}

bool GraphInput::KeyPressed(const QKeyEvent& event)
{
    // The keys act on the active graph, wherever they were typed.
    if (PassToActiveGraph(event))
        return false;
    if (event.key() == Qt::Key_Escape)
        m_window.tools.PutToolAway();
    const KeyChord::Action action = m_keys.KeyDown(ChordKey(event.key()));
    RunKeyAction(action);
    m_keys.Done(action);
    return true;
}

bool GraphInput::KeyReleased(const QKeyEvent& event)
{
    if (PassToActiveGraph(event))
        return false;
    if (!event.isAutoRepeat())
        m_keys.KeyUp(ChordKey(event.key()));
    return true;
}

void GraphInput::DoubleClicked(PixelPoint at)
{
    GraphTools& tools = m_window.tools;
    // The second press on a vertex handle drags its vertex as the first did.
    if (tools.DoubleClickOnHandle(at))
        return;
    tools.EndShapeEditing();
    m_window.selection.Clear();
    GraphViewState& state = m_window.state;
    const int32_t stroke = m_window.hitTest(at).selection;
    switch (stroke) {
    case kHitBothAxes:
        if (m_window.hasVisibleCurves())
            m_window.axes.RescaleBoth();
        break;
    case kHitYAxis:
        // Only when the last live checks found data in the X window.
        if (HasDataToScale(state))
            m_window.axes.RescaleY();
        break;
    case kHitXAxis:
        if (m_window.hasVisibleCurves())
            m_window.axes.RescaleX();
        break;
    default:
        if (stroke >= 0) {
            state.m_selectedStroke = stroke;
            m_window.commandRoute().Execute(m_window.legend.IsFormulaStroke(stroke) ? graphCmd::Formula
                                                                                    : graphCmd::FormatSelectedObject);
            state.m_selectedStroke = GraphViewState::kNothingSelected;
        }
        break;
    }
}

void GraphInput::ShowContextMenu(PixelPoint at, QPoint global)
{
    GraphViewState& graph = m_window.state;
    GraphLegend& legend = m_window.legend;
    AnnotationGroup& group = m_window.selection.group();
    // Menus open with the point dialog put away.
    m_window.hidePointDialog();
    legend.ClearSelection();
    if (group.exists() && !group.Contains(at))
        group.Clear();
    ContextMenuHit hit;
    hit.stroke = m_window.hitTest(at).selection;
    hit.selectedLabels = static_cast<int>(group.labels().size());
    hit.selectedLines = static_cast<int>(group.lines().size());
    hit.insideGroup = group.exists();
    hit.firstSelectedLine = group.lines().empty() ? -1 : group.lines().front();
    hit.curveCount = graph.m_curves.modelFunctionCount() + graph.m_curves.modelCurveCount() +
        graph.m_curves.formulaCount() + graph.m_curves.freeCurveCount();
    hit.strokeCount = std::max(graph.m_curveCount, hit.curveCount);
    hit.freeLineCount = graph.m_freeLineCount;
    const ContextMenuChoice choice = ChooseContextMenuCase(hit);
    if (choice.menu == ContextMenuCase::None)
        return;
    graph.m_selectedStroke = choice.stroke;

    ContextMenuState state;
    state.timeGraph = graph.m_isTimeGraph != 0;
    state.formulaCurve = legend.IsFormulaStroke(choice.stroke);
    state.timeMarkerLine = choice.stroke - hit.curveCount == graph.m_timeMarkerLine;
    state.formulaCount = graph.m_curves.formulaCount();
    state.hasVisibleCurves = m_window.hasVisibleCurves();
    state.hasDataToScale = HasDataToScale(graph);
    state.canAddLegend = !legend.window() && HasLegendEntries(graph);
    state.hasTimeMarker = graph.m_timeMarkerLine >= 0;
    state.insidePlotX = at.x >= graph.m_plotRect.left && at.x <= graph.m_plotRect.right;
    state.insidePlotY = at.y >= graph.m_plotRect.top && at.y <= graph.m_plotRect.bottom;

    QMenu menu;
    if (choice.menu == ContextMenuCase::EmptySpace)
        state.pasteEntries = m_window.frame.AppendPasteMenuItems(&menu);
    const frame::CCommandRoute route = m_window.commandRoute();
    AppendContextMenuEntries(menu, ContextMenuEntries(choice.menu, state), route);
    // The paste entries run their commands from the menu itself: the points
    // are set before it opens, and the paste point serves only this menu.
    m_window.pastes.MenuOpensAt(at, state.pasteEntries);
    const std::optional<int> command = RunContextMenu(m_window.view, menu, global);
    if (!command)
        return;
    if (*command != 0)
        route.Execute(*command);
    m_window.pastes.MenuDone();
}
