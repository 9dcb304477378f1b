// The label commands of a graph view, and the paste of labels, free-form
// lines and groups of both from the clipboard.
#include "graph/GraphLines.h"
#include "graph/ui/GraphView.h"

#include "core/AppSettings.h"
#include "core/ClipboardFormats.h"
#include "core/DefaultSettings.h"
#include "core/SettingsRecords.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphCommands.h"
#include "graph/ObjectSelection.h"
#include "graph/TextLabels.h"
#include "graph/ui/AnnotationClipboard.h"

#include <QCursor>

#include <variant>

namespace {

// Where a paste goes: the context menu's point, none when x < 0.
std::optional<PixelPoint> PastePointOf(PixelPoint point)
{
    // PasteTextLabel, PasteLine and PasteObjectGroup reset the point to (-1, -1) when they finish,
    // which this reads as none. A y below 0 alone does not make the point absent.
    return point.x >= 0 ? std::optional<PixelPoint>(point) : std::nullopt;
}

} // namespace

void CGraphView::RegisterLabelCommands()
{
    OnCommand(graphCmd::NewTextLabel, [this] { m_labels.NewTextLabelAt(m_placePoint); });
    // The format is captured by value because the returned handler outlives this call. The
    // clipboard is asked each time the handler runs, so the enabled state follows its present
    // contents.
    const auto offered = [](ClipboardFormat format) {
        return [format](frame::CCmdUI& ui) { ui.Enable(ClipboardOffers(format)); };
    };
    RegisterSelectionCommands();
    OnCommand(graphCmd::LegendOptions, [this] { OnLegendOptions(); });
    OnCommand(
        graphCmd::ObjectGroupPosition, [this] { OnObjectGroupPosition(); },
        [this](frame::CCmdUI& ui) { ui.Enable(m_objectGroup.exists()); });
    OnCommand(
        cmd::PasteTextLabel, [this] { OnPasteTextLabel(); }, offered(ClipboardFormat::TextLabel));
    OnCommand(
        cmd::PasteLine, [this] { OnPasteLine(); }, offered(ClipboardFormat::Line));
    OnCommand(
        cmd::PasteObjectGroup, [this] { OnPasteObjectGroup(); }, offered(ClipboardFormat::ObjectGroup));
}

// Takes the line by value and rewrites its place before appending it to the state. The callers
// clear the object group first, since this adds to the selection and may run several times for one
// group.
void CGraphView::PasteFreeLine(GraphFreeLineRecord line, std::optional<PixelPoint> groupReference)
{
    const std::optional<PixelPoint> pastePoint = PastePointOf(m_pastePoint);
    LINERECORD& r = line.record;
    const PixelPoint at = PastedPosition({r.x, r.y}, r.width, r.height, pastePoint, groupReference);
    r.x = at.x;
    r.y = at.y;
    const AnchorGeometry geometry = AnnotationGeometry();
    // The offsets are derived from the x and y just set, so the position must be settled first.
    // Otherwise the anchors would still describe the place the line was copied from.
    r.xOffset = PixelToAnchorX(geometry, r.x, r.width, r.xReferenceType, r.xValue);
    r.yOffset = PixelToAnchorY(geometry, r.y, r.height, r.yReferenceType, r.yValue);
    const int32_t index = lines::AppendFreeLine(m_state, std::move(line));
    m_objectGroup.SelectLine(index, {at.x, at.y, at.x + r.width, at.y + r.height}, true);
    update();
}

void CGraphView::OnPasteTextLabel()
{
    if (std::optional<TextLabelBlock> block = ReadTextLabelBlock(ClipboardBlock(ClipboardFormat::TextLabel))) {
        // Cleared once the block has been read, so an unreadable clipboard leaves the selection as
        // it was.
        m_objectGroup.Clear();
        m_labels.PasteLabel(std::move(*block), PastePointOf(m_pastePoint), std::nullopt);
    }
    // Reset even when nothing was pasted, so that a later paste does not reuse this point.
    m_pastePoint = {-1, -1};
}

void CGraphView::OnPasteLine()
{
    if (std::optional<GraphFreeLineRecord> line = ReadLineBlock(ClipboardBlock(ClipboardFormat::Line))) {
        m_objectGroup.Clear();
        PasteFreeLine(std::move(*line), std::nullopt);
    }
    m_pastePoint = {-1, -1};
}

void CGraphView::PasteAtCursor()
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    const std::optional<ClipboardFormat> format =
        CursorPasteFormat(ClipboardOffers, {cursor.x(), cursor.y()}, {0, 0, width(), height()});
    if (!format)
        return;
    // Set after the format check, so a refused paste leaves the point alone. The handler called
    // below reads it and resets it.
    m_pastePoint = {cursor.x(), cursor.y()};
    switch (*format) {
    case ClipboardFormat::ObjectGroup: OnPasteObjectGroup(); break;
    case ClipboardFormat::TextLabel: OnPasteTextLabel(); break;
    default: OnPasteLine(); break;
    }
}

void CGraphView::OnPasteObjectGroup()
{
    if (std::optional<ObjectGroupBlock> group = ReadObjectGroupBlock(ClipboardBlock(ClipboardFormat::ObjectGroup))) {
        m_objectGroup.Clear();
        // One reference serves all items, and the paste point is reset after the loop, so each
        // item is placed from the same two points.
        const PixelPoint reference{group->referenceX, group->referenceY};
        for (auto& item : group->items) {
            if (auto* label = std::get_if<TextLabelBlock>(&item))
                m_labels.PasteLabel(std::move(*label), PastePointOf(m_pastePoint), reference);
            else
                PasteFreeLine(std::move(std::get<GraphFreeLineRecord>(item)), reference);
        }
    }
    m_pastePoint = {-1, -1};
}
