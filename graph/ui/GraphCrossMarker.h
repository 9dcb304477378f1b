#pragma once
// The cross marker of one graph window: the plus sign over the point the
// point dialog shows, its centre and the axes it was placed on. Its form
// follows the current curve when it appears and stays while it is shown. At
// most one cross is visible in the whole program: showing it in one graph
// hides it in the graph that showed it last.
#include "graph/CrossMarker.h"
#include "graph/GraphViewState.h"

#include <cstdint>
#include <functional>
#include <optional>

class LinePainter;
class QPainter;
class QRect;
class QWidget;

class GraphCrossMarker {
public:
    // What the cross takes of its graph window.
    struct Window {
        // The view the cross is painted on.
        QWidget& view;
        const GraphViewState& state;
        std::function<const frame::FormatTables&()> tables;
        // The cross of graph window `windowNumber`; null for none.
        std::function<GraphCrossMarker*(int32_t windowNumber)> markerOf;
    };

    explicit GraphCrossMarker(Window window);
    GraphCrossMarker(const GraphCrossMarker&) = delete;
    GraphCrossMarker& operator=(const GraphCrossMarker&) = delete;

    // The cross centred on the view's point `at`; `keep` moves a shown cross
    // without choosing its form again. The cross of any other graph goes.
    void Show(PixelPoint at, bool keep);
    void Hide();
    // The centre and palette colour of the shown cross; none while hidden.
    std::optional<PixelPoint> centre() const;
    std::optional<int32_t> colorIndex() const;
    // The cross is shown and marks its point on the axes as they are now.
    bool PlacedOnPresentAxes() const;
    void Paint(QPainter& painter, const LinePainter& lines) const;

private:
    // Hides this graph's cross without telling the program's owner.
    void HideOwn();
    // The square the cross covers while it is shown.
    QRect Area() const;

    Window m_window;
    std::optional<CrossShape> m_shape;
    PixelPoint m_centre;
    GraphViewState::PointPlacement m_placement;
};
