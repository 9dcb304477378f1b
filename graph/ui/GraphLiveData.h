#pragma once
// One graph window as the main frame's update of new model data sees it:
// whether it rescales its X axis, its synchronisation, the new data taken
// over (curves extended or reloaded, the newest time followed, the graph
// redrawn or rescaled, its data table refilled), and the store's times
// trimmed at the front.
#include "frame/LiveGraph.h"

#include <cstdint>
#include <functional>

class FittingState;
class GraphAxes;
class GraphFormulas;
class GraphModelData;
class GraphTableLink;
class GraphViewState;
class QWidget;

namespace frame {
class GraphRegistry;
} // namespace frame

class GraphLiveData final : public frame::LiveGraphWindow {
public:
    // What the live data take of their graph window.
    struct Window {
        // The view, which is drawn anew.
        QWidget& view;
        GraphViewState& state;
        GraphModelData& modelData;
        const frame::GraphRegistry& graphs;
        GraphTableLink& table;
        GraphFormulas& formulas;
        GraphAxes& axes;
        // The fitting, while it deletes the model data before a run; may be null.
        const FittingState* fitting = nullptr;
        // The point dialog's point of the graph (and its cross) is forgotten.
        std::function<void()> forgetShownPoint;
        // The graph publishes itself to the time bar as the active graph.
        std::function<void()> updateFrameTitle;
    };

    explicit GraphLiveData(Window window);
    GraphLiveData(const GraphLiveData&) = delete;
    GraphLiveData& operator=(const GraphLiveData&) = delete;

    bool WantsXRescale(int32_t mode) const override;
    bool timeSynced() const override;
    bool xSynced() const override;
    void TakeOverModelData(const frame::ModelDataTakeOver& update, bool rescaleX) override;
    // The store dropped `removedFront` times from its front and keeps
    // `count`: the per-time values move with their times
    // (CurvePipeline::KeepStoredTimeWindow) and no curve stays selected.
    void ModelDataTrimmed(int32_t removedFront, int32_t count);

private:
    Window m_window;
};
