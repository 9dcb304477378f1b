#pragma once
// The legend of one graph window: its window (CLegend) while the graph has
// one, made from the curves the graph lists. It is added at a point or at the
// window's top-right corner, rebuilt with its place and font kept, deleted
// (and then stays away until it is added again), restored from the graph's
// record, kept inside the window as its size changes, and made or rebuilt
// when the graph's curves ask for it. It is what the legend window asks of
// its graph (LegendHost): a press, a picked or opened row, the menu's
// commands, the keys.
#include "graph/ui/Legend.h"

#include <functional>

class GraphModelData;
class GraphTools;
class GraphViewState;
struct GraphAnnotationRef;
struct GRAPHRECORD;

class GraphLegend : public LegendHost {
public:
    // What the legend takes of its graph window.
    struct Window {
        // The view, the legend window's parent.
        QWidget& view;
        GraphViewState& state;
        const GraphModelData& modelData;
        std::function<const frame::FormatTables&()> tables;
        // The geometry the legend's anchors measure against.
        std::function<AnchorGeometry()> geometry;
        GraphTools& tools;
        // A press that only ends the wait for a long calculation: true.
        std::function<bool()> consumeBreakMark;
        std::function<void()> showCurrentPoint;
        std::function<void()> hidePointDialog;
        // No label or free-form line stays selected; the group's frame goes.
        std::function<void()> clearSelection;
        // The view, its document and the main frame, in that order.
        std::function<frame::CCommandRoute()> commandRoute;
        // Keys of the clipboard chords, pressed or released.
        std::function<void(int key, bool down)> key;
        // The lines stacked above an annotation, over its window's painter.
        std::function<void(QPainter& painter, GraphAnnotationRef annotation, QPoint origin)> paintLinesAbove;
    };

    explicit GraphLegend(Window window);
    GraphLegend(const GraphLegend&) = delete;
    GraphLegend& operator=(const GraphLegend&) = delete;

    // The legend's window; null while the graph has none.
    CLegend* window() const { return m_legend; }

    // Commands 1078 (rebuild), 1034 (add at `placePoint`, where the context
    // menu opened), 1062 (add at the top-right corner) and 1036 (delete).
    void RegisterCommands(frame::CCmdTarget& commands, const PixelPoint& placePoint);
    // A new legend from the present curves that keeps the old one's place and
    // font; nothing before the graph is first drawn.
    void Rebuild();
    // A new legend with its top-left corner at the view's point `at`.
    void AddAt(PixelPoint at);
    // A new legend at the window's top-right corner, anchored to it.
    void AddTopRight();
    // The legend goes, and stays away until one is added.
    void Delete();
    // The legend of a restored graph, from its record's block.
    void Restore(const LegendRecord& record);
    // The row of the curve drawn as `stroke` is selected (none when the
    // legend does not list it); nothing without a legend.
    void SelectCurve(int32_t stroke);
    void ClearSelection();
    // The legend's block into `record`; false without a legend window.
    bool Write(GRAPHRECORD& record) const;

    // After the window's geometry changed: the legend goes to its anchors,
    // hidden when it would lie outside (not while it is dragged).
    void PlaceInWindow();
    // Before the graph is drawn: a legend the graph has but not yet shows is
    // made, an outdated one rebuilt, and a graph that lists curves gets one
    // unless the user deleted it.
    void Upkeep();

    // LegendHost.
    void PaintLegendLinesAbove(QPainter& painter, QPoint origin) override;
    AnchorGeometry LegendGeometry() const override { return m_window.geometry(); }
    bool LegendDrawnOnce() const override;
    bool ConsumeBreakMark() override { return m_window.consumeBreakMark(); }
    void LegendPressed(bool rightButton) override;
    void PickLegendCurve(int32_t stroke) override;
    void SelectStroke(int32_t stroke) override;
    void OpenLegendCurve(int32_t stroke) override;
    bool IsFormulaStroke(int32_t stroke) const override;
    frame::CCommandRoute LegendCommandRoute() override { return m_window.commandRoute(); }
    void RunLegendCommand(int command) override;
    void LegendKey(int key, bool down) override { m_window.key(key, down); }
    bool ToolWaits() const override;
    void PutToolAway() override;

private:
    CLegend* Make(const LegendFont& font);
    // The window in hand goes when control is back in the event loop: it may
    // be the one whose handler is running.
    void Discard();
    // The window at its place, above the other children, painted anew.
    void ShowAtPlace();

    Window m_window;
    CLegend* m_legend = nullptr;
};
