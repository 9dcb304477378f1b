/*
 * Connects the menu commands, format dialogs and painting of one graph window to the line records
 * kept in its GraphViewState. Most work enters through RegisterCommands: its handlers find the
 * line that the selected stroke stands for, or take the last context-menu point, and pass it to
 * methods that change the records through the lines:: functions and then ask the view to repaint.
 * Format, PlaceStraightLine, Delete and the two conversions end a running shape editing before
 * they touch the records. Lines are handed around as a kind and an index, where -1 means no such
 * line. The handlers and callbacks hold `this` and references into the graph window, so both must
 * stay alive as long as commands can run.
 */
#include "graph/ui/GraphLines.h"

#include "core/UniqueCurveName.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/GraphRegistry.h"
#include "frame/MessageBoxes.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/AnnotationGroup.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FreeCurveCreation.h"
#include "graph/FreeLineConversion.h"
#include "graph/GraphCommands.h"
#include "graph/GraphStrings.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/LineStrings.h"
#include "graph/PointDialogPort.h"
#include "graph/TimeMarker.h"
#include "graph/ui/AnnotationClipboard.h"
#include "graph/ui/GraphCrossMarker.h"
#include "graph/ui/GraphTools.h"
#include "graph/ui/LinePainter.h"
#include "graph/ui/NewFuncNameDlg.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QPainter>
#include <QWidget>

// The vertex callbacks use m_window through `this`, so m_window has to stay declared before
// m_vertices. `window` has already been moved from when m_vertices is built, which is why the
// state is taken from m_window.
GraphLines::GraphLines(Window window)
    : m_window(std::move(window))
    , m_vertices(m_window.state,
                 GraphLineVertices::Window{[this](int32_t widthIndex) { return PenWidth(widthIndex); },
                                           [this] { return Geometry(); }, [this] { m_window.view.update(); },
                                           [this] { m_window.tools.StopShapeEditing(); }})
{
}

