// Mouse and keys of CGraphView, handed to its tools and its input, what the
// tools work with, and its command route.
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

// Turns Qt's mouse and key events into calls on the graph's tools and its input, and sets up what
// those need from the view. Mouse buttons and moves go to m_tools in whole pixels, while keys and
// double clicks go to m_input. MakeToolParts gives the tools callbacks into annotations, axes,
// plot and point link, so they need not know these parts. ViewCommandRoute lists the command
// targets, starting with the view itself.
PixelPoint PointOf(const QMouseEvent* event)
{
    // Qt reports fractional positions, and toPoint() rounds to the nearest pixel: 10.6 becomes 11.
    const QPoint at = event->position().toPoint();
    return {at.x(), at.y()};
}

} // namespace

frame::CCommandRoute CGraphView::ViewCommandRoute()
{
    frame::CCommandRoute route;
    // Targets are added from the nearest to the most general: view, document, surrounding window,
    // main frame, application.
    route.Add(this);
    route.Add(GetDocument());
    // The cast gives null when there is no parent or the parent is not a command target.
    route.Add(dynamic_cast<frame::CCmdTarget*>(parentWidget()));
    route.Add(&m_parts.frame);
    // The program's commands too ("Create a formula..." of the empty-space menu).
    route.Add(m_parts.frame.application());
    return route;
}

bool CGraphView::event(QEvent* event)
{
    // The mouse held for a line being drawn would take the clicks meant for
    // a modal window opened meanwhile (the question when the program closes).
    // The keys released while it is up go to it, not to the graph: a paste
    // refused by a box would take the next Ctrl+V for a held one.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        m_tools.ModalWindowOver(event->type() == QEvent::WindowBlocked);
    // Done on blocking alone: the releases of keys still down will go to the modal window, so the
    // graph could not learn of them.
    if (event->type() == QEvent::WindowBlocked)
        m_input.ForgetHeldKeys();
    // The base class gets the event in either case; the steps above just add to its handling.
    return frame::CView::event(event);
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    // A true result means that the key was not used here, and it goes on to the base class.
    if (m_input.KeyPressed(*event))
        frame::CView::keyPressEvent(event);
}

void CGraphView::keyReleaseEvent(QKeyEvent* event)
{
    if (m_input.KeyReleased(*event))
        frame::CView::keyReleaseEvent(event);
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: m_tools.OnLButtonDown(PointOf(event), (event->modifiers() & Qt::ShiftModifier) != 0); break;
    case Qt::MiddleButton: m_tools.OnMButtonDown(PointOf(event)); break;
    // The global position goes along as well, since a context menu is placed in screen
    // coordinates.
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
    // A release of the right button has no branch here; its work starts with the press.
    if (event->button() == Qt::MiddleButton)
        m_tools.OnMButtonUp(PointOf(event));
    else if (event->button() == Qt::LeftButton)
        m_tools.OnLButtonUp(PointOf(event));
}

// Builds the bundle the tools work with. The callbacks capture this view, so they must not be
// called after it is gone. They look up the parts when called, and so act on the state of that
// moment.
GraphToolParts CGraphView::MakeToolParts()
{
    GraphToolParts parts{
        *this, m_state, nullptr, {}, m_annotations.selection().group(), m_annotations.lines().vertices()};
    parts.consumeBreakMark = [this] { return m_input.ConsumeBreakMark(); };
    parts.clearLegendSelection = [this] { m_annotations.legend().ClearSelection(); };
    // Both positions are captured by value, because the menu may open after this callback has
    // returned, when its arguments no longer exist.
    parts.openContextMenu = [this](PixelPoint at, QPoint global) {
        OpenContextMenuAfterInput(*this, [this, at, global] { m_input.ShowContextMenu(at, global); });
    };
    parts.annotationGeometry = [this] { return m_annotations.Geometry(); };
    parts.zoomToBand = [this](PixelPoint anchor, PixelPoint end) { m_axes.ZoomToBand(anchor, end); };
    // The click is tested against the strokes and hit areas the plot holds at that moment, not
    // those from when the tools were made.
    parts.clickCurve = [this](PixelPoint at) {
        return m_pointLink.currentCurve().Click(m_state, m_plot.DeviceStrokes(), m_plot.HitAreas(), at);
    };
    parts.showCurrentPoint = [this] { m_pointLink.ShowCurrentPoint(); };
    parts.showLineVertex = [this](int32_t line) { m_annotations.lines().ShowLineVertex(line); };
    parts.showDrawnVertex = [this] { m_annotations.lines().ShowDrawnVertex(); };
    parts.hidePointDialog = [this] { m_pointLink.HidePointDialog(); };
    // The return type is spelled out so that the text box is handed over as a plain QWidget
    // pointer.
    parts.labelWindow = [this](int32_t index) -> QWidget* { return m_annotations.labels().textBox(index); };
    parts.labelMoved = [this](int32_t index, PixelPoint at) { m_annotations.labels().LabelMoved(index, at); };
    parts.newTextLabelAt = [this](PixelPoint at) { m_annotations.labels().NewTextLabelAt(at); };
    parts.placeStraightLine = [this](int32_t kind, PixelPoint at) {
        m_annotations.lines().PlaceStraightLine(kind, at);
    };
    parts.lineAt = [this](PixelPoint at) {
        return lines::HitTestLines(m_state, at, m_parts.frame.formatTables().lineWidths);
    };
    parts.linePenWidth = [this](int32_t widthIndex) { return m_annotations.lines().PenWidth(widthIndex); };
    parts.lineGeometry = [this] { return m_annotations.lines().Geometry(); };
    // The new time is taken from the state, so the tool has to store it there before making this
    // call.
    parts.timeMarkerMoved = [this] { m_axes.MoveTimeMarkerTime(m_state.m_currentTime); };
    parts.toggleSelected = [this](GraphAnnotationRef object) { m_annotations.selection().Toggle(object); };
    return parts;
}

void CGraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks of other buttons are dropped here and do not reach the base class.
    if (event->button() == Qt::LeftButton)
        m_input.DoubleClicked(PointOf(event));
}
