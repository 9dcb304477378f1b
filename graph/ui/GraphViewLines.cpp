// CGraphView's lines: the drawing tools (the text label's too) and the
// context-menu commands that add vertical, horizontal and free-form lines, the mouse on lines (drawing,
// dragging, editing a free-form line's vertices), their painting with the
// vertex handles and the cross marker (graph/ui/GraphCrossMarker), deleting, turning a curve into a line
// and a line into a free curve.
#include "core/UniqueCurveName.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/MainFrame.h"
#include "graph/CurveHitTest.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FreeLineConversion.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLineVertices.h"
#include "graph/LineStrings.h"
#include "graph/TimeMarker.h"
#include "graph/ui/AnnotationClipboard.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/LinePainter.h"
#include "graph/ui/NewFuncNameDlg.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QCursor>
#include <QPainter>

#include <mutex>

// Connects the line commands to the drawing tools, the dialogs and the line records in the graph's
// state. A command finds its line by mapping the selected stroke to a kind and an index, with -1
// standing for no such line. Most changes first end shape editing, then alter the records and
// request a repaint. Painting places the free-form lines for the present window size before it
// draws them. Conversions go both ways: a curve's drawn stroke becomes a free-form line, and a
// line's values become a free curve.
void CGraphView::RegisterLineCommands()
{
    RegisterLineStrings();
    // The drawing tools show checked while they wait for their click.
    const auto tool = [this](int command, DrawingTool kind) {
        // The check mark is worked out from the waiting tool on each update, so no separate flag
        // has to be kept in step.
        OnCommand(
            command, [this, kind] { m_tools.ChooseTool(kind); },
            [this, kind](frame::CCmdUI& ui) { ui.SetCheck(m_tools.waitingTool() == kind); });
    };
    tool(cmd::CreateTextLabel, DrawingTool::TextLabel);
    tool(cmd::AddVerticalLine, DrawingTool::VerticalLine);
    tool(cmd::AddHorizontalLine, DrawingTool::HorizontalLine);
    tool(cmd::DrawFreeLine, DrawingTool::FreeLine);
    // These three act at once at the stored place point, whereas the tools above wait for a click.
    OnCommand(graphCmd::AddVerticalLine, [this] { PlaceStraightLine(lines::kVertical, m_placePoint); });
    OnCommand(graphCmd::AddHorizontalLine, [this] { PlaceStraightLine(lines::kHorizontal, m_placePoint); });
    OnCommand(graphCmd::DrawLine, [this] { m_tools.BeginFreeLine(m_placePoint); });

    // Gives the index of the selected line if it has the wanted kind, else -1. Commands use it
    // both to enable themselves and to find their line, so the two cannot disagree on what counts
    // as selected.
    const auto selectedLine = [this](int32_t kind) {
        const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(m_state, m_state.m_selectedStroke);
        return line && line->kind == kind ? line->index : -1;
    };
    // Copies selectedLine into the handler, because the local lambda is gone by the time the
    // command is updated.
    const auto enableFor = [selectedLine](int32_t kind) {
        return [selectedLine, kind](frame::CCmdUI& ui) { ui.Enable(selectedLine(kind) >= 0); };
    };
    OnCommand(
        graphCmd::DeleteFreeLine, [this] { OnDeleteLine(); }, enableFor(GraphAnnotationRef::FreeLine));
    OnCommand(
        graphCmd::CopyLine, [this] { OnCopyLine(); }, enableFor(GraphAnnotationRef::FreeLine));
    OnCommand(
        graphCmd::CutLine, [this] { OnCutLine(); }, enableFor(GraphAnnotationRef::FreeLine));
    OnCommand(
        graphCmd::DeleteStraightLine,
        [this, selectedLine] {
            DeleteLine(GraphAnnotationRef::StraightLine, selectedLine(GraphAnnotationRef::StraightLine));
        },
        enableFor(GraphAnnotationRef::StraightLine));
    OnCommand(
        graphCmd::ChangeLineShape,
        [this, selectedLine] {
            m_objectGroup.Clear();
            m_tools.EditShape(selectedLine(GraphAnnotationRef::FreeLine));
            // The dialog shows the vertex whose handle is highlighted.
            ShowLineVertex(m_tools.editedLine());
            update();
        },
        enableFor(GraphAnnotationRef::FreeLine));
    OnCommand(
        graphCmd::ConvertToFunctionGraph,
        [this, selectedLine] { OnConvertToFunctionGraph(selectedLine(GraphAnnotationRef::FreeLine)); },
        enableFor(GraphAnnotationRef::FreeLine));
    OnCommand(
        graphCmd::ConvertToFreeLine, [this] { OnConvertToFreeLine(); },
        [this](frame::CCmdUI& ui) {
            // Strokes numbered from 0 up to the curve stroke count belong to curves. With 3 curve
            // strokes, a selection of 0 to 2 enables the command, while 3 or a negative one
            // disables it.
            ui.Enable(m_state.m_selectedStroke >= 0 && m_state.m_selectedStroke < m_state.m_curves.curveStrokeCount());
        });
}

