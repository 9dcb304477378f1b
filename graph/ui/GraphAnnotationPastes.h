#pragma once
// Where one graph window's commands put new annotations, and the pastes of
// text labels, free-form lines and groups of both from the clipboard. The
// point where the last context menu opened is where "New text label" and the
// line and legend commands of that menu place things; a paste from the menu
// goes to that point once, a paste by Ctrl+V to the mouse cursor, any other
// where the pasted objects were copied from.
#include "core/GraphRecord.h"
#include "graph/AnnotationAnchor.h"
#include "graph/PlotGeometry.h"

#include <functional>
#include <optional>

class AnnotationGroup;
class GraphLabels;
class GraphViewState;
class QWidget;
namespace frame {
class CCmdTarget;
} // namespace frame

class GraphAnnotationPastes {
public:
    // What the pastes take of their graph window.
    struct Window {
        // The view, whose client area a paste at the cursor must hit.
        QWidget& view;
        GraphViewState& state;
        GraphLabels& labels;
        // The selected labels and free-form lines: the pasted ones.
        AnnotationGroup& selection;
        // The geometry a pasted line's anchors measure against.
        std::function<AnchorGeometry()> geometry;
    };

    explicit GraphAnnotationPastes(Window window);
    GraphAnnotationPastes(const GraphAnnotationPastes&) = delete;
    GraphAnnotationPastes& operator=(const GraphAnnotationPastes&) = delete;

    // Commands 1032 "New text label", 32832, 32834 and 32841.
    void RegisterCommands(frame::CCmdTarget& commands);

    // The client point of the last context menu, where commands place things.
    const PixelPoint& placePoint() const { return m_placePoint; }
    // A context menu opens at `at`: its commands place things there, and with
    // `pasteEntries` its pastes go there, until the menu is done.
    void MenuOpensAt(PixelPoint at, bool pasteEntries);
    void MenuDone() { m_pastePoint.reset(); }
    // Where the next paste goes; none: where its objects were copied from.
    std::optional<PixelPoint> pastePoint() const { return m_pastePoint; }

    // Commands 32832, 32834 and 32841: a label, a free-form line or a group
    // of both from the clipboard, at the paste point when there is one.
    void OnPasteTextLabel();
    void OnPasteLine();
    void OnPasteObjectGroup();
    // Ctrl+V without plot data or a formula on the clipboard: a group, label
    // or line pasted at the mouse cursor, while it lies in the window.
    void PasteAtCursor();

private:
    // Places a pasted free-form line at the paste point (relative to
    // `groupReference` for a group member), measures its anchors there and
    // selects it.
    void PasteFreeLine(GraphFreeLineRecord line, std::optional<PixelPoint> groupReference);

    Window m_window;
    PixelPoint m_placePoint;
    std::optional<PixelPoint> m_pastePoint;
};
