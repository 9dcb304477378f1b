#pragma once
// A drawing tool waiting for its click (commands 32789 to 32792): the next
// left press places a text label, a vertical or horizontal line, or starts a
// free-form line there, and the tool is used up; a right press or Escape
// puts it away. A zoom band drawn meanwhile leaves it waiting.
#include "graph/DrawingTool.h"
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class PlaceObjectTool : public GraphTool {
public:
    PlaceObjectTool(const GraphToolParts& parts, DrawingTool tool, std::function<void(PixelPoint)> beginFreeLine);

    DrawingTool tool() const { return m_tool; }
    // Another drawing tool replaces this one.
    void Choose(DrawingTool tool) { m_tool = tool; }

    void LeftPress(PixelPoint at, bool shift) override;
    // The tool goes; the tool under it takes the press (the context menu).
    void RightPress(PixelPoint at, QPoint global) override;
    bool SurvivesZoomBand() const override { return true; }

private:
    const GraphToolParts& m_parts;
    DrawingTool m_tool;
    std::function<void(PixelPoint)> m_beginFreeLine;
};
