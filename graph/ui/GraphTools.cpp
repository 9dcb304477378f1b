/*
 * Turns the mouse events of a graph window, and the presses its labels pass on, into calls on the
 * active tool in m_box. Before a press reaches a tool, the gestures it must not overlap are ended,
 * and which ones depends on the button. Questions such as which line is edited or which drawing
 * tool waits are answered by finding the tool by type in the box, so its stack is the record of
 * what is going on and no separate flags need to be kept in step.
 */
#include "graph/ui/GraphTools.h"

#include "graph/AnnotationGroup.h"
#include "graph/ui/FreeLineDrawTool.h"
#include "graph/ui/GroupDragTool.h"
#include "graph/ui/LabelMoveTool.h"
#include "graph/ui/LineDragTool.h"
#include "graph/ui/PlaceObjectTool.h"
#include "graph/ui/SelectionBandTool.h"
#include "graph/ui/VertexEditTool.h"
#include "graph/ui/ZoomBandTool.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>

GraphTools::GraphTools(GraphToolParts parts)
    : m_parts(std::move(parts))
    , m_pick(m_parts)
{
    m_parts.tools = &m_box;
    m_parts.showToolCursor = [this] { ShowToolCursor(); };
    // m_pick belongs to this object and is never put on the box's stack, so starting or finishing
    // other tools does not free it.
    m_box.SetDefault(&m_pick);
}

void GraphTools::EndLeftDrag(PixelPoint at)
{
    if (GraphTool* tool = m_box.active(); tool && tool->DragsWithLeftButton())
        m_box.LeftRelease(at);
}

void GraphTools::OnLButtonDown(PixelPoint at, bool shift)
{
    // This comes first because the missed release may end the active tool, and the checks below
    // must see the tools that remain.
    EndLeftDrag(at);
    // A press on a vertex handle drags its vertex; any other ends the
    // editing of the line's shape.
    if (const VertexEditTool* edit = m_box.Find<VertexEditTool>(); edit && !edit->HandleAt(at))
        EndShapeEditing();
    // The band, the legend's picked row and the focus are dealt with even when the press is then
    // swallowed by consumeBreakMark; only the tool misses it.
    CancelZoomBand();
    m_parts.clearLegendSelection();
    m_parts.view.setFocus();
    // A press that ends the wait for a long calculation does nothing else.
    if (m_parts.consumeBreakMark())
        return;
    m_box.LeftPress(at, shift);
}

void GraphTools::OnLButtonUp(PixelPoint at)
{
    m_box.LeftRelease(at);
    m_parts.view.update();
}

void GraphTools::OnRButtonDown(PixelPoint at, QPoint global)
{
    // Unlike a middle press, a right press leaves shape editing, the point dialog and the selected
    // group as they are, so the active tool can still act on them.
    EndObjectDragAndSelection();
    CancelZoomBand();
    m_box.RightPress(at, global);
}

void GraphTools::OnMButtonDown(PixelPoint at)
{
    CancelZoomBand();
    EndObjectDragAndSelection();
    EndShapeEditing();
    m_parts.hidePointDialog();
    // Read before Clear, since afterwards there is no group left to tell whether a frame must be
    // wiped from the view.
    const bool framed = m_parts.selection.exists();
    m_parts.selection.Clear();
    if (framed)
        m_parts.view.update();
    auto band = std::make_unique<ZoomBandTool>(m_parts, at);
    GraphTool* active = m_box.active();
    // An interrupted tool waits under the band and is active again when the band finishes; Start
    // would cancel it. m_pick needs no interrupting, because it takes over by itself whenever the
    // stack is empty.
    if (active && active != &m_pick && active->SurvivesZoomBand())
        m_box.Interrupt(std::move(band));
    else
        m_box.Start(std::move(band));
}

void GraphTools::OnMButtonUp(PixelPoint at)
{
    m_box.MiddleRelease(at);
}

void GraphTools::OnMouseMove(PixelPoint at)
{
    m_box.Move(at);
}

bool GraphTools::DoubleClickOnHandle(PixelPoint at)
{
    // Qt delivers the second press of a double-click as a double-click event, so on a handle it is
    // replayed as a plain press and can drag the vertex. False leaves the double-click to the
    // caller.
    const VertexEditTool* edit = m_box.Find<VertexEditTool>();
    if (!edit || !edit->HandleAt(at))
        return false;
    OnLButtonDown(at, false);
    return true;
}

bool GraphTools::hidesSelectionFrame() const
{
    const GraphTool* tool = m_box.active();
    return tool && tool->HidesSelectionFrame();
}

bool GraphTools::moves(GraphAnnotationRef annotation) const
{
    const GraphTool* tool = m_box.active();
    return tool && tool->Moves(annotation);
}

