#pragma once
// Drawing a free-form line (graph/FreeLineDrawing): each left click places a
// vertex, a rubber segment follows the mouse, which the window holds, and a
// right click places the last vertex and makes the line. The point dialog
// follows the moving end.
#include "graph/FreeLineDrawing.h"
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class FreeLineDrawTool : public GraphTool {
public:
    // A line starting at `start`; it is the graph's selected stroke at once.
    FreeLineDrawTool(const GraphToolParts& parts, PixelPoint start);

    const FreeLineDrawing& drawing() const { return m_drawing; }

    void LeftPress(PixelPoint at, bool shift) override;
    void Move(PixelPoint at) override;
    void RightPress(PixelPoint at, QPoint global) override;
    // Broken off, the line is not made.
    void Leave() override;
    // While a modal window is open the mouse is the window's: the drawing
    // lets it go and takes it back once the window has gone.
    void HoldMouse(bool hold);
    bool SurvivesZoomBand() const override { return true; }

private:
    void LetTheMouseGo();

    const GraphToolParts& m_parts;
    FreeLineDrawing m_drawing;
};
