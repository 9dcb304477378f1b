#pragma once
// The drag of a straight or free-form line pressed with the left button
// (graph/LineDrag): the line follows the mouse until the release; the
// current-time marker moves the graph's current time with it.
#include "graph/LineDrag.h"
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class LineDragTool : public GraphTool {
public:
    LineDragTool(const GraphToolParts& parts, LineDrag drag);

    void Move(PixelPoint at) override;
    bool DragsWithLeftButton() const override { return true; }
    // The release point is the drag's last.
    void LeftRelease(PixelPoint at) override;
    // A right press ends the drag as the release would.
    void RightPress(PixelPoint at, QPoint global) override;
    bool SurvivesZoomBand() const override { return true; }

private:
    const GraphToolParts& m_parts;
    LineDrag m_drag;
};
