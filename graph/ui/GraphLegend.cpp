/*
 * Manages the single legend window of a graph together with the state flags that say whether it
 * exists, is outdated, was deleted or is just being made. The rows are given to a CLegend when it
 * is constructed, so a change of curves replaces the whole window and carries its position and
 * font over. Upkeep drives this by restoring, rebuilding or adding the legend as the flags
 * require, while the registered commands do the same on request. What the user does in the legend
 * comes back through the Legend methods, which set the selected stroke, end other interactions or
 * run a command of the graph.
 */
#include "graph/ui/GraphLegend.h"

#include "core/GraphRecord.h"
#include "frame/CmdTarget.h"
#include "graph/GraphCommands.h"
#include "graph/GraphViewState.h"
#include "graph/ui/GraphTools.h"

#include <algorithm>

GraphLegend::GraphLegend(Window window)
    : m_window(std::move(window))
{
}

// Only builds the window: the caller stores it in m_legend, lays it out and shows it. Callers run
// Discard first, or the former legend would stay behind as a child of the view.
CLegend* GraphLegend::Make(const LegendFont& font)
{
    const frame::FormatTables& tables = m_window.tables();
    return new CLegend(m_window.view, *this, BuildLegendRows(m_window.state, m_window.modelData, tables), font, tables);
}

void GraphLegend::Discard()
{
    if (!m_legend)
        return;
    // A legend clicked last holds its window's keyboard focus; the graph takes
    // it back, so that its keys (Ctrl+V) do not land in whatever widget of the
    // main window would come next.
    if (m_legend->window()->focusWidget() == m_legend)
        m_window.view.setFocus(Qt::OtherFocusReason);
    // Hidden at once but destroyed later, because the call may come from one of the legend's own
    // handlers. Clearing the pointer lets the code that follows see no legend straight away.
    m_legend->hide();
    m_legend->deleteLater();
    m_legend = nullptr;
}

// Needs an existing legend whose layout is computed. Each call takes a new stamp: with the counter
// at 7 the legend gets 7 and the counter becomes 8.
void GraphLegend::ShowAtPlace()
{
    m_legend->ApplyPosition();
    m_legend->raise();
    m_legend->SetCreationStamp(m_window.state.m_zOrderCounter++);
    m_legend->update();
}

void GraphLegend::RegisterCommands(frame::CCmdTarget& commands, const PixelPoint& placePoint)
{
    commands.OnCommand(graphCmd::RebuildLegend, [this] { Rebuild(); });
    // The point is captured by reference and read when the command runs, so it must outlive the
    // registration, as must this object.
    commands.OnCommand(graphCmd::AddLegendHere, [this, &placePoint] { AddAt(placePoint); });
    commands.OnCommand(graphCmd::AddLegend, [this] { AddTopRight(); });
    commands.OnCommand(graphCmd::DeleteLegend, [this] { Delete(); });
}

void GraphLegend::Rebuild()
{
    GraphViewState& s = m_window.state;
    // Before the first drawing the outdated mark is left set, so a later Upkeep still rebuilds.
    if (s.m_drawnOnce == 0)
        return;
    s.m_legendOutdated = 0;
    if (!m_legend)
        return;
    // Position and font are copied, since the legend they belong to is about to be discarded.
    const LegendPosition remembered = m_legend->position();
    const LegendFont font = m_legend->font();
    Discard();
    m_legend = Make(font);
    LegendPosition& position = m_legend->position();
    position = remembered;
    // Without rows the legend waits hidden, keeping its place and size for
    // the rebuild that finds rows again.
    if (m_legend->entryCount() == 0)
        return;
    m_legend->ComputeLayout();
    // The layout may have changed the size, so the remembered width and height are passed as the
    // old ones.
    PlaceRebuiltLegend(m_window.geometry(), position, remembered.width, remembered.height, s.m_drawnOnce != 0);
    ShowAtPlace();
}

void GraphLegend::AddAt(PixelPoint at)
{
    GraphViewState& s = m_window.state;
    // While this mark is set, Upkeep neither rebuilds the legend nor adds another.
    s.m_creatingLegend = 1;
    Discard();
    m_legend = Make(LegendFontOf(s));
    s.m_hasLegend = 1;
    LegendPosition& position = m_legend->position();
    position.x = at.x;
    // The top edge stays at least one pixel down: a click at y = 0 places the legend at 1.
    position.y = std::max(at.y, 1);
    m_legend->ComputeLayout();
    position.MeasureAnchors(m_window.geometry());
    ShowAtPlace();
    s.m_legendDeleted = 0;
    s.m_creatingLegend = 0;
}

void GraphLegend::AddTopRight()
{
    // Added as at a point, then moved to the corner and anchored there.
    AddAt({0, 0});
    LegendPosition& position = m_legend->position();
    // The width is known only after AddAt has laid the legend out. In a view 800 wide, a legend of
    // 120 starts at x = 680.
    position.x = m_window.view.width() - position.width;
    position.y = 1;
    position.xTypeChosen = anchor::kWindowEnd;
    position.yTypeChosen = anchor::kWindowStart;
    // Measured again because AddAt anchored the legend at the opposite corner.
    position.MeasureAnchors(m_window.geometry());
    ShowAtPlace();
}