void GraphTools::LabelPress(int32_t index, PixelPoint at, bool shift)
{
    EndLeftDrag(at);
    // A press that ends the wait for a long calculation does nothing else.
    if (m_parts.consumeBreakMark())
        return;
    // Comes after the break check, so a swallowed press on a label keeps the shape editing,
    // whereas OnLButtonDown ends it before that check.
    EndShapeEditing();
    // A press while a drawing tool waits places its object, also over a label.
    if (PlaceObjectTool* waiting = m_box.Find<PlaceObjectTool>()) {
        waiting->LeftPress(at, shift);
        return;
    }
    // Shift takes a selected label out of the selection and adds any other,
    // without moving it.
    if (shift) {
        m_parts.toggleSelected({GraphAnnotationRef::TextLabel, index});
        return;
    }
    const std::vector<int32_t>& selected = m_parts.selection.labels();
    // Pressing a label that is already selected keeps the whole selection and lets m_pick begin
    // the gesture on it. A label outside the selection clears it and moves alone.
    if (std::find(selected.begin(), selected.end(), index) != selected.end()) {
        m_pick.BeginObjectGesture(at);
        return;
    }
    m_parts.selection.Clear();
    m_parts.view.update();
    m_box.Start(std::make_unique<LabelMoveTool>(m_parts, index, at));
}

void GraphTools::DropLabel()
{
    CancelTool<LabelMoveTool>();
}

void GraphTools::ChooseTool(DrawingTool tool)
{
    EndShapeEditing();
    m_parts.hidePointDialog();
    m_parts.selection.Clear();
    m_parts.view.setFocus();
    m_parts.view.update();
    // A press that ends the wait for a long calculation drops the command.
    if (m_parts.consumeBreakMark())
        return;
    // A drawing tool that is already waiting only changes its kind, so there are never two of them
    // on the stack from repeated choices.
    if (PlaceObjectTool* waiting = m_box.Find<PlaceObjectTool>())
        waiting->Choose(tool);
    else
        m_box.Start(std::make_unique<PlaceObjectTool>(m_parts, tool, [this](PixelPoint at) { BeginFreeLine(at); }));
    ShowToolCursor();
}

void GraphTools::PutToolAway()
{
    PlaceObjectTool* waiting = m_box.Find<PlaceObjectTool>();
    if (!waiting)
        return;
    // Finish, not Cancel, so the tool's Leave is not called. It is off the stack on return, which
    // makes waitingTool() give None and the cursor below go back to the default.
    m_box.Finish(*waiting);
    ShowToolCursor();
}

DrawingTool GraphTools::waitingTool() const
{
    const PlaceObjectTool* waiting = m_box.Find<PlaceObjectTool>();
    return waiting ? waiting->tool() : DrawingTool::None;
}

void GraphTools::ShowToolCursor()
{
    switch (waitingTool()) {
    case DrawingTool::None: m_parts.view.unsetCursor(); break;
    case DrawingTool::TextLabel: m_parts.view.setCursor(Qt::IBeamCursor); break;
    default: m_parts.view.setCursor(Qt::CrossCursor); break;
    }
}

void GraphTools::BeginFreeLine(PixelPoint at)
{
    EndShapeEditing();
    m_parts.selection.Clear();
    m_box.Start(std::make_unique<FreeLineDrawTool>(m_parts, at));
}

void GraphTools::EndLineDrawingAtCursor()
{
    FreeLineDrawTool* draw = m_box.Find<FreeLineDrawTool>();
    if (!draw)
        return;
    // The tool gets the cursor position twice: in view coordinates for the drawing and in screen
    // coordinates as the global point.
    const QPoint at = m_parts.view.mapFromGlobal(QCursor::pos());
    draw->RightPress({at.x(), at.y()}, QCursor::pos());
}

void GraphTools::ModalWindowOver(bool blocked)
{
    if (FreeLineDrawTool* draw = m_box.Find<FreeLineDrawTool>())
        draw->HoldMouse(!blocked);
}

void GraphTools::EditShape(int32_t line)
{
    if (editedLine() == line)
        return;
    // Another line's editing gives way without putting the point dialog away.
    StopShapeEditing();
    if (line >= 0)
        m_box.Start(std::make_unique<VertexEditTool>(m_parts, m_pick, line));
}

void GraphTools::EndShapeEditing()
{
    if (VertexEditTool* edit = m_box.Find<VertexEditTool>())
        edit->EndUnlessKeyboardDrag();
}

void GraphTools::StopShapeEditing()
{
    if (VertexEditTool* edit = m_box.Find<VertexEditTool>())
        edit->Stop();
}

void GraphTools::ForgetLines()
{
    // These tools work on a particular line, whether being drawn, dragged or reshaped. A drawing
    // tool that is merely waiting is not among them.
    CancelTool<FreeLineDrawTool>();
    CancelTool<LineDragTool>();
    CancelTool<VertexEditTool>();
}

const FreeLineDrawing* GraphTools::drawing() const
{
    const FreeLineDrawTool* draw = m_box.Find<FreeLineDrawTool>();
    return draw ? &draw->drawing() : nullptr;
}

const ShapeEditing* GraphTools::shapeEditing() const
{
    const VertexEditTool* edit = m_box.Find<VertexEditTool>();
    return edit ? &edit->editing() : nullptr;
}

int32_t GraphTools::editedLine() const
{
    const ShapeEditing* editing = shapeEditing();
    return editing ? editing->line() : -1;
}

void GraphTools::CancelZoomBand()
{
    CancelTool<ZoomBandTool>();
}

void GraphTools::EndObjectDragAndSelection()
{
    // Ends the gestures only: the objects already selected stay so, which is why OnMButtonDown
    // clears the group itself.
    CancelTool<SelectionBandTool>();
    CancelTool<GroupDragTool>();
}
