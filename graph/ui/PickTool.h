#pragma once
// The default tool of a graph window: a left press picks the current curve
// and point, drags a line or the selected group, toggles a free-form line in
// the selection with Shift, or starts a selection band; a right press opens
// the context menu of what lies under it.
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class PickTool : public GraphTool {
public:
    explicit PickTool(const GraphToolParts& parts);

    void LeftPress(PixelPoint at, bool shift) override;
    void RightPress(PixelPoint at, QPoint global) override;

    // A Shift-press on a free-form line toggles it in the selection, a press
    // inside the selected group drags the group: true when the press did one
    // of them.
    bool PressOnSelection(PixelPoint at, bool shift);
    // A left press at `at` starts the drag of the selected group around it,
    // else a selection band (also from a press on a curve).
    void BeginObjectGesture(PixelPoint at);

private:
    // A press on a line selects it and drags it; false when no line lies there.
    bool PressOnLine(PixelPoint at);

    const GraphToolParts& m_parts;
};