void GraphLegend::Delete()
{
    if (!m_legend)
        return;
    Discard();
    m_window.state.m_hasLegend = 0;
    // Tells Upkeep that the legend was removed on purpose; otherwise the next outdated mark would
    // bring it back.
    m_window.state.m_legendDeleted = 1;
}

void GraphLegend::Restore(const LegendRecord& record)
{
    GraphViewState& s = m_window.state;
    LegendPosition position;
    // The state's font is the starting value that ReadLegendRecord may replace, and Make needs the
    // result.
    LegendFont font = LegendFontOf(s);
    ReadLegendRecord(record, position, font);
    Discard();
    m_legend = Make(font);
    s.m_hasLegend = 1;
    m_legend->position() = position;
    m_legend->ComputeLayout();
    LegendPosition& p = m_legend->position();
    const AnchorGeometry geometry = m_window.geometry();
    const bool drawn = s.m_drawnOnce != 0;
    // Old and new size are the same here, so the legend is placed by its stored anchors without a
    // change of size.
    PlaceAnnotationX(geometry, p.x, p.xReferencePixel, ResizeX(p.width, p.height, p.width, p.height, drawn), p.xAnchor);
    PlaceAnnotationY(geometry, p.y, p.yReferencePixel, ResizeY(p.width, p.height, p.width, p.height, drawn), p.yAnchor);
    ShowAtPlace();
}

void GraphLegend::SelectCurve(int32_t stroke)
{
    if (m_legend)
        m_legend->SelectCurve(stroke);
}

void GraphLegend::ClearSelection()
{
    if (m_legend)
        m_legend->ClearSelection();
}

bool GraphLegend::Write(GRAPHRECORD& record) const
{
    // Without a legend the record is left untouched.
    if (!m_legend)
        return false;
    record.legendPresent = 1;
    record.legend = MakeLegendRecord(m_legend->position(), m_legend->font());
    return true;
}

void GraphLegend::PlaceInWindow()
{
    // A dragged legend follows the pointer, not its anchors, and one without rows stays hidden.
    if (!m_legend || m_legend->dragging() || m_legend->entryCount() == 0)
        return;
    const PixelRect client{0, 0, m_window.view.width(), m_window.view.height()};
    const bool visible = PlaceLegend(m_window.geometry(), client, m_legend->position());
    if (visible)
        m_legend->ApplyPosition();
    m_legend->setVisible(visible);
}

// The order matters: a legend that the state has but no window shows is restored first, so the
// outdated check can then rebuild it. The steps after that are skipped while a legend is being
// made.
void GraphLegend::Upkeep()
{
    GraphViewState& s = m_window.state;
    if (s.m_hasLegend != 0 && !m_legend)
        Restore(s.m_legendRecord);
    if (m_legend && s.m_legendOutdated != 0 && s.m_creatingLegend == 0)
        Rebuild();
    if (s.m_creatingLegend != 0)
        return;
    // With no curves left there is nothing for a legend to catch up with.
    if (s.m_curves.modelFunctionCount() == 0 && s.m_curves.modelCurveCount() == 0 && s.m_curves.shownCurveCount() == 0)
        s.m_legendOutdated = 0;
    if (!m_legend && s.m_legendOutdated != 0) {
        // A deleted legend only has its mark cleared. If there are no entries yet, the mark stays
        // set and the next call tries again.
        if (s.m_legendDeleted != 0)
            s.m_legendOutdated = 0;
        else if (HasLegendEntries(s))
            AddTopRight();
    }
}

void GraphLegend::PaintLegendLinesAbove(QPainter& painter, QPoint origin)
{
    m_window.paintLinesAbove(painter, {GraphAnnotationRef::Legend, 0}, origin);
}

bool GraphLegend::LegendDrawnOnce() const
{
    return m_window.state.m_drawnOnce != 0;
}

void GraphLegend::LegendPressed(bool rightButton)
{
    m_window.tools.EndShapeEditing();
    if (rightButton)
        m_window.hidePointDialog();
    m_window.clearSelection();
}

// Unlike SelectStroke, which only records the stroke, this also shows the current point and
// repaints the graph.
void GraphLegend::PickLegendCurve(int32_t stroke)
{
    m_window.state.m_selectedStroke = stroke;
    m_window.showCurrentPoint();
    m_window.view.update();
}

void GraphLegend::SelectStroke(int32_t stroke)
{
    m_window.state.m_selectedStroke = stroke;
}

void GraphLegend::OpenLegendCurve(int32_t stroke)
{
    // Set before the command runs, because the command acts on the selected stroke.
    m_window.state.m_selectedStroke = stroke;
    RunLegendCommand(IsFormulaStroke(stroke) ? graphCmd::Formula : graphCmd::FormatSelectedObject);
}

bool GraphLegend::IsFormulaStroke(int32_t stroke) const
{
    const std::optional<CurveRef> curve = m_window.state.m_curves.CurveOfStroke(stroke);
    // A stroke that belongs to no curve counts as not being a formula.
    return curve && curve->kind == CurveKind::Formula;
}

void GraphLegend::RunLegendCommand(int command)
{
    m_window.commandRoute().Execute(command);
}

bool GraphLegend::ToolWaits() const
{
    return m_window.tools.waitingTool() != DrawingTool::None;
}

void GraphLegend::PutToolAway()
{
    m_window.tools.PutToolAway();
}
