/*
 * Builds selections of labels and free-form lines from a graph's records and decides how a
 * selection is copied and what is pasted. A group names its members by their positions in
 * m_labelRecords and m_freeLineRecords, so it goes stale when those vectors lose or reorder
 * entries. The graph and the group passed in stay unchanged: a changed selection is built afresh
 * from the records, which also measures its rectangle. ShownMembers drops stale positions, while
 * Regroup, MemberWindows and ToggleMember throw on them.
 */
#include "graph/ObjectSelection.h"

#include "graph/GraphViewState.h"

#include <algorithm>
#include <iterator>

PixelRect LabelWindow(const LABELRECORD& label)
{
    return {label.x, label.y, label.x + label.width, label.y + label.height};
}

PixelRect FreeLineWindow(const LINERECORD& line)
{
    return {line.x, line.y, line.x + line.width, line.y + line.height};
}

bool InsideBand(const PixelRect& band, const PixelRect& window)
{
    // The right and bottom edges are exclusive. With a band from 0 to 100, a label at x 80 and 20
    // wide ends at 100 and is left out, while one 19 wide is taken. A band whose left is not below
    // its right, or top not below bottom, contains nothing, so its corners must be ordered
    // beforehand.
    const auto inside = [&band](int x, int y) {
        return band.left <= x && x < band.right && band.top <= y && y < band.bottom;
    };
    return inside(window.left, window.top) && inside(window.right, window.bottom);
}

AnnotationGroup SelectInBand(const GraphViewState& graph, const PixelRect& band)
{
    AnnotationGroup group;
    // The loop position becomes the member's index in the group, so hidden records are passed over
    // but still counted.
    for (size_t i = 0; i < graph.m_labelRecords.size(); ++i) {
        const LABELRECORD& label = graph.m_labelRecords[i];
        if (label.visible != 0 && InsideBand(band, LabelWindow(label)))
            group.SelectTextLabel(static_cast<int32_t>(i), LabelWindow(label), true);
    }
    for (size_t i = 0; i < graph.m_freeLineRecords.size(); ++i) {
        const LINERECORD& line = graph.m_freeLineRecords[i].record;
        if (line.visible != 0 && InsideBand(band, FreeLineWindow(line)))
            group.SelectLine(static_cast<int32_t>(i), FreeLineWindow(line), true);
    }
    return group;
}

namespace {

// Rebuilds a group from bare indices, taking each window from the record as it is now. at() throws
// std::out_of_range for an index past the end, and for a negative one too, which the cast turns
// into a huge value.
AnnotationGroup GroupOf(const GraphViewState& graph, const std::vector<int32_t>& labels,
                        const std::vector<int32_t>& lines)
{
    AnnotationGroup group;
    for (int32_t index : labels)
        group.SelectTextLabel(index, LabelWindow(graph.m_labelRecords.at(static_cast<size_t>(index))), true);
    for (int32_t index : lines)
        group.SelectLine(index, FreeLineWindow(graph.m_freeLineRecords.at(static_cast<size_t>(index)).record), true);
    return group;
}

} // namespace

AnnotationGroup Regroup(const GraphViewState& graph, const AnnotationGroup& group)
{
    return GroupOf(graph, group.labels(), group.lines());
}

// Keeps the order of the group's own lists, so entry i belongs to label i of the group, and the
// lines follow after the last label.
std::vector<PixelRect> MemberWindows(const GraphViewState& graph, const AnnotationGroup& group)
{
    std::vector<PixelRect> windows;
    for (int32_t index : group.labels())
        windows.push_back(LabelWindow(graph.m_labelRecords.at(static_cast<size_t>(index))));
    for (int32_t index : group.lines())
        windows.push_back(FreeLineWindow(graph.m_freeLineRecords.at(static_cast<size_t>(index)).record));
    return windows;
}

