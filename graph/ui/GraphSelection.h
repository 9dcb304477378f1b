#pragma once
// The text labels and free-form lines of one graph window selected together
// (graph/AnnotationGroup): toggled by a Shift-click, cleared, framed by a
// dotted rectangle, copied, cut and deleted as one block or alone; the
// graph's image on the clipboard when nothing is selected; and the stacking
// order of the annotations' windows that the saved record keeps.
#include "graph/AnnotationGroup.h"

#include <QImage>

#include <functional>
#include <vector>

class GraphLabels;
class GraphLegend;
class GraphLines;
class GraphTools;
class GraphViewState;
class QPainter;
class QWidget;
struct GRAPHRECORD;
namespace frame {
class CCmdTarget;
} // namespace frame

class GraphSelection {
public:
    // What the selection takes of its graph window.
    struct Window {
        // The view, whose image is copied and whose child windows are stacked.
        QWidget& view;
        GraphViewState& state;
        GraphLabels& labels;
        GraphLines& lines;
        GraphLegend& legend;
        GraphTools& tools;
        std::function<void()> hidePointDialog;
    };

    explicit GraphSelection(Window window);
    GraphSelection(const GraphSelection&) = delete;
    GraphSelection& operator=(const GraphSelection&) = delete;

    // The group, which the tools, labels and lines select into.
    AnnotationGroup& group() { return m_group; }
    const AnnotationGroup& group() const { return m_group; }

    // Commands 32785, 32838, 32839 and 32840.
    void RegisterCommands(frame::CCmdTarget& commands);
    // A Shift-click: a selected label or free-form line leaves the
    // selection, any other joins it.
    void Toggle(GraphAnnotationRef object);
    // No label or free-form line stays selected; the group's frame goes.
    void Clear();
    // After the annotations were placed: the ones placed out of sight leave
    // the selection.
    void FollowPlacement();
    // The dotted group frame, and the active tool's own marks.
    void Draw(QPainter& painter);
    // Ctrl+C, Ctrl+X and Delete with objects selected, and commands 32838,
    // 32839, 32840: a label or a line alone as its own block, else the group.
    void Copy();
    void Cut();
    void Delete();
    // Command 32785 and Ctrl+C with nothing selected: the graph with its
    // annotations as image/png and image/svg+xml.
    void CopyImage();
    // The graph as the image copy draws it: the view and its annotation
    // windows in their stacking order.
    QImage GraphImage();

    // The annotations that have windows, from the top of the stacking order.
    std::vector<GraphAnnotationRef> AnnotationsInZOrder() const;
    // The stacking order of the annotations into `record`: those with windows
    // as they lie, then those whose windows are not made yet as stored.
    void WriteAnnotationOrder(GRAPHRECORD& record) const;

private:
    Window m_window;
    AnnotationGroup m_group;
};
