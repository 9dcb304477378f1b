#pragma once
// What the interaction tools of a graph window work with: the window, the
// graph's state, the window's tools, and the parts of the window each tool
// reaches for.
#include "graph/AnnotationAnchor.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <functional>

class AnnotationGroup;
class GraphToolControl;
class GraphViewState;
class QWidget;

struct GraphToolParts {
    QWidget& view;
    GraphViewState& state;
    GraphToolControl& tools;
    // The selected labels and free-form lines.
    AnnotationGroup& selection;
    // The window of label `index` follows its record's place.
    std::function<void(int32_t index)> placeLabelWindow;
    // The geometry the anchors of the annotations measure against.
    std::function<AnchorGeometry()> annotationGeometry;
    // The axes take the limits of the band from `anchor` to `end`.
    std::function<void(PixelPoint anchor, PixelPoint end)> zoomToBand;
    // The cursor shows the drawing tool waiting, else the arrow.
    std::function<void()> showToolCursor;
};