AnnotationGroup ShownMembers(const GraphViewState& graph, const AnnotationGroup& group)
{
    // Runs on every paint: a member the graph no longer has counts as not shown.
    std::vector<int32_t> labels, lines;
    for (int32_t index : group.labels())
        if (index >= 0 && index < std::ssize(graph.m_labelRecords) &&
            graph.m_labelRecords[static_cast<size_t>(index)].visible != 0)
            labels.push_back(index);
    for (int32_t index : group.lines())
        if (index >= 0 && index < std::ssize(graph.m_freeLineRecords) &&
            graph.m_freeLineRecords[static_cast<size_t>(index)].record.visible != 0)
            lines.push_back(index);
    // The filtered lists can only be shorter, so equal sizes mean that nothing was dropped. The
    // group then goes back as it came, with its old rectangle: members that moved need Regroup.
    if (labels.size() == group.labels().size() && lines.size() == group.lines().size())
        return group;
    return GroupOf(graph, labels, lines);
}

// Every remaining member is looked up again, so all of them must still exist, not only the clicked
// object. Toggling the sole member gives an empty group.
AnnotationGroup ToggleMember(const GraphViewState& graph, const AnnotationGroup& group, GraphAnnotationRef object)
{
    std::vector<int32_t> labels = group.labels(), lines = group.lines();
    // Refers to one of the two local copies, so the edit below reaches the list handed to GroupOf.
    // Any kind other than TextLabel is treated as a line.
    std::vector<int32_t>& members = object.kind == GraphAnnotationRef::TextLabel ? labels : lines;
    const auto member = std::find(members.begin(), members.end(), object.index);
    if (member != members.end())
        members.erase(member);
    else
        members.push_back(object.index);
    return GroupOf(graph, labels, lines);
}

SelectionCopy SelectionCopyOf(const AnnotationGroup& group)
{
    // One label together with one line is already a Group; the single forms need the other list to
    // be empty.
    const size_t labels = group.labels().size(), lines = group.lines().size();
    if (labels + lines == 0)
        return SelectionCopy::Image;
    if (labels == 1 && lines == 0)
        return SelectionCopy::Label;
    if (labels == 0 && lines == 1)
        return SelectionCopy::Line;
    return SelectionCopy::Group;
}

std::optional<ClipboardFormat> CursorPasteFormat(const std::function<bool(ClipboardFormat)>& offers, PixelPoint cursor,
                                                 const PixelRect& client)
{
    // Tested first, so the clipboard is not asked at all while the cursor is outside.
    if (cursor.x < client.left || cursor.x >= client.right || cursor.y < client.top || cursor.y >= client.bottom)
        return std::nullopt;
    // The order is the preference: a clipboard that offers both a group and a label yields the
    // group, and the later formats are not asked for.
    for (ClipboardFormat format : {ClipboardFormat::ObjectGroup, ClipboardFormat::TextLabel, ClipboardFormat::Line})
        if (offers(format))
            return format;
    return std::nullopt;
}

// Walks the stacking order rather than the group's lists, so a member missing from
// m_annotationOrder is not copied. Visibility is not tested here; hidden members have to be
// removed beforehand with ShownMembers.
ObjectGroupBlock MakeObjectGroup(const GraphViewState& graph, const AnnotationGroup& group)
{
    ObjectGroupBlock block;
    const PixelRect& rect = group.rect();
    // Integer division drops the half pixel: edges 10 and 25 give 17.
    block.referenceX = (rect.left + rect.right) / 2;
    block.referenceY = (rect.top + rect.bottom) / 2;
    // The stacking order lists the newest first.
    for (auto a = graph.m_annotationOrder.rbegin(); a != graph.m_annotationOrder.rend(); ++a) {
        const auto selected = [a](const std::vector<int32_t>& members) {
            return std::find(members.begin(), members.end(), a->index) != members.end();
        };
        if (a->kind == GraphAnnotationRef::TextLabel && selected(group.labels()) &&
            a->index < static_cast<int32_t>(graph.m_labelRecords.size())) {
            // The text is read at the same index as the record, so m_labelTexts must run parallel
            // to m_labelRecords.
            const LABELRECORD& label = graph.m_labelRecords[static_cast<size_t>(a->index)];
            block.items.emplace_back(
                TextLabelBlock{label.width, label.height, label, graph.m_labelTexts[static_cast<size_t>(a->index)]});
        } else if (a->kind == GraphAnnotationRef::FreeLine && selected(group.lines()) &&
                   a->index < static_cast<int32_t>(graph.m_freeLineRecords.size())) {
            block.items.emplace_back(graph.m_freeLineRecords[static_cast<size_t>(a->index)]);
        }
    }
    return block;
}
