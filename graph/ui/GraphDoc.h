#pragma once
#include "frame/ui/DocView.h"
#include "graph/Stroke.h"

// CGraphDoc: the document of a graph window. The graph's data belong to its
// view; the document holds the strokes, the curves as they are drawn, which
// the stroke builder makes and painting draws.
class CGraphDoc : public frame::CDocument {
public:
    // Deletes every stroke (their arrays are kept for the next build).
    void DeleteContents() { m_strokes.DeleteContents(); }
    // Appends a stroke (its look, client rectangle and points) and marks the
    // document modified.
    CStroke& AddStroke(const CStroke& stroke);

    // The strokes in drawing order.
    StrokeList m_strokes;
    // Set while the graph window is being closed.
    int32_t m_closing = 0;
};
