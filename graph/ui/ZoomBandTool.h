#pragma once
// The zoom band: drawn with the middle button held, inverting what lies
// under it; its release zooms the axes into it (graph/ZoomBand), any other
// press breaks it off.
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class ZoomBandTool : public GraphTool {
public:
    // A band from `anchor`, which takes the window's focus and the cross cursor.
    ZoomBandTool(const GraphToolParts& parts, PixelPoint anchor);

    void Move(PixelPoint at) override;
    void MiddleRelease(PixelPoint at) override;
    void Leave() override;
    void Paint(QPainter& painter) const override;

private:
    const GraphToolParts& m_parts;
    PixelPoint m_anchor;
    PixelPoint m_end;
};
