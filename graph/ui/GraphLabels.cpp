/*
 * Gives every label record of the graph's state its own text box and keeps the two in step by
 * index: position i in m_textBoxes, m_labelRecords and m_labelTexts is the same label. A new label
 * is first added to the state, and the index returned there goes to MakeTextBox. Later changes are
 * written to the record first, and ApplyRecord then brings the box in line with it. Pointer events
 * of the boxes go on to the graph's tools, which decide between selecting and dragging. Deleting a
 * label shifts the indices after it, so the selection is dropped and the later boxes are
 * renumbered.
 */
#include "graph/ui/GraphLabels.h"

#include "core/AppSettings.h"
#include "core/ClipboardFormats.h"
#include "core/DefaultSettings.h"
#include "core/SettingsRecords.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/TextLabels.h"
#include "graph/ui/AnnotationClipboard.h"
#include "graph/ui/GraphTools.h"

#include <algorithm>
#include <utility>

// m_state is bound through m_window because the parameter has been moved from by then; this relies
// on m_window being declared before m_state.
GraphLabels::GraphLabels(Window window)
    : m_window(std::move(window))
    , m_state(m_window.state)
{
}

CTextBox* GraphLabels::textBox(int32_t index) const
{
    return index >= 0 && index < std::ssize(m_textBoxes) ? m_textBoxes[static_cast<size_t>(index)] : nullptr;
}

// The record and its text must already be in the state, and `index` must equal the current number
// of boxes, since the box is appended. The view owns the box as its Qt parent, so the vector holds
// plain pointers.
CTextBox* GraphLabels::MakeTextBox(int32_t index)
{
    auto* box = new CTextBox(m_window.view, *this, m_window.tables(), index);
    m_textBoxes.push_back(box);
    box->ApplyRecord();
    return box;
}

void GraphLabels::MakeTextBoxes()
{
    // A stored size is that of the font where the record was written: each
    // label is sized to its text in the font it is drawn with here, and
    // placed by its anchors with the graph's first layout.
    for (int32_t i = 0; i < static_cast<int32_t>(m_state.m_labelRecords.size()); ++i) {
        LABELRECORD& r = m_state.m_labelRecords[static_cast<size_t>(i)];
        const QSize size = MeasureLabel(r, labelText(i));
        r.width = size.width();
        r.height = size.height();
        MakeTextBox(i);
    }
    // Raised from the bottom of the stored order up.
    for (auto a = m_state.m_annotationOrder.rbegin(); a != m_state.m_annotationOrder.rend(); ++a)
        if (a->kind == GraphAnnotationRef::TextLabel)
            if (CTextBox* box = textBox(a->index))
                box->raise();
}

void GraphLabels::AddAxisTitle()
{
    const DefaultSettings settings = m_window.settings.Settings(SettingCopy::Project);
    std::optional<std::string> title = NewGraphAxisTitle(settings, m_state.m_isTimeGraph != 0);
    // Without a title for this kind of graph no record is made at all.
    if (!title)
        return;
    LABELRECORD record = NewLabelRecord(settings.fonts[static_cast<size_t>(GraphFontKind::First)]);
    const QSize size = MeasureLabel(record, *title);
    // The anchors are chosen before placing, because LabelXAnchor and LabelYAnchor read them from
    // the record.
    AnchorAsXAxisTitle(record, size.width(), size.height());
    // Placed for the first time: where its anchors put it.
    const AnchorGeometry geometry = m_window.geometry();
    // The same size is passed as new and as old, since a title that was never placed has no
    // earlier size to grow from.
    const int w = size.width(), h = size.height();
    PlaceAnnotationX(geometry, record.x, record.xReferencePixel, ResizeX(w, h, w, h, false), LabelXAnchor(record));
    PlaceAnnotationY(geometry, record.y, record.yReferencePixel, ResizeY(w, h, w, h, false), LabelYAnchor(record));
    MakeTextBox(AddTextLabel(m_state, record, std::move(*title)))->raise();
}

void GraphLabels::PlaceTextLabels()
{
    const AnchorGeometry geometry = m_window.geometry();
    for (CTextBox* box : m_textBoxes) {
        // A label being typed into or dragged keeps its place; otherwise a layout in the middle of
        // it would pull the label back to its anchors.
        if (box->editing() || m_window.tools.moves({GraphAnnotationRef::TextLabel, box->index()}))
            continue;
        PlaceLabelAtAnchors(m_state.m_labelRecords[static_cast<size_t>(box->index())], geometry,
                            {0, 0, m_window.view.width(), m_window.view.height()});
        box->ApplyRecord();
    }
}

