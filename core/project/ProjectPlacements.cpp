#include "core/project/ProjectPlacements.h"

#include <array>
#include <cmath>

namespace {

int32_t Scaled(double value, double factor)
{
    return static_cast<int32_t>(std::lround(value * factor));
}

// How a label keeps its place along one axis when the client area changes.
enum AnchorCode : int32_t {
    LastAnchored = 5, // codes 0 to 5 follow their anchor point
    NearEdge = 6,
    FarEdge = 7,
    Centre = 8,
};

// One axis of a label: position and size, anchor code, offset from the
// anchor, the anchor pixel written back, and the two codes whose offset is
// measured from the label's far edge (1 and 3 across, 1 and 2 down).
struct LabelAxis {
    int32_t& position;
    int32_t size;
    int32_t& anchor;
    int32_t code;
    int32_t& offset;
    std::array<int32_t, 2> fromFarEdge;
};

void MoveLabelAxis(LabelAxis axis, double factor)
{
    const int32_t p = axis.position, s = axis.size;
    switch (axis.code) {
    case NearEdge: axis.position = Scaled(p, factor); return;
    case FarEdge: axis.position = Scaled(p + s, factor) - s; return;
    case Centre: axis.position = static_cast<int32_t>(std::lround((p + s / 2.0) * factor - s / 2.0)); return;
    default: break;
    }
    if (axis.code < 0 || axis.code > LastAnchored)
        return;
    // The anchor is where the label's own offset puts it: the stored anchor
    // pixel may be that of an earlier anchoring.
    const bool fromFarEdge = axis.code == axis.fromFarEdge[0] || axis.code == axis.fromFarEdge[1];
    const int32_t a = p + (fromFarEdge ? s : 0) - axis.offset;
    const int32_t movedAnchor = Scaled(a, factor);
    if (p >= a) // beyond its anchor: keeps its distance
        axis.position = movedAnchor + (p - a);
    else if (p + s <= a) // before its anchor: scaled with it
        axis.position = Scaled(p, factor);
    else // around its anchor: keeps the anchor's place in it
        axis.position = movedAnchor - (a - p);
    axis.anchor = movedAnchor;
    axis.offset = axis.position + (fromFarEdge ? s : 0) - movedAnchor;
}

// Labels of files that keep no label size: position and offset scaled,
// size and anchor cleared.
void ScaleSizelessLabel(LABELRECORD& label, const PlacementScale& factors)
{
    label.x = Scaled(label.x, factors.x);
    label.y = Scaled(label.y, factors.y);
    label.xOffset = Scaled(label.xOffset, factors.x);
    label.yOffset = Scaled(label.yOffset, factors.y);
    label.width = label.height = 0;
    label.xReferencePixel = label.yReferencePixel = 0;
}

} // namespace

PlacementScale ScaleOf(const ReferenceSize& stored, const ReferenceSize& current)
{
    PlacementScale scale;
    if (stored.width > 0)
        scale.x = static_cast<double>(current.width) / stored.width;
    if (stored.height > 0)
        scale.y = static_cast<double>(current.height) / stored.height;
    return scale;
}

void ScaleGraphEntry(GRAPHRECORD& graph, const PlacementScale& scale, const GraphWindowFrame& frame,
                     const ProjectFileWriter& writer)
{
    ScalePlacement(graph.placement, scale);
    const WINDOWPLACEMENT& p = graph.placement;
    const int32_t clientWidth = p.normalRight - p.normalLeft - 2 * (frame.edgeX + frame.frameX);
    const int32_t clientHeight = p.normalBottom - p.normalTop - 2 * (frame.edgeY + frame.frameY) - frame.caption;
    // Labels move with the client area; files without a stored client size
    // move them with the reference size.
    PlacementScale labelFactors = scale;
    if (FileHolds(writer, ProjectItem::GraphClientSize)) {
        if (graph.clientWidth > 0)
            labelFactors.x = static_cast<double>(clientWidth) / graph.clientWidth;
        if (graph.clientHeight > 0)
            labelFactors.y = static_cast<double>(clientHeight) / graph.clientHeight;
    }
    graph.clientWidth = clientWidth;
    graph.clientHeight = clientHeight;

    const bool sized = FileHolds(writer, ProjectItem::LabelSizes);
    const bool sizedWhenInside = FileHolds(writer, ProjectItem::LabelSizesWhenInside);
    for (LABELRECORD& label : graph.labels) {
        const bool inside = static_cast<int64_t>(label.x) + label.width <= 2 * static_cast<int64_t>(clientWidth) &&
            static_cast<int64_t>(label.y) + label.height <= 2 * static_cast<int64_t>(clientHeight);
        if (!sized && !(sizedWhenInside && inside)) {
            ScaleSizelessLabel(label, labelFactors);
            continue;
        }
        MoveLabelAxis({label.x, label.width, label.xReferencePixel, label.xReferenceType, label.xOffset, {1, 3}},
                      labelFactors.x);
        MoveLabelAxis({label.y, label.height, label.yReferencePixel, label.yReferenceType, label.yOffset, {1, 2}},
                      labelFactors.y);
    }
    if (FileHolds(writer, ProjectItem::GraphOrderAndTable))
        ScalePlacement(graph.tableState.placement, scale);
}

void ScaleProjectPlacements(ProjectImage& image, const ReferenceSize& current, const GraphWindowFrame& frame)
{
    const PlacementScale scale = ScaleOf(image.referenceSize, current);
    auto scaleWindow = [&scale](WINDOWPLACEMENT& placement) {
        if (placement.normalLeft < placement.normalRight)
            ScalePlacement(placement, scale);
    };
    for (SubroutineEntry& subroutine : image.subroutines)
        scaleWindow(subroutine.view.placement);
    for (PRGVIEWDATA& view : image.programWindows)
        scaleWindow(view.placement);
    for (UserArrayEntry& array : image.arrays)
        scaleWindow(array.view.placement);
    scaleWindow(image.infoWindow.placement);
    for (GRAPHRECORD& graph : image.graphs)
        ScaleGraphEntry(graph, scale, frame, image.header.writer);
}
