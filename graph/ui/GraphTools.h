#pragma once
// The interaction tools of one graph window: the default tool (PickTool),
// the tool active now and those it interrupted, and what the window and its
// labels do with them. The window hands its mouse events here; the drawing
// tool commands choose the tool that waits for the next click; the commands
// on lines start a free-form line or the editing of a line's shape.
#include "graph/DrawingTool.h"
#include "graph/FreeLineDrawing.h"
#include "graph/ShapeEditing.h"
#include "graph/ui/GraphToolBox.h"
#include "graph/ui/GraphToolParts.h"
#include "graph/ui/PickTool.h"

class GraphTools {
public:
    explicit GraphTools(GraphToolParts parts);
    GraphTools(const GraphTools&) = delete;
    GraphTools& operator=(const GraphTools&) = delete;

    // ---- The window's mouse events.
    // A left press: a press off the handles ends the editing of a line's
    // shape, a zoom band breaks off, and a press that ends the wait for a
    // long calculation does nothing else.
    void OnLButtonDown(PixelPoint at, bool shift);
    void OnLButtonUp(PixelPoint at);
    // A right press ends a selection band or group drag (the selection goes)
    // and a zoom band, then the active tool takes it.
    void OnRButtonDown(PixelPoint at, QPoint global);
    // A middle press starts a zoom band: the gestures that do not survive it
    // end, the point dialog leaves the graph and the selection goes.
    void OnMButtonDown(PixelPoint at);
    void OnMButtonUp(PixelPoint at);
    void OnMouseMove(PixelPoint at);
    // A double click on a vertex handle presses it again; true when it did.
    bool DoubleClickOnHandle(PixelPoint at);
    // Paints the active tool over the graph.
    void Paint(QPainter& painter) const { m_box.Paint(painter); }
    // The frame of the selected objects is hidden by a selection band.
    bool hidesSelectionFrame() const;
    // The active tool drags `annotation`: its anchors do not place it.
    bool moves(GraphAnnotationRef annotation) const;

    // ---- Text labels: a left press on label `index` at the view's point
    // `at` ends the editing of a line's shape; then it places a waiting
    // tool's object, toggles the label in the selection with Shift, drags
    // the selected group it belongs to, or drags the label.
    void LabelPress(int32_t index, PixelPoint at, bool shift);
    // A label being dragged is dropped where it is.
    void DropLabel();

    // ---- The drawing tools: one waits at a time, shown by the cursor.
    // Choosing one ends the shape editing and the selection and puts the
    // point dialog away; it replaces the tool waiting.
    void ChooseTool(DrawingTool tool);
    // A right press or Escape: the waiting tool goes.
    void PutToolAway();
    DrawingTool waitingTool() const;
    void ShowToolCursor();

    // ---- Lines.
    void BeginFreeLine(PixelPoint at);
    // A free-form line being drawn ends at the mouse cursor, as a right
    // click there ends it.
    void EndLineDrawingAtCursor();
    // The shape of free-form line `line` is edited (-1: none).
    void EditShape(int32_t line);
    // Ends the editing of a line's shape; nothing while the point dialog
    // drags a vertex from the keyboard.
    void EndShapeEditing();
    // The point dialog ends the editing.
    void StopShapeEditing();
    // A modal window opened over the graph (`blocked`) or went: a line
    // being drawn lets the mouse go to it, or takes the mouse back.
    void ModalWindowOver(bool blocked);
    // Lines were deleted: drawing, drags and shape editing end.
    void ForgetLines();
    // The line being drawn and the editing of a line's shape; null for none.
    const FreeLineDrawing* drawing() const;
    const ShapeEditing* shapeEditing() const;
    int32_t editedLine() const;

    // ---- Gestures.
    void CancelZoomBand();
    // A selection band or group drag ends, and the selection goes.
    void EndObjectDragAndSelection();

private:
    // A drag with the left button whose release the window never saw ends
    // as that release would, at `at`.
    void EndLeftDrag(PixelPoint at);
    template <typename T> void CancelTool()
    {
        if (T* tool = m_box.Find<T>())
            m_box.Cancel(*tool);
    }

    GraphToolParts m_parts;
    GraphToolBox m_box;
    PickTool m_pick;
};
