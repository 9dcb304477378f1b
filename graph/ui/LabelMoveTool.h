#pragma once
// The drag of a text label by the mouse: the label's window follows the
// mouse, which the label holds, and at the release the label is anchored at
// its new place and goes on top of the annotations.
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

#include <QPointer>
#include <QWidget>

class LabelMoveTool : public GraphTool {
public:
    // Label `index` pressed at the view's point `at`; it rises above the
    // other windows.
    LabelMoveTool(const GraphToolParts& parts, int32_t index, PixelPoint at);

    void Move(PixelPoint at) override;
    bool DragsWithLeftButton() const override { return true; }
    bool Moves(GraphAnnotationRef annotation) const override
    {
        return annotation == GraphAnnotationRef{GraphAnnotationRef::TextLabel, m_index};
    }
    void LeftRelease(PixelPoint at) override;
    // Broken off, the label stays where the drag left it.
    void Leave() override;

private:
    void Drop();

    const GraphToolParts& m_parts;
    int32_t m_index;
    QPointer<QWidget> m_window;
    QPoint m_grab; // the press point in the label's window
};
