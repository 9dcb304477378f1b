// Mouse and keys of CGraphView: picking the current curve and point, the
// middle-button zoom band, rescaling an axis by a double click on its edge,
// the clipboard chords, and the context menus.
#include "core/WindowState.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphCommands.h"
#include "graph/GraphContextMenu.h"
#include "graph/ui/ContextMenuBuilder.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

PixelPoint PointOf(const QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    return {at.x(), at.y()};
}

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

} // namespace

frame::CCommandRoute CGraphView::ViewCommandRoute()
{
    frame::CCommandRoute route;
    route.Add(this);
    route.Add(GetDocument());
    route.Add(dynamic_cast<frame::CCmdTarget*>(parentWidget()));
    route.Add(&m_parts.frame);
    // The program's commands too ("Create a formula..." of the empty-space menu).
    route.Add(m_parts.frame.application());
    return route;
}

bool CGraphView::ConsumeBreakMark()
{
    // A value typed into the point dialog is taken before the press acts, in
    // whichever order the platform reports the press and the dialog's loss
    // of the focus: a refused value spends the press.
    if (PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr)
        dialog->TakeTypedValue();
    int32_t* mark = m_parts.windows.breakShown();
    if (!mark || *mark == 0)
        return false;
    *mark = 0;
    return true;
}

void CGraphView::ShowCurrentPoint()
{
    PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr;
    if (!dialog || !m_state.m_curves.CurveOfStroke(m_state.m_selectedStroke))
        return;
    if (m_currentCurve.BeginCurrentCurve(m_state, m_pointSubject->strokes(), 0, m_state.m_plotRect) >= 0)
        dialog->ShowCurrentCurve(*m_pointSubject);
}

void CGraphView::EndEditing()
{
    EndShapeEditing();
    HidePointDialog();
}

void CGraphView::HidePointDialog()
{
    if (PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr)
        dialog->HideFor(*m_pointSubject);
}

void CGraphView::ShowPointAgain()
{
    if (PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr)
        dialog->ShowAgain(*m_pointSubject);
}

void CGraphView::ForgetShownPoint()
{
    if (PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr)
        dialog->GraphChanged(*m_pointSubject);
}

void CGraphView::LegendKey(int key, bool down)
{
    if (down)
        OnKeyDownFromChild(key);
    else
        m_keys.KeyUp(ChordKey(key));
}

void CGraphView::OnKeyDownFromChild(int key)
{
    const KeyChord::Key chordKey = ChordKey(key);
    if (chordKey != KeyChord::Key::Ctrl && chordKey != KeyChord::Key::C && chordKey != KeyChord::Key::V &&
        chordKey != KeyChord::Key::X)
        return;
    const KeyChord::Action action = m_keys.KeyDown(chordKey);
    RunKeyAction(action);
    m_keys.Done(action);
}

void CGraphView::RunKeyAction(KeyChord::Action action)
{
    // Ctrl+C copies the selected labels and lines, or the graph's image when
    // none is selected; Ctrl+X and Delete act on the selected objects only.
    switch (action) {
    case KeyChord::Action::Copy: OnCopyImage(); break;
    case KeyChord::Action::Cut: CutSelectedObjects(); break;
    case KeyChord::Action::Delete: DeleteSelectedObjects(); break;
    case KeyChord::Action::Paste: curveClipboard().PasteFromClipboard(false, false); break;
    case KeyChord::Action::None: break;
    }
}

bool CGraphView::PassKeyToActiveGraph(QKeyEvent* event)
{
    const int32_t active = m_parts.frame.graphs().activeGraph();
    if (active < 0 || active == m_state.m_windowNumber)
        return false;
    frame::CView* view = m_parts.frame.GraphView(active);
    if (!view)
        return false;
    QCoreApplication::postEvent(
        view, new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat()));
    return true;
}

