/*
 * Builds, splits, anchors and stores text labels without touching a window. A label lives in three
 * places of the graph that must agree: its record, its text at the same index, and an entry in the
 * annotation order that refers to that index. AddTextLabel and DeleteTextLabel change all three
 * together; the other functions work on a single record or on plain text.
 */
#include "graph/TextLabels.h"

#include "core/GraphRecord.h"
#include "graph/AnnotationGroup.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"

#include <algorithm>

LABELRECORD NewLabelRecord(const GraphFontBlock& font)
{
    LABELRECORD label;
    label.visible = 1;
    label.faceName = font.faceName;
    // The copied name may fill the whole array, so the last character is forced to be the
    // terminator.
    label.faceName.back() = '\0';
    label.fontSize = font.size;
    label.border = font.border;
    label.width = label::kNewWidth;
    label.height = label::kNewHeight;
    label.horizontalMargin = label::kMargin;
    label.verticalMargin = label::kMargin;
    label.textLimit = label::kTextLimit;
    return label;
}

std::optional<std::string> NewGraphAxisTitle(const DefaultSettings& project, bool timeGraph)
{
    const std::string_view title = FixedTextView(project.axisTitles[timeGraph ? 0 : 1]);
    if (title.find_first_not_of(" \t") == std::string_view::npos)
        return std::nullopt;
    return std::string(title);
}

void AnchorAsXAxisTitle(LABELRECORD& label, int width, int height)
{
    // Room for the tick labels between the axis and the title.
    constexpr int kGapBelowAxis = 24;
    label.width = width;
    label.height = height;
    label.xReferenceType = anchor::kPlotCentre;
    // The offset runs from the plot's centre to the label's left edge: a label 100 wide gets -50,
    // which centres it.
    label.xOffset = -width / 2;
    label.yReferenceType = anchor::kPlotLow;
    label.yOffset = height + kGapBelowAxis;
}

std::vector<std::string> LabelLines(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a CR elsewhere stays in the line. "a\r\nb"
        // gives "a" and "b", and "a\n" gives "a" and an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(text[i]);
    }
    return lines;
}

std::string JoinLabelLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

bool IsBlankLabelText(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void AnchorLabelAt(LABELRECORD& label, const AnchorGeometry& geometry, PixelPoint at, int width, int height)
{
    label.x = at.x;
    label.y = at.y;
    label.width = width;
    label.height = height;
    // The reference types already in the record decide what is measured here, so set them before
    // the call.
    label.xOffset = PixelToAnchorX(geometry, at.x, width, label.xReferenceType, label.xValue);
    label.yOffset = PixelToAnchorY(geometry, at.y, height, label.yReferenceType, label.yValue);
}

AnchorAxis LabelXAnchor(const LABELRECORD& label)
{
    return {label.xReferenceType, label.xOffset, label.xValue};
}

AnchorAxis LabelYAnchor(const LABELRECORD& label)
{
    return {label.yReferenceType, label.yOffset, label.yValue};
}

void PlaceLabelAtAnchors(LABELRECORD& label, const AnchorGeometry& geometry, const PixelRect& client)
{
    const AnchorAxis x = LabelXAnchor(label);
    const AnchorAxis y = LabelYAnchor(label);
    const PixelRect box{label.x, label.y, label.x + label.width, label.y + label.height};
    const AnnotationPlace place = PlaceAnnotation(geometry, client, box, x, y);
    label.visible = place.visible ? 1 : 0;
    // Only the visible flag changes for a hidden label.
    if (!place.visible)
        return;
    label.x = place.left;
    label.y = place.top;
    // An axis without a reference line keeps the pixel it had.
    label.xReferencePixel = ReferenceLineX(geometry, x).value_or(label.xReferencePixel);
    label.yReferencePixel = ReferenceLineY(geometry, y).value_or(label.yReferencePixel);
}

PixelPoint PastedPosition(PixelPoint stored, int width, int height, std::optional<PixelPoint> pastePoint,
                          std::optional<PixelPoint> groupReference)
{
    // A negative x counts as no paste point.
    if (!pastePoint || pastePoint->x < 0)
        return stored;
    // Stored at (120, 80) with reference (100, 50), a member pasted at (300, 200) lands at (320,
    // 230).
    if (groupReference)
        return {pastePoint->x + stored.x - groupReference->x, pastePoint->y + stored.y - groupReference->y};
    return {pastePoint->x - width / 2, pastePoint->y - height / 2};
}

int32_t AddTextLabel(GraphViewState& graph, const LABELRECORD& record, std::string text)
{
    const auto index = static_cast<int32_t>(graph.m_labelRecords.size());
    graph.m_labelRecords.push_back(record);
    graph.m_labelRecords.back().textLength = static_cast<int32_t>(text.size());
    graph.m_labelTexts.push_back(std::move(text));
    // The front of the order is the top of the stack. The index is taken before push_back, so it
    // names the new record.
    graph.m_annotationOrder.insert(graph.m_annotationOrder.begin(), {GraphAnnotationRef::TextLabel, index});
    return index;
}

void DeleteTextLabel(GraphViewState& graph, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(graph.m_labelRecords.size()))
        return;
    graph.m_labelRecords.erase(graph.m_labelRecords.begin() + index);
    // The text list may be shorter than the record list, so it has its own bounds check.
    if (index < static_cast<int32_t>(graph.m_labelTexts.size()))
        graph.m_labelTexts.erase(graph.m_labelTexts.begin() + index);
    RemoveAnnotation(graph.m_annotationOrder, GraphAnnotationRef::TextLabel, index);
}
