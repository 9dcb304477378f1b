/*
 * Pastes annotations from the clipboard into the graph and selects them. Two points steer this:
 * the place point, which stays until the next menu opens, and the optional paste point, which one
 * paste uses up. The menu and PasteAtCursor set the paste point, and the three paste handlers read
 * it and then reset it. Labels are handed to GraphLabels, while free-form lines are placed and
 * measured here.
 */
#include "graph/ui/GraphAnnotationPastes.h"

#include "core/ClipboardFormats.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "graph/AnnotationClipboardBlocks.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/ObjectSelection.h"
#include "graph/TextLabels.h"
#include "graph/ui/AnnotationClipboard.h"
#include "graph/ui/GraphLabels.h"

#include <QCursor>
#include <QWidget>

#include <variant>

GraphAnnotationPastes::GraphAnnotationPastes(Window window)
    : m_window(std::move(window))
{
}

void GraphAnnotationPastes::RegisterCommands(frame::CCmdTarget& commands)
{
    // The place point is read when the command runs, not when it is registered, so the latest menu
    // position counts.
    commands.OnCommand(graphCmd::NewTextLabel, [this] { m_window.labels.NewTextLabelAt(m_placePoint); });
    // Builds an update handler for one format. The format is captured by value because the handler
    // outlives this call.
    const auto offered = [](ClipboardFormat format) {
        return [format](frame::CCmdUI& ui) { ui.Enable(ClipboardOffers(format)); };
    };
    commands.OnCommand(
        cmd::PasteTextLabel, [this] { OnPasteTextLabel(); }, offered(ClipboardFormat::TextLabel));
    commands.OnCommand(
        cmd::PasteLine, [this] { OnPasteLine(); }, offered(ClipboardFormat::Line));
    commands.OnCommand(
        cmd::PasteObjectGroup, [this] { OnPasteObjectGroup(); }, offered(ClipboardFormat::ObjectGroup));
}

void GraphAnnotationPastes::MenuOpensAt(PixelPoint at, bool pasteEntries)
{
    // A menu without paste entries moves only the place point and leaves the paste point
    // untouched.
    m_placePoint = at;
    if (pasteEntries)
        m_pastePoint = at;
}

void GraphAnnotationPastes::PasteFreeLine(GraphFreeLineRecord line, std::optional<PixelPoint> groupReference)
{
    LINERECORD& r = line.record;
    const PixelPoint at = PastedPosition({r.x, r.y}, r.width, r.height, m_pastePoint, groupReference);
    r.x = at.x;
    r.y = at.y;
    const AnchorGeometry geometry = m_window.geometry();
    // The offsets are derived from r.x and r.y, so the new position has to be written first.
    r.xOffset = PixelToAnchorX(geometry, r.x, r.width, r.xReferenceType, r.xValue);
    r.yOffset = PixelToAnchorY(geometry, r.y, r.height, r.yReferenceType, r.yValue);
    const int32_t index = lines::AppendFreeLine(m_window.state, std::move(line));
    m_window.selection.SelectLine(index, {at.x, at.y, at.x + r.width, at.y + r.height}, true);
    m_window.view.update();
}

void GraphAnnotationPastes::OnPasteTextLabel()
{
    if (std::optional<TextLabelBlock> block = ReadTextLabelBlock(ClipboardBlock(ClipboardFormat::TextLabel))) {
        m_window.selection.Clear();
        m_window.labels.PasteLabel(std::move(*block), m_pastePoint, std::nullopt);
    }
    // Reset outside the condition, so an unreadable clipboard block uses up the point too and a
    // later paste cannot inherit it.
    m_pastePoint.reset();
}

void GraphAnnotationPastes::OnPasteLine()
{
    if (std::optional<GraphFreeLineRecord> line = ReadLineBlock(ClipboardBlock(ClipboardFormat::Line))) {
        m_window.selection.Clear();
        PasteFreeLine(std::move(*line), std::nullopt);
    }
    m_pastePoint.reset();
}

void GraphAnnotationPastes::PasteAtCursor()
{
    QWidget& view = m_window.view;
    const QPoint cursor = view.mapFromGlobal(QCursor::pos());
    // The cursor is in view coordinates, so a view 400 wide and 300 high is tested as the
    // rectangle 0, 0, 400, 300.
    const std::optional<ClipboardFormat> format =
        CursorPasteFormat(ClipboardOffers, {cursor.x(), cursor.y()}, {0, 0, view.width(), view.height()});
    if (!format)
        return;
    // Set only once a format is found. Whichever handler runs below resets it, so nothing is left
    // to undo here.
    m_pastePoint = PixelPoint{cursor.x(), cursor.y()};
    switch (*format) {
    case ClipboardFormat::ObjectGroup: OnPasteObjectGroup(); break;
    case ClipboardFormat::TextLabel: OnPasteTextLabel(); break;
    default: OnPasteLine(); break;
    }
}

void GraphAnnotationPastes::OnPasteObjectGroup()
{
    if (std::optional<ObjectGroupBlock> group = ReadObjectGroupBlock(ClipboardBlock(ClipboardFormat::ObjectGroup))) {
        // Cleared once before the loop. Clearing for each item would drop the members already
        // pasted and selected.
        m_window.selection.Clear();
        // All items get the same reference and paste point, which is why the point is reset only
        // after the loop.
        const PixelPoint reference{group->referenceX, group->referenceY};
        for (auto& item : group->items) {
            if (auto* label = std::get_if<TextLabelBlock>(&item))
                m_window.labels.PasteLabel(std::move(*label), m_pastePoint, reference);
            else
                PasteFreeLine(std::move(std::get<GraphFreeLineRecord>(item)), reference);
        }
    }
    m_pastePoint.reset();
}
