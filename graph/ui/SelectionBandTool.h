#pragma once
// The selection band: drawn with the left button held from a press off the
// curves and lines, it selects the labels and free-form lines inside it as
// it grows (graph/ObjectSelection); the release ends it with its selection.
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class SelectionBandTool : public GraphTool {
public:
    SelectionBandTool(const GraphToolParts& parts, PixelPoint anchor);

    void Move(PixelPoint at) override;
    bool DragsWithLeftButton() const override { return true; }
    void LeftRelease(PixelPoint at) override;
    // Broken off, the band leaves nothing selected.
    void Leave() override;
    bool HidesSelectionFrame() const override { return true; }
    void Paint(QPainter& painter) const override;

private:
    const GraphToolParts& m_parts;
    PixelPoint m_anchor;
    PixelPoint m_last;
};
