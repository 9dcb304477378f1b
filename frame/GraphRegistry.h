#pragma once
// The main frame's registry of graph windows: the views by window number,
// the active and previous graph, the time and X synchronisation lists with
// the check states of "t-sync all" and "x-sync all", and the time state that
// the active graph publishes for the time bar. Window numbers run from 0 to
// the graph count - 1; a graph that goes moves every later one down a place.
#include <cstdint>
#include <string>
#include <vector>

namespace frame {

class CView;

// The time state the active graph publishes, and that new graphs start from.
// A pair of limits whose maximum is not above its minimum is empty.
struct SliderState {
    double currentTime = 0.0;
    double timeLimits[2] = {0.0, -1.0}; // the X window last shown in a graph of time functions
    double xLimits[2] = {0.0, -1.0};    // the X window last shown in a coordinate graph
    double yLimits[2] = {0.0, 1.0};     // Y limits of graphs without data
    double sliderLimits[2] = {0.0, -1.0};
    int32_t logTimeScale = 0; // the stored times are spaced logarithmically
};

// The check states of the time bar's boxes: "Auto", "[<-->]", and "t-sync
// all" and "x-sync all" with 0 none, 1 all, 2 some.
struct SyncDefaults {
    int32_t autoState = 1;
    int32_t shiftWindow = 0;
    int32_t tSyncAll = 1;
    int32_t xSyncAll = 1;
};

// With no graph open, the current time that new graphs start from moves to
// `time` (the newest stored time), kept within the slider limits while they
// are set.
void FitSliderTime(SliderState& state, double time);

// The state a click gives a "t-sync all" or "x-sync all" box in `state`.
int32_t NextSyncAllState(int32_t state);

// The pen of the current-time markers a graph shows next: palette, width and
// style indices; dashed, thin and green when the program starts.
struct TimeMarkerFormat {
    int32_t color = 4;
    int32_t width = 0;
    int32_t style = 1;
};

class GraphRegistry {
public:
    // Enters a graph view: at window number `wanted` (a restored graph's) when
    // that place is free, else at the first free place (a new graph asks for
    // graphCount()). The graph is counted, becomes the active graph and joins
    // the synchronisation lists it asks for (x-sync only as a coordinate
    // graph). Returns its window number.
    int32_t AddGraph(CView* view, int32_t wanted, bool timeGraph, bool tSync, bool xSync);
    // Takes graph `number` out: every later graph moves down a place, in the
    // table and in the lists; the active and previous graph follow. The
    // graph's "Auto" and "[<-->]" states become the time bar's.
    void RemoveGraph(int32_t number, int32_t autoState, int32_t shiftWindow);
    // Graph `number` joins the time synchronisation list at its end or leaves
    // it; "t-sync all" follows.
    void SetTimeSync(int32_t number, bool synced);
    // The same for the X synchronisation list, which takes coordinate graphs
    // only.
    void SetXSync(int32_t number, bool synced);
    // "t-sync all" and "x-sync all": every graph (every coordinate graph)
    // joins the list in window order, or the list is emptied.
    void SetAllTimeSync(bool synced);
    void SetAllXSync(bool synced);
    bool IsTimeGraph(int32_t number) const;
    // The view at window number `number`, null for none.
    CView* GraphView(int32_t number) const;
    // The window number of `view`, -1 when it is not entered.
    int32_t GraphNumber(const CView* view) const;

    // The views by window number.
    const std::vector<CView*>& views() const { return m_graphViews; }
    int32_t graphCount() const { return m_graphCount; }
    int32_t timeGraphCount() const { return m_timeGraphCount; }
    int32_t CoordinateGraphCount() const { return m_graphCount - m_timeGraphCount; }

    // The active graph (-1 none), the one active before it, and the title
    // the frame shows for it.
    int32_t activeGraph() const { return m_activeGraph; }
    int32_t previousGraph() const { return m_previousGraph; }
    const std::string& activeGraphTitle() const { return m_activeGraphTitle; }
    CView* ActiveGraphView() const { return GraphView(m_activeGraph); }
    // Graph `number` becomes the active graph, shown as `title`; the one
    // active before becomes the previous graph.
    void Activate(int32_t number, std::string title);
    // No graph is active.
    void Deactivate();

    // The members of the time and X synchronisation lists, in joining order.
    const std::vector<int32_t>& timeSyncMembers() const { return m_tSyncList; }
    const std::vector<int32_t>& xSyncMembers() const { return m_xSyncList; }
    // The time bar's check states.
    const SyncDefaults& syncDefaults() const { return m_syncDefaults; }
    void SetSyncDefaults(const SyncDefaults& defaults) { m_syncDefaults = defaults; }

    // The time state the active graph published, which new graphs start from.
    const SliderState& sliderState() const { return m_sliderState; }
    void SetSliderState(const SliderState& state) { m_sliderState = state; }
    // The active graph publishes its X window (a time or a coordinate window
    // by its kind), current time and slider limits.
    void PublishTimeState(bool timeGraph, double xMin, double xMax, double currentTime, double sliderMin,
                          double sliderMax);
    void SetCurrentTime(double time) { m_sliderState.currentTime = time; }
    // With no graph open, the current time moves to `time` (FitSliderTime).
    void FitCurrentTime(double time) { FitSliderTime(m_sliderState, time); }

    // The format the last marker's format dialog gave, which new markers take.
    const TimeMarkerFormat& timeMarkerFormat() const { return m_timeMarkerFormat; }
    void SetTimeMarkerFormat(const TimeMarkerFormat& format) { m_timeMarkerFormat = format; }

private:
    // "All" states of the lists: 1 when every eligible graph is in the list,
    // 2 when some are, 0 when none is; unchanged without eligible graphs.
    void UpdateSyncStates();
    void SetMembership(std::vector<int32_t>& list, int32_t number, bool synced);
    void SetAllMembers(std::vector<int32_t>& list, bool synced, bool withTimeGraphs);

    std::vector<CView*> m_graphViews;
    std::vector<uint8_t> m_isTimeGraph; // by window number
    int32_t m_graphCount = 0;
    int32_t m_timeGraphCount = 0;
    int32_t m_activeGraph = -1;
    int32_t m_previousGraph = -1;
    std::string m_activeGraphTitle;
    std::vector<int32_t> m_tSyncList;
    std::vector<int32_t> m_xSyncList;
    SyncDefaults m_syncDefaults;
    SliderState m_sliderState;
    TimeMarkerFormat m_timeMarkerFormat;
};

} // namespace frame
