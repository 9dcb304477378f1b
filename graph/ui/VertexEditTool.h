#pragma once
// Editing a free-form line's shape (command 32836, graph/ShapeEditing): the
// line shows a handle on each vertex; a press on a handle drags its vertex,
// any other press ends the editing (unless the point dialog drags a vertex
// from the keyboard, which holds it until Ctrl is released) and acts as the
// default tool's. The point dialog shows the current vertex.
#include "graph/ShapeEditing.h"
#include "graph/ui/GraphTool.h"
#include "graph/ui/GraphToolParts.h"

class PickTool;

class VertexEditTool : public GraphTool {
public:
    VertexEditTool(const GraphToolParts& parts, PickTool& pick, int32_t line);

    const ShapeEditing& editing() const { return m_editing; }
    // The vertex whose handle holds `at`.
    std::optional<int32_t> HandleAt(PixelPoint at) const;

    void LeftPress(PixelPoint at, bool shift) override;
    void Move(PixelPoint at) override;
    void LeftRelease(PixelPoint at) override;
    void RightPress(PixelPoint at, QPoint global) override;
    // Ended from outside: the handles go and the point dialog leaves the graph.
    void Leave() override;
    bool DragsWithLeftButton() const override { return m_editing.mouseDragsVertex(); }
    bool SurvivesZoomBand() const override { return m_editing.keyboardDrag(); }

    // The editing ends as the window ends it (the handles go, the point
    // dialog leaves the graph), unless the keyboard drags a vertex.
    void EndUnlessKeyboardDrag();
    // The editing ends as the point dialog asks: only the handles go.
    void Stop();

private:
    void Detach();

    const GraphToolParts& m_parts;
    PickTool& m_pick;
    ShapeEditing m_editing;
};
