// The text labels of a graph view: creation, editing, dragging, the label's
// own copy, cut and delete, and the paste of labels, free-form lines and
// groups of both from the clipboard.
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

void CGraphView::RegisterLabelCommands()
{
    OnCommand(graphCmd::NewTextLabel, [this] { NewTextLabelAt(m_placePoint); });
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

void CGraphView::MakeTextBoxes()
{
    for (int32_t i = 0; i < static_cast<int32_t>(m_state.m_labelRecords.size()); ++i) {
        auto* box = new CTextBox(*this, *this, m_parts.frame.formatTables(), i);
        m_textBoxes.push_back(box);
        box->ApplyRecord();
    }
    // Raised from the bottom of the stored order up.
    for (auto a = m_state.m_annotationOrder.rbegin(); a != m_state.m_annotationOrder.rend(); ++a)
        if (a->kind == GraphAnnotationRef::TextLabel && a->index >= 0 && a->index < std::ssize(m_textBoxes))
            m_textBoxes[static_cast<size_t>(a->index)]->raise();
}

void CGraphView::AddAxisTitle()
{
    const DefaultSettings settings = m_parts.settings.Settings(SettingCopy::Project);
    std::optional<std::string> title = NewGraphAxisTitle(settings, m_state.m_isTimeGraph != 0);
    if (!title)
        return;
    LABELRECORD record = NewLabelRecord(settings.fonts[static_cast<size_t>(GraphFontKind::First)]);
    const QSize size = MeasureLabel(record, *title);
    AnchorAsXAxisTitle(record, size.width(), size.height());
    // Placed for the first time: where its anchors put it.
    const AnchorGeometry geometry = AnnotationGeometry();
    const int w = size.width(), h = size.height();
    PlaceAnnotationX(geometry, record.x, record.xReferencePixel, ResizeX(w, h, w, h, false), LabelXAnchor(record));
    PlaceAnnotationY(geometry, record.y, record.yReferencePixel, ResizeY(w, h, w, h, false), LabelYAnchor(record));
    const int32_t index = AddTextLabel(m_state, record, std::move(*title));
    auto* box = new CTextBox(*this, *this, m_parts.frame.formatTables(), index);
    m_textBoxes.push_back(box);
    box->ApplyRecord();
    box->raise();
}

void CGraphView::PlaceTextLabels()
{
    const AnchorGeometry geometry = AnnotationGeometry();
    for (CTextBox* box : m_textBoxes) {
        if (box->editing())
            continue;
        PlaceLabelAtAnchors(m_state.m_labelRecords[static_cast<size_t>(box->index())], geometry,
                            {0, 0, width(), height()});
        box->ApplyRecord();
    }
}

CTextBox* CGraphView::NewTextLabelAt(PixelPoint at)
{
    const DefaultSettings settings = m_parts.settings.Settings(SettingCopy::Project);
    LABELRECORD record = NewLabelRecord(settings.fonts[static_cast<size_t>(GraphFontKind::First)]);
    AnchorLabelAt(record, AnnotationGeometry(), at, record.width, record.height);
    const int32_t index = AddTextLabel(m_state, record, std::string());
    record.textLength = 0;
    auto* box = new CTextBox(*this, *this, m_parts.frame.formatTables(), index);
    m_textBoxes.push_back(box);
    box->ApplyRecord();
    box->StartEditing();
    return box;
}

const LABELRECORD& CGraphView::labelRecord(int32_t index) const
{
    return m_state.m_labelRecords.at(static_cast<size_t>(index));
}

const std::string& CGraphView::labelText(int32_t index) const
{
    return m_state.m_labelTexts.at(static_cast<size_t>(index));
}

void CGraphView::LabelMoved(int32_t index, PixelPoint at)
{
    LABELRECORD& r = m_state.m_labelRecords.at(static_cast<size_t>(index));
    AnchorLabelAt(r, AnnotationGeometry(), at, r.width, r.height);
    lines::RaiseAnnotation(m_state.m_annotationOrder, {GraphAnnotationRef::TextLabel, index});
}

bool CGraphView::LabelRightPressed(int32_t index, PixelPoint at, QPoint global)
{
    m_tools.DropLabel();
    EndShapeEditing();
    const std::vector<int32_t>& selected = m_objectGroup.labels();
    if (std::find(selected.begin(), selected.end(), index) == selected.end()) {
        HidePointDialog();
        ClearObjectSelection();
        return false;
    }
    // A label of a selected group opens the group's menu.
    if (m_objectGroup.count() < 2)
        return false;
    m_tools.OnRButtonDown(at, global);
    return true;
}

void CGraphView::LabelEditingStarted(int32_t)
{
    EndShapeEditing();
    ClearObjectSelection();
}

void CGraphView::LabelEditingEnded(int32_t index, const std::string& text)
{
    if (IsBlankLabelText(text)) {
        DeleteLabel(index);
        return;
    }
    LABELRECORD& r = m_state.m_labelRecords.at(static_cast<size_t>(index));
    m_state.m_labelTexts.at(static_cast<size_t>(index)) = text;
    r.textLength = static_cast<int32_t>(text.size());
    const QSize size = MeasureLabel(r, text);
    // The label keeps its place relative to its anchors with its new size.
    const AnchorGeometry geometry = AnnotationGeometry();
    const bool drawn = m_state.m_drawnOnce != 0;
    int referenceX = 0, referenceY = 0;
    PlaceAnnotationX(geometry, r.x, referenceX, ResizeX(size.width(), size.height(), r.width, r.height, drawn),
                     LabelXAnchor(r));
    PlaceAnnotationY(geometry, r.y, referenceY, ResizeY(size.width(), size.height(), r.width, r.height, drawn),
                     LabelYAnchor(r));
    r.xReferencePixel = referenceX;
    r.yReferencePixel = referenceY;
    AnchorLabelAt(r, geometry, {r.x, r.y}, size.width(), size.height());
    lines::RaiseAnnotation(m_state.m_annotationOrder, {GraphAnnotationRef::TextLabel, index});
    m_textBoxes.at(static_cast<size_t>(index))->ApplyRecord();
}

void CGraphView::CopyLabel(int32_t index)
{
    const LABELRECORD& r = labelRecord(index);
    PutClipboardBlock(this, ClipboardFormat::TextLabel, TextLabelBlockImage({r.width, r.height, r, labelText(index)}));
}

void CGraphView::CutLabel(int32_t index)
{
    CopyLabel(index);
    DeleteLabel(index);
}

void CGraphView::DeleteLabel(int32_t index)
{
    if (index < 0 || index >= std::ssize(m_textBoxes))
        return;
    m_objectGroup.Clear();
    CTextBox* box = m_textBoxes[static_cast<size_t>(index)];
    m_textBoxes.erase(m_textBoxes.begin() + index);
    // The window may be the one whose handler runs: it goes later.
    box->hide();
    box->deleteLater();
    DeleteTextLabel(m_state, index);
    for (CTextBox* later : m_textBoxes)
        if (later->index() > index)
            later->SetIndex(later->index() - 1);
}

void CGraphView::PasteLabel(TextLabelBlock block, std::optional<PixelPoint> groupReference)
{
    const std::optional<PixelPoint> pastePoint =
        m_pastePoint.x >= 0 ? std::optional<PixelPoint>(m_pastePoint) : std::nullopt;
    LABELRECORD& r = block.record;
    const PixelPoint at = PastedPosition({r.x, r.y}, block.width, block.height, pastePoint, groupReference);
    r.visible = 1;
    r.horizontalMargin = label::kMargin;
    r.verticalMargin = label::kMargin;
    const QSize size = MeasureLabel(r, block.text);
    AnchorLabelAt(r, AnnotationGeometry(), at, size.width(), size.height());
    const int32_t index = AddTextLabel(m_state, r, std::move(block.text));
    auto* box = new CTextBox(*this, *this, m_parts.frame.formatTables(), index);
    m_textBoxes.push_back(box);
    box->ApplyRecord();
    box->raise();
    m_objectGroup.SelectTextLabel(index, {at.x, at.y, at.x + size.width(), at.y + size.height()}, true);
}

void CGraphView::PasteFreeLine(GraphFreeLineRecord line, std::optional<PixelPoint> groupReference)
{
    const std::optional<PixelPoint> pastePoint =
        m_pastePoint.x >= 0 ? std::optional<PixelPoint>(m_pastePoint) : std::nullopt;
    LINERECORD& r = line.record;
    const PixelPoint at = PastedPosition({r.x, r.y}, r.width, r.height, pastePoint, groupReference);
    r.x = at.x;
    r.y = at.y;
    const AnchorGeometry geometry = AnnotationGeometry();
    r.xOffset = PixelToAnchorX(geometry, r.x, r.width, r.xReferenceType, r.xValue);
    r.yOffset = PixelToAnchorY(geometry, r.y, r.height, r.yReferenceType, r.yValue);
    const int32_t index = lines::AppendFreeLine(m_state, std::move(line));
    m_objectGroup.SelectLine(index, {at.x, at.y, at.x + r.width, at.y + r.height}, true);
    update();
}

void CGraphView::OnPasteTextLabel()
{
    if (std::optional<TextLabelBlock> block = ReadTextLabelBlock(ClipboardBlock(ClipboardFormat::TextLabel))) {
        m_objectGroup.Clear();
        PasteLabel(std::move(*block), std::nullopt);
    }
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
        const PixelPoint reference{group->referenceX, group->referenceY};
        for (auto& item : group->items) {
            if (auto* label = std::get_if<TextLabelBlock>(&item))
                PasteLabel(std::move(*label), reference);
            else
                PasteFreeLine(std::move(std::get<GraphFreeLineRecord>(item)), reference);
        }
    }
    m_pastePoint = {-1, -1};
}