void GraphLines::OnShowTimeMarker()
{
    GraphViewState& state = m_window.state;
    if (state.m_isTimeGraph == 0) {
        frame::ShowMessageBox(platform::languageStrings().get(), m_window.view.window(),
                              platform::loadString(graphString::TimeMarkerOnlyInTimeGraphs), state.m_title.c_str(),
                              platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    // The look is asked for at each showing and not kept, so a new marker gets what the callback
    // returns at that moment.
    const frame::TimeMarkerFormat format = m_window.timeMarkerFormat();
    AddTimeMarker(state, format.color, format.width, format.style);
    m_window.view.update();
}

void GraphLines::OnHideTimeMarker()
{
    RemoveTimeMarker(m_window.state);
    m_window.view.update();
}

void GraphLines::RegisterCommands(frame::CCmdTarget& commands)
{
    // Registered before any handler can run, because Message loads its lineString texts by number.
    RegisterLineStrings();
    GraphTools& tools = m_window.tools;
    // The drawing tools show checked while they wait for their click.
    const auto tool = [&commands, &tools](int command, DrawingTool kind) {
        // The handlers outlive this call: `kind` is copied, while `tools` refers to the graph's
        // own GraphTools object and not to a local one.
        commands.OnCommand(
            command, [&tools, kind] { tools.ChooseTool(kind); },
            [&tools, kind](frame::CCmdUI& ui) { ui.SetCheck(tools.waitingTool() == kind); });
    };
    tool(cmd::CreateTextLabel, DrawingTool::TextLabel);
    tool(cmd::AddVerticalLine, DrawingTool::VerticalLine);
    tool(cmd::AddHorizontalLine, DrawingTool::HorizontalLine);
    tool(cmd::DrawFreeLine, DrawingTool::FreeLine);
    // placePoint is a reference read when the command runs, so the line goes to the latest
    // context-menu point, not to the one at registration.
    commands.OnCommand(graphCmd::AddVerticalLine, [this] { PlaceStraightLine(lines::kVertical, m_window.placePoint); });
    commands.OnCommand(graphCmd::AddHorizontalLine,
                       [this] { PlaceStraightLine(lines::kHorizontal, m_window.placePoint); });
    commands.OnCommand(graphCmd::DrawLine, [this] { m_window.tools.BeginFreeLine(m_window.placePoint); });
    commands.OnCommand(
        cmd::ShowTimeMarker,
        [this] {
            // The menu offers hiding in the same place once a marker is shown.
            if (FindTimeMarker(m_window.state) >= 0)
                OnHideTimeMarker();
            else
                OnShowTimeMarker();
        },
        [this](frame::CCmdUI& ui) {
            // The text comes from the same test the handler makes, so what the menu offers and
            // what the command does agree.
            const bool shown = FindTimeMarker(m_window.state) >= 0;
            ui.SetText(platform::loadString(shown ? graphString::HideTimeMarker : graphString::ShowTimeMarker));
        });
    commands.OnCommand(
        cmd::HideTimeMarker, [this] { OnHideTimeMarker(); },
        [this](frame::CCmdUI& ui) { ui.Enable(FindTimeMarker(m_window.state) >= 0); });

    const GraphViewState& s = m_window.state;
    // Gives the index of the selected line if it is of `kind`, otherwise -1. With a straight line
    // selected, asking for FreeLine gives -1, so the free-form commands are disabled while
    // DeleteStraightLine is enabled.
    const auto selectedLine = [&s](int32_t kind) {
        const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(s, s.m_selectedStroke);
        return line && line->kind == kind ? line->index : -1;
    };
    // The returned handler keeps its own copy of selectedLine, since the local one is gone when
    // the menu is updated. The selection itself is looked up anew at each update.
    const auto enableFor = [selectedLine](int32_t kind) {
        return [selectedLine, kind](frame::CCmdUI& ui) { ui.Enable(selectedLine(kind) >= 0); };
    };
    commands.OnCommand(
        graphCmd::DeleteFreeLine, [this] { OnDelete(); }, enableFor(GraphAnnotationRef::FreeLine));
    commands.OnCommand(
        graphCmd::CopyLine, [this] { OnCopy(); }, enableFor(GraphAnnotationRef::FreeLine));
    commands.OnCommand(
        graphCmd::CutLine, [this] { OnCut(); }, enableFor(GraphAnnotationRef::FreeLine));
    commands.OnCommand(
        graphCmd::DeleteStraightLine,
        [this, selectedLine] {
            Delete(GraphAnnotationRef::StraightLine, selectedLine(GraphAnnotationRef::StraightLine));
        },
        enableFor(GraphAnnotationRef::StraightLine));
    commands.OnCommand(
        graphCmd::ChangeLineShape,
        [this, selectedLine] {
            m_window.objectGroup.Clear();
            m_window.tools.EditShape(selectedLine(GraphAnnotationRef::FreeLine));
            // The dialog shows the vertex whose handle is highlighted.
            ShowLineVertex(m_window.tools.editedLine());
            m_window.view.update();
        },
        enableFor(GraphAnnotationRef::FreeLine));
    commands.OnCommand(
        graphCmd::ConvertToFunctionGraph,
        [this, selectedLine] { OnConvertToFunctionGraph(selectedLine(GraphAnnotationRef::FreeLine)); },
        enableFor(GraphAnnotationRef::FreeLine));
    commands.OnCommand(
        graphCmd::ConvertToFreeLine, [this] { OnConvertToFreeLine(); },
        [&s](frame::CCmdUI& ui) {
            // Stroke numbers below curveStrokeCount() belong to curves. With three curve strokes,
            // 0 to 2 enable the command, while -1 and 3 do not.
            ui.Enable(s.m_selectedStroke >= 0 && s.m_selectedStroke < s.m_curves.curveStrokeCount());
        });
}

int GraphLines::PenWidth(int32_t widthIndex) const
{
    // The records store an index into the width table, not pixels, and the table is fetched at
    // each call.
    return lines::TableEntry(m_window.tables().lineWidths, widthIndex);
}

AnchorGeometry GraphLines::Geometry() const
{
    // Measured from the view's size at the moment of the call, so a result must not be kept across
    // a resize.
    return AnchorGeometry::Of(m_window.state, m_window.view.width(), m_window.view.height());
}

bool GraphLines::Formats(int32_t stroke) const
{
    return lines::LineOfStroke(m_window.state, stroke).has_value();
}

// Ends the shape editing even when `stroke` is no line. After an accepted dialog the edit is
// carried further: new outlines for a free-form line, the other graphs for the time marker, and
// the drawing order for everything but the marker. The index found before the dialog is used after
// it, so the records must keep their order while it is open.
void GraphLines::Format(int32_t stroke)
{
    GraphViewState& s = m_window.state;
    m_window.tools.EndShapeEditing();
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(s, stroke);
    if (!line)
        return;
    // "Line position and format" for a straight line, "Free-form line format
    // and position" for a free-form one; a new pen rebuilds the outlines.
    const bool changed = line->kind == GraphAnnotationRef::FreeLine ? m_window.editFreeLineOptions(line->index)
                                                                    : m_window.editStraightLineOptions(line->index);
    if (!changed)
        return;
    if (line->kind == GraphAnnotationRef::FreeLine) {
        // A new pen width gives new outlines; the vertices stay in place.
        GraphFreeLineRecord& l = s.m_freeLineRecords[static_cast<size_t>(line->index)];
        lines::SetFreeLineShape(l, lines::FreeLineVertices(l), PenWidth(l.record.penWidth), Geometry());
    }
    // The kind is tested first because a free-form line's index must not be used on the list of
    // straight lines.
    const bool marker = line->kind == GraphAnnotationRef::StraightLine &&
        s.m_straightLineRecords[static_cast<size_t>(line->index)].kind == kTimeMarkerKind;
    if (marker) {
        // A copy, so the edited position and look stay the same for the calls below whatever the
        // callback does to the record.
        const StraightLineRecord edited = s.m_straightLineRecords[static_cast<size_t>(line->index)];
        m_window.moveTimeMarkerTime(edited.x);
        // The markers of all time graphs show the current time alike.
        for (GraphLines* other : m_window.otherLines())
            other->TakeTimeMarkerLook(edited);
    } else {
        // A line with its new pen lies above the other annotations; the
        // marker stays at the bottom.
        RaiseAnnotation(s.m_annotationOrder, *line);
    }
    m_window.view.update();
}

// Takes over style, width and colour but not the position. A graph that shows no marker is left
// without one, and the look is not passed on from here, so the graphs do not call each other in a
// circle.
void GraphLines::TakeTimeMarkerLook(const StraightLineRecord& marker)
{
    GraphViewState& s = m_window.state;
    const int32_t own = FindTimeMarker(s);
    if (own < 0)
        return;
    StraightLineRecord& line = s.m_straightLineRecords[static_cast<size_t>(own)];
    line.style = marker.style;
    line.width = marker.width;
    line.color = marker.color;
    m_window.view.update();
}

void GraphLines::PlaceStraightLine(int32_t kind, PixelPoint at)
{
    m_window.tools.EndShapeEditing();
    const lines::PlaceRefusal refusal = lines::CheckStraightLinePlace(m_window.state, kind, at);
    if (refusal != lines::PlaceRefusal::None) {
        // The refusal's value is itself the number of the text to show, so a new PlaceRefusal
        // value needs a string of that number.
        Message(static_cast<uint32_t>(refusal), platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    lines::AddStraightLine(m_window.state, kind, at);
    m_window.view.update();
}

int GraphLines::Message(uint32_t text, unsigned type)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), m_window.view.window(), platform::loadString(text),
                                 m_window.state.m_title.c_str(), type);
}

// The clean-up runs even for a negative index, so a delete command that finds no line still closes
// the point dialog and hides the cross. A kind other than FreeLine is taken as a straight line.
void GraphLines::Delete(int32_t kind, int32_t index)
{
    m_window.tools.EndShapeEditing();
    m_window.objectGroup.Clear();
    m_window.hidePointDialog();
    m_window.cross.Hide();
    if (index < 0)
        return;
    // Must come before the deletion: the tools refer to lines by index, and an index may mean
    // another line once a record is gone.
    m_window.tools.ForgetLines();
    if (kind == GraphAnnotationRef::FreeLine)
        lines::DeleteFreeLine(m_window.state, index);
    else
        lines::DeleteStraightLine(m_window.state, index);
    m_window.view.update();
}

void GraphLines::OnDelete()
{
    const GraphViewState& s = m_window.state;
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(s, s.m_selectedStroke);
    // A selected straight line gives -1 here, so it is not deleted in place of a free-form one.
    Delete(GraphAnnotationRef::FreeLine, line && line->kind == GraphAnnotationRef::FreeLine ? line->index : -1);
}

void GraphLines::OnCopy()
{
    const GraphViewState& s = m_window.state;
    // Without a selected free-form line the clipboard keeps what it has.
    const std::optional<GraphAnnotationRef> line = lines::LineOfStroke(s, s.m_selectedStroke);
    if (line && line->kind == GraphAnnotationRef::FreeLine)
        CopyFreeLine(line->index);
}

void GraphLines::OnCut()
{
    // Copying comes first, as the record is gone after OnDelete. Both look up the same selected
    // stroke.
    OnCopy();
    OnDelete();
}

void GraphLines::CopyFreeLine(int32_t index)
{
    // An index outside the records makes at() throw instead of reading past the end.
    PutClipboardBlock(&m_window.view, ClipboardFormat::Line,
                      LineBlockImage(m_window.state.m_freeLineRecords.at(static_cast<size_t>(index))));
}

void GraphLines::ShowDrawnVertex()
{
    PointDialogPort* dialog = m_window.pointDialog();
    if (!dialog || !m_window.tools.drawing())
        return;
    // The dialog reads its vertex from the single m_vertices object, so this has to be switched to
    // the line being drawn before ShowVertex; ShowLineVertex does the same with SetLine.
    m_vertices.FollowDrawing();
    dialog->ShowVertex(m_window.pointSubject(), m_vertices);
}

void GraphLines::ShowLineVertex(int32_t line)
{
    // A negative `line` is accepted and ignored, so the result of editedLine() can be passed in
    // unchecked.
    PointDialogPort* dialog = m_window.pointDialog();
    if (!dialog || line < 0)
        return;
    m_vertices.SetLine(line);
    dialog->ShowVertex(m_window.pointSubject(), m_vertices);
}

// ---- Painting.

void GraphLines::PaintAbove(QPainter& painter, GraphAnnotationRef annotation, QPoint origin)
{
    painter.save();
    // Turns view coordinates into the child window's own: with origin (30, 20), the view's point
    // (50, 60) is painted at (20, 40).
    painter.translate(-origin);
    LinePainter(m_window.tables()).PaintLinesAbove(painter, m_window.state, m_window.tools.shapeEditing(), annotation);
    painter.restore();
}

void GraphLines::Paint(QPainter& painter)
{
    const QWidget& view = m_window.view;
    const GraphTools& tools = m_window.tools;
    // Free-form lines are placed for the present view size before anything is drawn, so a resize
    // takes effect with the next painting. The callback reports the lines the tools are moving.
    lines::PlaceFreeLines(m_window.state, Geometry(), PixelRect{0, 0, view.width(), view.height()},
                          [&tools](int32_t line) {
                              return tools.moves({GraphAnnotationRef::FreeLine, line});
                          });
    // Lines may reach beyond the plot into the margins.
    painter.setClipping(false);
    const LinePainter painterOfLines(m_window.tables());
    painterOfLines.PaintLines(painter, m_window.state, m_window.tools.shapeEditing(), m_window.tools.drawing());
    // Painted last, so the cross lies on top of the lines.
    m_window.cross.Paint(painter, painterOfLines);
}

// ---- Curves and lines into each other.

void GraphLines::OnConvertToFreeLine()
{
    GraphViewState& s = m_window.state;
    m_window.tools.EndShapeEditing();
    const std::optional<CurveRef> curve = s.m_curves.CurveOfStroke(s.m_selectedStroke);
    // Two lookups are needed: `curve` leads to the format, `drawn` to the position in the device
    // strokes. The size check covers a stroke list that does not reach that position.
    const int drawn = StrokeOfSelection(s, s.m_selectedStroke);
    const StrokeList& strokes = m_window.deviceStrokes();
    if (!curve || drawn < 0 || static_cast<size_t>(drawn) >= strokes.size())
        return;
    const std::optional<std::vector<PixelPoint>> points = lines::StrokeLinePoints(strokes[static_cast<size_t>(drawn)]);
    if (!points)
        return;
    const CURVEFORMAT& format = s.m_curves.Format(*curve);
    // The width index goes into the line's pen as it is, while the outline needs it in pixels. The
    // curve itself is not removed here.
    lines::AddFreeLine(s, *points, {format.style, format.width, format.color}, PenWidth(format.width), Geometry());
    m_window.view.update();
    Message(lineString::CurveToLineDone, platform::mb::Ok | platform::mb::IconInformation);
}

void GraphLines::OnConvertToFunctionGraph(int32_t line)
{
    GraphViewState& s = m_window.state;
    m_window.tools.EndShapeEditing();
    if (line < 0)
        return;
    // Values are read before the dialog opens, so a line that cannot become a curve is refused
    // before a name is asked for.
    std::optional<lines::LineValues> values = lines::FreeLineValues(s, line);
    if (!values) {
        Message(lineString::NotSorted, platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    const std::vector<std::string> names = m_window.curveNamesInUse();
    // The views point into `names`, which must stay alive and unchanged until the suggestion is
    // made. If the generator returns 3, the dialog offers "A3".
    const std::vector<std::string_view> views(names.begin(), names.end());
    CNewFuncNameDlg dialog("A" + std::to_string(GenerateUniqueCurveName("A", 0, 0, views)), m_window.view.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    FreeCurveRequest request = lines::LineCurveRequest(s, std::move(*values), dialog.name(), m_window.axisTitle());
    // The axes stay: the curve lies exactly where the line was. The legend
    // and the data table follow as after any new curve.
    const FreeCurveResult result = CreateFreeCurves(s, std::move(request));
    s.m_legendOutdated = 1;
    // Formulas are computed before the table is refilled, so the table is filled from the new
    // results.
    m_window.recompileFormulas();
    GraphTableLink& table = m_window.table;
    table.Refill();
    // Both ends of the range are included: with first 4 and two curves created, curves 4 to 5 are
    // shown.
    table.ShowNewCurves(CurveKind::FreeCurve, result.first, result.first + result.created - 1);
    if (Message(lineString::DeleteLineQuestion, platform::mb::YesNo | platform::mb::IconQuestion) ==
        platform::answer::Yes)
        Delete(GraphAnnotationRef::FreeLine, line);
    // The new curve takes up a further curve stroke number, so the old selection could now mean a
    // different stroke. It is dropped whether or not the line was deleted.
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    if (const uint32_t hidden = HiddenCurvesMessage(result.created, result.shown);
        hidden != 0 && !table.ShowsNewCurves()) {
        // The text behind `hidden` belongs to another set of strings, which has to be registered
        // before Message loads it.
        RegisterCurveTransferStrings();
        Message(hidden, platform::mb::Ok | platform::mb::IconInformation);
    }
}