CTextBox* GraphLabels::NewTextLabelAt(PixelPoint at)
{
    const DefaultSettings settings = m_window.settings.Settings(SettingCopy::Project);
    LABELRECORD record = NewLabelRecord(settings.fonts[static_cast<size_t>(GraphFontKind::First)]);
    // There is no text to measure yet, so the new record's own width and height serve until
    // editing ends. If the text is still blank then, LabelEditingEnded deletes the label again.
    AnchorLabelAt(record, m_window.geometry(), at, record.width, record.height);
    const int32_t index = AddTextLabel(m_state, record, std::string());
    CTextBox* box = MakeTextBox(index);
    box->StartEditing();
    return box;
}

const LABELRECORD& GraphLabels::labelRecord(int32_t index) const
{
    // Unlike textBox, which answers null, a bad index throws std::out_of_range here; a negative
    // one becomes a huge size_t and throws too.
    return m_state.m_labelRecords.at(static_cast<size_t>(index));
}

const std::string& GraphLabels::labelText(int32_t index) const
{
    return m_state.m_labelTexts.at(static_cast<size_t>(index));
}

void GraphLabels::LabelMoved(int32_t index, PixelPoint at)
{
    LABELRECORD& r = m_state.m_labelRecords.at(static_cast<size_t>(index));
    AnchorLabelAt(r, m_window.geometry(), at, r.width, r.height);
    RaiseAnnotation(m_state.m_annotationOrder, {GraphAnnotationRef::TextLabel, index});
}

// Only the press names the label. The moves and the release that follow carry just a point, so the
// tools have to remember which label was pressed.
void GraphLabels::LabelPressed(int32_t index, PixelPoint at, bool shift)
{
    m_window.tools.LabelPress(index, at, shift);
}

void GraphLabels::PutToolAway()
{
    m_window.tools.PutToolAway();
}

void GraphLabels::LabelPointerMoved(PixelPoint at)
{
    m_window.tools.OnMouseMove(at);
}

void GraphLabels::LabelPointerReleased(PixelPoint at)
{
    m_window.tools.OnLButtonUp(at);
}

// Returns true only when the press was handed to the tools for the group's menu. An unselected
// label first clears the selection and gives false; a label selected alone gives false with its
// selection kept; one of three selected objects gives true.
bool GraphLabels::LabelRightPressed(int32_t index, PixelPoint at, QPoint global)
{
    m_window.tools.DropLabel();
    m_window.tools.EndShapeEditing();
    const std::vector<int32_t>& selected = m_window.selection.labels();
    if (std::find(selected.begin(), selected.end(), index) == selected.end()) {
        m_window.hidePointDialog();
        m_window.clearSelection();
        return false;
    }
    // A label of a selected group opens the group's menu.
    if (m_window.selection.count() < 2)
        return false;
    m_window.tools.OnRButtonDown(at, global);
    return true;
}

void GraphLabels::LabelEditingStarted(int32_t)
{
    m_window.tools.EndShapeEditing();
    m_window.clearSelection();
}

void GraphLabels::LabelEditingEnded(int32_t index, const std::string& text)
{
    if (IsBlankLabelText(text)) {
        DeleteLabel(index);
        return;
    }
    LABELRECORD& r = m_state.m_labelRecords.at(static_cast<size_t>(index));
    m_state.m_labelTexts.at(static_cast<size_t>(index)) = text;
    // The length is in bytes, so a character stored in several bytes counts more than once.
    r.textLength = static_cast<int32_t>(text.size());
    const QSize size = MeasureLabel(r, text);
    // The label keeps its place relative to its anchors with its new size.
    const AnchorGeometry geometry = m_window.geometry();
    // r.width and r.height must still hold the old size while the label is placed. For a text that
    // grows from 40 to 60 pixels wide, ResizeX gets 60 as the new width and 40 as the old one.
    const bool drawn = m_state.m_drawnOnce != 0;
    int referenceX = 0, referenceY = 0;
    PlaceAnnotationX(geometry, r.x, referenceX, ResizeX(size.width(), size.height(), r.width, r.height, drawn),
                     LabelXAnchor(r));
    PlaceAnnotationY(geometry, r.y, referenceY, ResizeY(size.width(), size.height(), r.width, r.height, drawn),
                     LabelYAnchor(r));
    r.xReferencePixel = referenceX;
    r.yReferencePixel = referenceY;
    // Anchored again from the place just found, so that the anchors match the new size.
    AnchorLabelAt(r, geometry, {r.x, r.y}, size.width(), size.height());
    RaiseAnnotation(m_state.m_annotationOrder, {GraphAnnotationRef::TextLabel, index});
    m_textBoxes.at(static_cast<size_t>(index))->ApplyRecord();
}