bool CGraphView::event(QEvent* event)
{
    // The mouse held for a line being drawn would take the clicks meant for
    // a modal window opened meanwhile (the question when the program closes).
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        m_tools.ModalWindowOver(event->type() == QEvent::WindowBlocked);
    return frame::CView::event(event);
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    // The keys act on the active graph, wherever they were typed.
    if (PassKeyToActiveGraph(event))
        return;
    if (event->key() == Qt::Key_Escape)
        m_tools.PutToolAway();
    const KeyChord::Action action = m_keys.KeyDown(ChordKey(event->key()));
    RunKeyAction(action);
    m_keys.Done(action);
    frame::CView::keyPressEvent(event);
}

void CGraphView::keyReleaseEvent(QKeyEvent* event)
{
    if (PassKeyToActiveGraph(event))
        return;
    if (!event->isAutoRepeat())
        m_keys.KeyUp(ChordKey(event->key()));
    frame::CView::keyReleaseEvent(event);
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: m_tools.OnLButtonDown(PointOf(event), (event->modifiers() & Qt::ShiftModifier) != 0); break;
    case Qt::MiddleButton: m_tools.OnMButtonDown(PointOf(event)); break;
    case Qt::RightButton: m_tools.OnRButtonDown(PointOf(event), event->globalPosition().toPoint()); break;
    default: frame::CView::mousePressEvent(event);
    }
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    m_tools.OnMouseMove(PointOf(event));
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        m_tools.OnMButtonUp(PointOf(event));
    else if (event->button() == Qt::LeftButton)
        m_tools.OnLButtonUp(PointOf(event));
}

GraphToolParts CGraphView::MakeToolParts()
{
    GraphToolParts parts{*this, m_state, nullptr, {}, m_objectGroup, m_lines.vertices()};
    parts.consumeBreakMark = [this] { return ConsumeBreakMark(); };
    parts.clearLegendSelection = [this] { m_legend.ClearSelection(); };
    parts.openContextMenu = [this](PixelPoint at, QPoint global) {
        OpenContextMenuAfterInput(*this, [this, at, global] { ShowContextMenu(at, global); });
    };
    parts.annotationGeometry = [this] { return AnnotationGeometry(); };
    parts.zoomToBand = [this](PixelPoint anchor, PixelPoint end) { m_axes.ZoomToBand(anchor, end); };
    parts.clickCurve = [this](PixelPoint at) { return m_currentCurve.Click(m_state, DeviceStrokes(), HitAreas(), at); };
    parts.showCurrentPoint = [this] { ShowCurrentPoint(); };
    parts.showLineVertex = [this](int32_t line) { m_lines.ShowLineVertex(line); };
    parts.showDrawnVertex = [this] { m_lines.ShowDrawnVertex(); };
    parts.hidePointDialog = [this] { HidePointDialog(); };
    parts.labelWindow = [this](int32_t index) -> QWidget* { return m_labels.textBox(index); };
    parts.labelMoved = [this](int32_t index, PixelPoint at) { m_labels.LabelMoved(index, at); };
    parts.newTextLabelAt = [this](PixelPoint at) { m_labels.NewTextLabelAt(at); };
    parts.placeStraightLine = [this](int32_t kind, PixelPoint at) { m_lines.PlaceStraightLine(kind, at); };
    parts.lineAt = [this](PixelPoint at) {
        return lines::HitTestLines(m_state, at, m_parts.frame.formatTables().lineWidths);
    };
    parts.linePenWidth = [this](int32_t widthIndex) { return m_lines.PenWidth(widthIndex); };
    parts.lineGeometry = [this] { return m_lines.Geometry(); };
    parts.timeMarkerMoved = [this] { m_axes.MoveTimeMarkerTime(m_state.m_currentTime); };
    parts.toggleSelected = [this](GraphAnnotationRef object) { ToggleSelected(object); };
    return parts;
}

void CGraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const PixelPoint at = PointOf(event);
    // The second press on a vertex handle drags its vertex as the first did.
    if (m_tools.DoubleClickOnHandle(at))
        return;
    EndShapeEditing();
    ClearObjectSelection();
    const int32_t stroke = HitTest(at.x, at.y).selection;
    switch (stroke) {
    case kHitBothAxes:
        if (Pipeline().HasVisibleCurves())
            RescaleBoth();
        break;
    case kHitYAxis:
        // Only when the last live checks found data in the X window.
        if (m_state.m_liveWindowHit != 0 || m_state.m_liveFormulaWords[0] != 0 || m_state.m_liveFormulaWords[1] != 0)
            RescaleY();
        break;
    case kHitXAxis:
        if (Pipeline().HasVisibleCurves())
            RescaleX();
        break;
    default:
        if (stroke >= 0) {
            m_state.m_selectedStroke = stroke;
            ViewCommandRoute().Execute(m_legend.IsFormulaStroke(stroke) ? graphCmd::Formula
                                                                        : graphCmd::FormatSelectedObject);
            m_state.m_selectedStroke = GraphViewState::kNothingSelected;
        }
        break;
    }
}

void CGraphView::ShowContextMenu(PixelPoint at, QPoint global)
{
    // Menus open with the point dialog put away.
    HidePointDialog();
    m_legend.ClearSelection();
    if (m_objectGroup.exists() && !m_objectGroup.Contains(at))
        m_objectGroup.Clear();
    ContextMenuHit hit;
    hit.stroke = HitTest(at.x, at.y).selection;
    hit.selectedLabels = static_cast<int>(m_objectGroup.labels().size());
    hit.selectedLines = static_cast<int>(m_objectGroup.lines().size());
    hit.insideGroup = m_objectGroup.exists();
    hit.firstSelectedLine = m_objectGroup.lines().empty() ? -1 : m_objectGroup.lines().front();
    hit.curveCount = m_state.m_curves.modelFunctionCount() + m_state.m_curves.modelCurveCount() +
        m_state.m_curves.formulaCount() + m_state.m_curves.freeCurveCount();
    hit.strokeCount = std::max(m_state.m_curveCount, hit.curveCount);
    hit.freeLineCount = m_state.m_freeLineCount;
    const ContextMenuChoice choice = ChooseContextMenuCase(hit);
    if (choice.menu == ContextMenuCase::None)
        return;
    m_state.m_selectedStroke = choice.stroke;

    ContextMenuState state;
    state.timeGraph = m_state.m_isTimeGraph != 0;
    state.formulaCurve = m_legend.IsFormulaStroke(choice.stroke);
    state.timeMarkerLine = choice.stroke - hit.curveCount == m_state.m_timeMarkerLine;
    state.formulaCount = m_state.m_curves.formulaCount();
    state.hasVisibleCurves = Pipeline().HasVisibleCurves();
    state.hasDataToScale =
        m_state.m_liveWindowHit != 0 || m_state.m_liveFormulaWords[0] != 0 || m_state.m_liveFormulaWords[1] != 0;
    state.canAddLegend = !m_legend.window() && HasLegendEntries(m_state);
    state.hasTimeMarker = m_state.m_timeMarkerLine >= 0;
    state.insidePlotX = at.x >= m_state.m_plotRect.left && at.x <= m_state.m_plotRect.right;
    state.insidePlotY = at.y >= m_state.m_plotRect.top && at.y <= m_state.m_plotRect.bottom;

    QMenu menu;
    if (choice.menu == ContextMenuCase::EmptySpace)
        state.pasteEntries = m_parts.frame.AppendPasteMenuItems(&menu);
    const frame::CCommandRoute route = ViewCommandRoute();
    AppendContextMenuEntries(menu, ContextMenuEntries(choice.menu, state), route);
    // The paste entries run their commands from the menu itself: the points
    // are set before it opens, and the paste point serves only this menu.
    m_placePoint = at;
    if (state.pasteEntries)
        m_pastePoint = at;
    const std::optional<int> command = RunContextMenu(*this, menu, global);
    if (!command)
        return;
    if (*command != 0)
        route.Execute(*command);
    m_pastePoint = {-1, -1};
}
