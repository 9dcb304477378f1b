#pragma once
// The axes of one graph window and what follows a change of their limits:
// the axis sheet "Margins and axis options", the dialog "Axis and slider
// limits...", the current time typed as a value, the rescales, the zoom
// band's new limits, and the graph's side of the time bar (its window,
// current time and slider limits, and the synchronised graphs that follow
// them). The limits and axis records are the graph's state; this class
// holds the rules that change them and what each change brings after it.
#include "frame/OptionsGraphs.h"
#include "frame/TimeBar.h"
#include "graph/AxisLimits.h"
#include "graph/AxisSheetLogic.h"
#include "graph/CurvePipeline.h"
#include "graph/DevicePoint.h"
#include "graph/SetLimitsDialogLogic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AppSettings;
class GraphModelData;
class GraphTableLink;
class GraphViewState;
class QWidget;
namespace frame {
class CMainFrame;
} // namespace frame

class GraphAxes : public frame::TimeBarGraph {
public:
    // What the axes take of their graph window.
    struct Window {
        // The view, the dialogs' parent.
        QWidget& view;
        GraphViewState& state;
        GraphModelData& modelData;
        frame::CMainFrame& frame;
        AppSettings& settings;
        GraphTableLink& table;
        std::function<CurvePipeline()> pipeline;
        // The strokes built for the present size; `measuring` keeps every
        // point for the extents.
        std::function<void(bool measuring)> buildStrokes;
        std::function<void()> repaint;
        // The plot laid out anew at the next paint.
        std::function<void()> recalcPlotRect;
        // The visible ranges after a new current time or window, and new strokes.
        std::function<void()> showNewTimeState;
        // The point dialog's point of the graph would mark a wrong place.
        std::function<void()> forgetShownPoint;
        std::function<void(int32_t formula)> evaluateFormula;
        // The graph published to the main frame as the active graph.
        std::function<void()> publishToFrame;
        // The axes of the other graph windows, and those graphs as the
        // limits dialog's multipliers reach them.
        std::function<std::vector<GraphAxes*>()> otherAxes;
        std::function<std::vector<std::unique_ptr<frame::OptionsGraph>>()> otherOptionsGraphs;
        // The point display and the shape editing of a free-form line end.
        std::function<void()> endEditing;
    };

    explicit GraphAxes(Window window);
    GraphAxes(const GraphAxes&) = delete;
    GraphAxes& operator=(const GraphAxes&) = delete;

    AxisLimits xLimits() const;

    // Command 1124 "Axis and slider limits...": the dialog on this graph, and
    // the graph, its synchronised group and the other graphs updated from it.
    void OnAxisAndSliderLimits();
    // The values the dialog edits, and taking them back.
    graph::GraphLimitValues LimitValues() const;
    void ApplyLimitValues(const graph::GraphLimitValues& values);
    // Command 1041: the current time typed in a one-value dialog; the graph
    // and its t-sync group follow a new value.
    void OnCurrentTimeValue();
    // Commands 32786 to 32788: "Margins and axis options" opened on the
    // margins, X axis or Y axis page.
    void OnAxisSheet(graph::AxisSheetPage page);
    // The graph's axis records, limits and log10(|y|) switch, as the sheet
    // edits them.
    graph::AxisSheetValues AxisValues() const;
    // What the sheet's Apply builds, into this graph; the Y limits after it.
    std::pair<double, double> ApplyAxisSheet(const graph::AxisSheetValues& axes);
    // Another graph's sheet wrote both axis records ("all existing graphs"):
    // drawn anew in full after new margins, else repainted.
    void SetRecords(const AXISOPTIONS& x, const AXISOPTIONS& y, bool marginsChanged);

    // Fit the X axis to the data (the synchronised graphs follow), the Y
    // axis to the drawn extents, or both.
    void RescaleX();
    void RescaleY();
    // X, then Y.
    void RescaleBoth();
    // The axes take the limits of the zoom band from `anchor` to `end`.
    void ZoomToBand(PixelPoint anchor, PixelPoint end);

    // After a change that started from the X limits `before` (a zoom, a
    // rescale, another graph's or the time bar's window): when X moved, the
    // formulas on the own grid are computed over the new range, once, and a
    // table of all data lists their new points.
    void FollowXLimits(AxisLimits before);
    // After a new current time or X window: a coordinate graph's formulas
    // that read the current time are computed for it and its table of all
    // data lists them and the profiles of the new time, and a Y axis set to
    // rescale after a change of the current time or of the X limits fits the
    // data now shown (a time graph's current time moves only its marker).
    void FollowTimeChange(AxisLimits xBefore, double timeBefore, int32_t timeIndexBefore);
    // Moves the current time to `t` (the caller holds the data lock).
    void MoveCurrentTime(double t);
    // The time marker was dragged or set to `t`: the current time moves
    // there, the visible ranges follow and the t-synchronised graphs too.
    void MoveTimeMarkerTime(double t);

    // The frame keeps this graph's X window, current time and slider limits:
    // what new graphs start from and what time-synchronised graphs take.
    void PublishTimeState();

    // ---- The time bar's side (frame::TimeBarGraph).
    frame::GraphTimeState timeState() const override;
    void ApplyTimeState(const frame::GraphTimeState& state, bool windowMoved) override;
    void SetTimeWindow(double minimum, double maximum) override;
    bool autoFollow() const override;
    void SetAutoFollow(bool follow) override;
    void SetShiftWindow(bool shift) override;
    void SetTimeSyncFlag(bool synced) override;
    void SetXSyncFlag(bool synced) override;
    bool showsTimeEdit() const override;
    std::string numberFormat() const override;
    void OptimalSliderRange(double& low, double& high) override;
    void SetSliderRange(double minimum, double maximum, double timeMultiplier, bool showTimeEdit) override;
    void EndEditing() override { m_window.endEditing(); }

private:
    // Joins the t-sync group, handing it this graph's time state, or leaves it.
    void JoinTimeSync(bool synced);
    // After X was rescaled: the time bar and the synchronised graphs follow
    // the new window.
    void SyncRescaledX();
    // The first half of FollowXLimits: true when the own grid's formulas
    // were computed anew.
    bool EvaluateOwnGridAfterXChange(AxisLimits before);
    void EvaluateFormulasOnOwnGrid();
    // The log10(|y|) axis' lower decade measured from the data again.
    void RemeasureLogRange();
    bool isActiveGraph() const;

    Window m_window;
    GraphViewState& m_state;
};