void GraphLabels::CopyLabel(int32_t index)
{
    // The size travels beside the record because PasteLabel needs the copied size to find the
    // position before it measures the text again.
    const LABELRECORD& r = labelRecord(index);
    PutClipboardBlock(&m_window.view, ClipboardFormat::TextLabel,
                      TextLabelBlockImage({r.width, r.height, r, labelText(index)}));
}

void GraphLabels::CutLabel(int32_t index)
{
    // The copy comes first, as deleting removes the record and text it reads.
    CopyLabel(index);
    DeleteLabel(index);
}

void GraphLabels::DeleteLabel(int32_t index)
{
    CTextBox* box = textBox(index);
    if (!box)
        return;
    // The selection holds label indices, which would point at other labels once the later ones
    // move down.
    m_window.selection.Clear();
    m_textBoxes.erase(m_textBoxes.begin() + index);
    // The window may be the one whose handler runs: it goes later.
    box->hide();
    box->deleteLater();
    DeleteTextLabel(m_state, index);
    // The deleted box has already left the vector. With five labels and index 2 deleted, boxes 3
    // and 4 become 2 and 3, matching the shortened records.
    for (CTextBox* later : m_textBoxes)
        if (later->index() > index)
            later->SetIndex(later->index() - 1);
}

void GraphLabels::PaintLinesAbove(QPainter& painter, int32_t index, QPoint origin)
{
    m_window.paintLinesAbove(painter, {GraphAnnotationRef::TextLabel, index}, origin);
}

void GraphLabels::PasteLabel(TextLabelBlock block, std::optional<PixelPoint> pastePoint,
                             std::optional<PixelPoint> groupReference)
{
    LABELRECORD& r = block.record;
    // The position is worked out with the copied size; the label is then measured afresh, since
    // its font may come out differently here.
    const PixelPoint at = PastedPosition({r.x, r.y}, block.width, block.height, pastePoint, groupReference);
    // Visibility and margins from the clipboard are overwritten, and this is done before
    // MeasureLabel is given the record.
    r.visible = 1;
    r.horizontalMargin = label::kMargin;
    r.verticalMargin = label::kMargin;
    const QSize size = MeasureLabel(r, block.text);
    AnchorLabelAt(r, m_window.geometry(), at, size.width(), size.height());
    const int32_t index = AddTextLabel(m_state, r, std::move(block.text));
    MakeTextBox(index)->raise();
    // The rectangle runs from the pasted corner by the new size: a 50 by 15 label at (10, 20)
    // gives (10, 20, 60, 35).
    m_window.selection.SelectTextLabel(index, {at.x, at.y, at.x + size.width(), at.y + size.height()}, true);
}

void GraphLabels::RepositionLabel(int32_t index, const LABELRECORD& old)
{
    RefitLabel(index, old);
    // The stored order and the box's window are both raised, so that the two stackings agree.
    RaiseAnnotation(m_state.m_annotationOrder, {GraphAnnotationRef::TextLabel, index});
    if (CTextBox* box = textBox(index))
        box->raise();
}

// The record must already carry the new look, while `old` supplies the former size and anchors.
// The first placement uses the old anchors to find where the resized label belongs, AnchorLabelAt
// then measures the new anchors from there, and the second placement goes by those. Swapping the
// steps would measure the new anchors from an outdated position.
void GraphLabels::RefitLabel(int32_t index, const LABELRECORD& old)
{
    LABELRECORD& r = m_state.m_labelRecords[static_cast<size_t>(index)];
    const QSize size = MeasureLabel(r, labelText(index));
    const AnchorGeometry geometry = m_window.geometry();
    const bool drawn = m_state.m_drawnOnce != 0;
    PlaceAnnotationX(geometry, r.x, r.xReferencePixel,
                     ResizeX(size.width(), size.height(), old.width, old.height, drawn), LabelXAnchor(old));
    PlaceAnnotationY(geometry, r.y, r.yReferencePixel,
                     ResizeY(size.width(), size.height(), old.width, old.height, drawn), LabelYAnchor(old));
    AnchorLabelAt(r, geometry, {r.x, r.y}, size.width(), size.height());
    // Placed again by the new anchor, whose reference pixels the record keeps.
    PlaceAnnotationX(geometry, r.x, r.xReferencePixel, ResizeX(size.width(), size.height(), 0, 0, drawn),
                     LabelXAnchor(r));
    PlaceAnnotationY(geometry, r.y, r.yReferencePixel, ResizeY(size.width(), size.height(), 0, 0, drawn),
                     LabelYAnchor(r));
    if (CTextBox* box = textBox(index))
        box->ApplyRecord();
}

void GraphLabels::FinishEditing()
{
    for (CTextBox* box : m_textBoxes)
        box->FinishEditing();
}