bool CGraphView::FormatsLine(int32_t stroke) const
{
    return lines::LineOfStroke(m_state, stroke).has_value();
}

// Ends shape editing before the dialog opens, and changes nothing more if the stroke is not a line
// or the dialog reports no change. What follows depends on the kind: a free-form line gets new
// outlines, and a time marker moves the current time and passes its look to other graphs.
void CGraphView::FormatLine(int32_t stroke)
{
    EndShapeEditing();
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(m_state, stroke);
    if (!line)
        return;
    // "Line position and format" for a straight line, "Free-form line format
    // and position" for a free-form one; a new pen rebuilds the outlines.
    const bool changed = line->kind == GraphAnnotationRef::FreeLine ? EditFreeLineOptions(line->index)
                                                                    : EditStraightLineOptions(line->index);
    if (!changed)
        return;
    if (line->kind == GraphAnnotationRef::FreeLine) {
        // A new pen width gives new outlines; the vertices stay in place.
        GraphFreeLineRecord& l = m_state.m_freeLineRecords[static_cast<size_t>(line->index)];
        // The record's own vertices are fed back in with the new pen width, so the outline changes
        // around the same points.
        lines::SetFreeLineShape(l, lines::FreeLineVertices(l), LinePenWidth(l.record.penWidth), LineGeometry());
        lines::RaiseAnnotation(m_state.m_annotationOrder, *line);
    } else if (const StraightLineRecord marker = m_state.m_straightLineRecords[static_cast<size_t>(line->index)];
               marker.kind == kTimeMarkerKind) {
        // A time marker's x is a time, so its edited position becomes the graph's current time.
        // The marker was copied from the records beforehand, so the style handed on below is the
        // one just edited, whatever this call does to the records.
        MoveTimeMarkerTime(marker.x);
        // The markers of all time graphs show the current time alike.
        for (CGraphView* graph : OtherGraphs()) {
            // Graphs without a time marker return a negative index and are passed over. Style,
            // width and colour are copied here, but not the position.
            if (const int32_t other = FindTimeMarker(graph->m_state); other >= 0) {
                StraightLineRecord& theirs = graph->m_state.m_straightLineRecords[static_cast<size_t>(other)];
                theirs.style = marker.style;
                theirs.width = marker.width;
                theirs.color = marker.color;
                graph->update();
            }
        }
    }
    update();
}

// Checks the place before adding anything, so a refused line leaves the records untouched.
void CGraphView::PlaceStraightLine(int32_t kind, PixelPoint at)
{
    EndShapeEditing();
    const lines::PlaceRefusal refusal = lines::CheckStraightLinePlace(m_state, kind, at);
    if (refusal != lines::PlaceRefusal::None) {
        // The refusal's value doubles as the string number of its message, so the enumerators must
        // stay equal to string numbers.
        LineMessage(static_cast<uint32_t>(refusal), platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    lines::AddStraightLine(m_state, kind, at);
    update();
}

// Loads the text by its string number and shows it under the graph's title. The result is the
// button chosen, which the question about deleting a converted line relies on.
int CGraphView::LineMessage(uint32_t text, unsigned type)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), window(), platform::loadString(text),
                                 m_state.m_title.c_str(), type);
}

