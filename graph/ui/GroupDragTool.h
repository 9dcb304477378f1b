#pragma once
// The drag of the selected labels and free-form lines, started by a left
// press inside the group's frame: they follow the mouse together, and at
// the release (or when the drag is broken off) each is anchored at its new
// place.
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class GroupDragTool : public GraphTool {
public:
    GroupDragTool(const GraphToolParts& parts, PixelPoint grab);

    void Move(PixelPoint at) override;
    bool DragsWithLeftButton() const override { return true; }
    bool Moves(GraphAnnotationRef annotation) const override;
    void LeftRelease(PixelPoint at) override;
    // Broken off, the objects stay where the drag left them, no longer selected.
    void Leave() override;

private:
    void AnchorMovedObjects();

    const GraphToolParts& m_parts;
    PixelPoint m_last;
};
