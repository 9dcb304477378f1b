#pragma once
#include "frame/ui/DocView.h"
#include "graph/Stroke.h"

#include <memory>
#include <vector>

// CGraphDoc: the document of a graph window. The graph's data belong to its
// view; the document holds the strokes, the curves as they are drawn, which
// the stroke builder makes and painting draws.
class CGraphDoc : public frame::CDocument {
public:
    // Deletes every stroke.
    void DeleteContents() { m_strokes.clear(); }
    // Appends a stroke (its look, client rectangle and points) and marks the
    // document modified.
    CStroke& AddStroke(CStroke stroke);

    // The strokes in drawing order.
    std::vector<std::unique_ptr<CStroke>> m_strokes;
    // Set while the graph window is being closed.
    int32_t m_closing = 0;
};