// Line records hold an index into the width table, not a width. Code that builds outlines must
// convert it here first.
int CGraphView::LinePenWidth(int32_t widthIndex) const
{
    return lines::TableEntry(m_parts.frame.formatTables().lineWidths, widthIndex);
}

// Uses the window's present width and height in every window state, whereas AnnotationGeometry
// takes a saved client area for a normal window.
AnchorGeometry CGraphView::LineGeometry() const
{
    return AnchorGeometry::Of(m_state, width(), height());
}

void CGraphView::EndEditing()
{
    EndShapeEditing();
    HidePointDialog();
}

// Shared by the delete commands, cutting and the conversion to a curve. A negative index still
// ends editing, clears the object group and hides the point dialog and marker, but deletes
// nothing.
void CGraphView::DeleteLine(int32_t kind, int32_t index)
{
    EndShapeEditing();
    m_objectGroup.Clear();
    HidePointDialog();
    HidePointMarker();
    if (index < 0)
        return;
    // Done before the deletion, because the tools refer to lines by index and an index may no
    // longer fit once a record is gone.
    m_tools.ForgetLines();
    if (kind == GraphAnnotationRef::FreeLine)
        lines::DeleteFreeLine(m_state, index);
    else
        lines::DeleteStraightLine(m_state, index);
    update();
}

void CGraphView::OnDeleteLine()
{
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(m_state, m_state.m_selectedStroke);
    // A missing or straight line is passed on as -1, so the editing state is still cleared
    // although no line goes.
    DeleteLine(GraphAnnotationRef::FreeLine, line && line->kind == GraphAnnotationRef::FreeLine ? line->index : -1);
}

void CGraphView::OnCopyLine()
{
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(m_state, m_state.m_selectedStroke);
    if (line && line->kind == GraphAnnotationRef::FreeLine)
        CopyFreeLine(line->index);
}

void CGraphView::OnCutLine()
{
    // The copy must come first, as it reads the record that the deletion removes.
    OnCopyLine();
    OnDeleteLine();
}

void CGraphView::CopyFreeLine(int32_t index)
{
    // at() throws on an index out of range, so callers must pass a valid free-form line.
    PutClipboardBlock(this, ClipboardFormat::Line,
                      LineBlockImage(m_state.m_freeLineRecords.at(static_cast<size_t>(index))));
}

void CGraphView::MoveTimeMarkerTime(double t)
{
    m_state.m_currentTime = t;
    {
        // The lock covers just the move of the current time. The inner block releases it before
        // the display is refreshed and other graphs are synchronised.
        std::lock_guard<platform::RecursiveLock> guard(m_modelData.dataLock());
        MoveCurrentTime(t);
    }
    ShowNewTimeState();
    if (m_state.m_tSync != 0)
        m_parts.frame.SyncGraphsTime(false, m_state.m_windowNumber);
}

// Both the callback and the dialog it returns may be absent, in which case there is nothing to
// update. The vertex source is pointed at the line being drawn before the dialog reads from it.
void CGraphView::ShowDrawnVertex()
{
    PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr;
    if (!dialog || !m_tools.drawing())
        return;
    m_lineVertices.FollowDrawing();
    dialog->ShowVertex(*m_pointSubject, m_lineVertices);
}

void CGraphView::ShowLineVertex(int32_t line)
{
    PointDialogPort* dialog = m_parts.pointDialog ? m_parts.pointDialog() : nullptr;
    // A caller may pass -1 for no line, which leaves the dialog and its vertex source as they
    // were.
    if (!dialog || line < 0)
        return;
    m_lineVertices.SetLine(line);
    dialog->ShowVertex(*m_pointSubject, m_lineVertices);
}

// ---- Painting.

void CGraphView::PaintLinesAboveAnnotation(QPainter& painter, GraphAnnotationRef annotation, QPoint origin)
{
    painter.save();
    // Shifts graph coordinates into those of an annotation whose corner is at origin. With origin
    // (50, 20), a line point at (60, 30) is painted at (10, 10).
    painter.translate(-origin);
    LinePainter(m_parts.frame.formatTables()).PaintLinesAbove(painter, m_state, m_tools.shapeEditing(), annotation);
    painter.restore();
}

void CGraphView::DrawLines(QPainter& painter)
{
    // Placement comes before painting, so that the lines are drawn at positions worked out for the
    // window's present size.
    lines::PlaceFreeLines(m_state, LineGeometry(), PixelRect{0, 0, width(), height()});
    // Lines may reach beyond the plot into the margins.
    painter.setClipping(false);
    const LinePainter lines(m_parts.frame.formatTables());
    lines.PaintLines(painter, m_state, m_tools.shapeEditing(), m_tools.drawing());
    // The cross marker is painted last and so lies above the lines.
    m_cross.Paint(painter, lines);
}

// ---- Curves and lines into each other.

void CGraphView::OnConvertToFreeLine()
{
    EndShapeEditing();
    const std::optional<CurveRef> curve = m_state.m_curves.CurveOfStroke(m_state.m_selectedStroke);
    // The selected stroke's number is translated into an index into the drawn strokes. It is
    // checked against their count as well, since a selected curve need not have a drawn stroke.
    const int drawn = StrokeOfSelection(m_state, m_state.m_selectedStroke);
    const StrokeList& strokes = DeviceStrokes();
    if (!curve || drawn < 0 || static_cast<size_t>(drawn) >= strokes.size())
        return;
    const std::optional<std::vector<PixelPoint>> points = lines::StrokeLinePoints(strokes[static_cast<size_t>(drawn)]);
    if (!points)
        return;
    const CURVEFORMAT& format = m_state.m_curves.Format(*curve);
    // The new line takes the curve's style, width and colour. The width goes in twice: as the
    // table index kept in the format, and as the pen width for the outline. The curve itself
    // stays.
    lines::AddFreeLine(m_state, *points, {format.style, format.width, format.color}, LinePenWidth(format.width),
                       LineGeometry());
    update();
    LineMessage(lineString::CurveToLineDone, platform::mb::Ok | platform::mb::IconInformation);
}

void CGraphView::OnConvertToFunctionGraph(int32_t line)
{
    EndShapeEditing();
    if (line < 0)
        return;
    // No values means the line cannot be read as a function; the user is told and the line is
    // kept.
    std::optional<lines::LineValues> values = lines::FreeLineValues(m_state, line);
    if (!values) {
        LineMessage(lineString::NotSorted, platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    const std::vector<std::string> names = curveClipboard().CurveNamesInUse();
    // The views point into names, which must therefore live until the unique number has been
    // found.
    const std::vector<std::string_view> views(names.begin(), names.end());
    // Proposes a free name: if the generated number is 3, the dialog opens with A3.
    CNewFuncNameDlg dialog("A" + std::to_string(GenerateUniqueCurveName("A", 0, 0, views)), window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    FreeCurveRequest request = lines::LineCurveRequest(m_state, std::move(*values), dialog.name(), axisTitle());
    // The axes stay: the curve lies exactly where the line was. The legend
    // and the data table follow as after any new curve.
    const FreeCurveResult result = CreateFreeCurves(m_state, std::move(request));
    m_state.m_legendOutdated = 1;
    RecompileFormulas();
    m_tableLink.Refill();
    // The range includes both ends: with first 4 and 2 curves created, it runs from 4 to 5.
    m_tableLink.ShowNewCurves(CurveKind::FreeCurve, result.first, result.first + result.created - 1);
    // Asked after the curve exists, so cancelling the name dialog never costs the user the line.
    if (LineMessage(lineString::DeleteLineQuestion, platform::mb::YesNo | platform::mb::IconQuestion) ==
        platform::answer::Yes)
        DeleteLine(GraphAnnotationRef::FreeLine, line);
    // Cleared whatever the answer, so no stroke number from before the conversion stays selected.
    m_state.m_selectedStroke = GraphViewState::kNothingSelected;
    const bool tableShowsIt = m_tableLink.ShowsAllData();
    if (const uint32_t hidden = HiddenCurvesMessage(result.created, result.shown); hidden != 0 && !tableShowsIt) {
        // The strings must be registered before LineMessage loads the text by its number.
        RegisterCurveTransferStrings();
        LineMessage(hidden, platform::mb::Ok | platform::mb::IconInformation);
    }
}
