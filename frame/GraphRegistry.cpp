/*
 * Keeps the graph views in a list whose index is the graph number, with a parallel list of
 * time-graph flags and two lists naming the graphs synchronised in time and in X. Adding a graph
 * fills a place and makes it active. Removing one closes its place, so higher numbers move down in
 * the sync lists and in the remembered active and previous graph too. Changes to graphs or
 * membership end in UpdateSyncStates, which derives the "all" states from the list sizes.
 */
#include "frame/GraphRegistry.h"

#include <algorithm>

namespace frame {

namespace {

// Window numbers a restored graph may ask for; beyond, it takes the first
// free place.
constexpr int32_t kMaxWindowNumber = 100000;

// Returns 1 when all eligible graphs are members, 2 for some and 0 for none: of three graphs, two
// members give 2. With nothing eligible an empty list would count as complete, so UpdateSyncStates
// calls this only for a positive count.
int32_t syncState(size_t members, int32_t eligible)
{
    if (static_cast<int32_t>(members) == eligible)
        return 1;
    return members != 0 ? 2 : 0;
}

// Removes `number` from a list and moves the later graphs down a place.
void leaveList(std::vector<int32_t>& list, int32_t number)
{
    list.erase(std::remove(list.begin(), list.end(), number), list.end());
    for (int32_t& member : list) {
        if (member > number)
            --member;
    }
}

} // namespace

int32_t GraphRegistry::AddGraph(CView* view, int32_t wanted, bool timeGraph, bool tSync, bool xSync)
{
    // A place past the end of the list counts as free too; the list then grows to reach it.
    const bool free = wanted >= 0 && wanted <= kMaxWindowNumber &&
        (static_cast<size_t>(wanted) >= m_graphViews.size() || m_graphViews[static_cast<size_t>(wanted)] == nullptr);
    int32_t number = wanted;
    if (!free) {
        // Without a hole the search ends at end(), whose index is the list's size, so the graph is
        // appended.
        auto hole = std::find(m_graphViews.begin(), m_graphViews.end(), nullptr);
        number = static_cast<int32_t>(hole - m_graphViews.begin());
    }
    if (static_cast<size_t>(number) >= m_graphViews.size()) {
        // Asking for number 5 in a list of two makes six places, and 2 to 4 stay null as holes.
        // Both lists must keep the same length.
        m_graphViews.resize(static_cast<size_t>(number) + 1, nullptr);
        m_isTimeGraph.resize(m_graphViews.size(), 0);
    }
    m_graphViews[static_cast<size_t>(number)] = view;
    m_isTimeGraph[static_cast<size_t>(number)] = timeGraph ? 1 : 0;

    ++m_graphCount;
    if (timeGraph)
        ++m_timeGraphCount;
    m_previousGraph = m_activeGraph;
    m_activeGraph = number;
    if (tSync)
        m_tSyncList.push_back(number);
    // Time graphs stay out of the X list, whose size is compared with the number of coordinate
    // graphs alone.
    if (xSync && !timeGraph)
        m_xSyncList.push_back(number);
    UpdateSyncStates();
    return number;
}

void GraphRegistry::RemoveGraph(int32_t number, int32_t autoState, int32_t shiftWindow)
{
    if (number < 0 || static_cast<size_t>(number) >= m_graphViews.size())
        return;
    leaveList(m_tSyncList, number);
    leaveList(m_xSyncList, number);
    // Holes were never counted, so the counts drop only for an occupied place.
    if (m_graphViews[static_cast<size_t>(number)] != nullptr) {
        --m_graphCount;
        if (m_isTimeGraph[static_cast<size_t>(number)] != 0)
            --m_timeGraphCount;
    }
    m_graphViews.erase(m_graphViews.begin() + number);
    m_isTimeGraph.erase(m_isTimeGraph.begin() + number);
    // Numbers a project left without a graph go once no graph follows them.
    while (!m_graphViews.empty() && m_graphViews.back() == nullptr) {
        m_graphViews.pop_back();
        m_isTimeGraph.pop_back();
    }
    UpdateSyncStates();
    m_syncDefaults.autoState = autoState;
    m_syncDefaults.shiftWindow = shiftWindow;

    if (m_previousGraph > number)
        --m_previousGraph;
    // Closing the active graph hands over to the previous one, whose number was already adjusted
    // above; otherwise a higher active number follows its graph down.
    if (m_activeGraph == number)
        m_activeGraph = m_previousGraph;
    else if (m_activeGraph > number)
        --m_activeGraph;
    // After the last graph has gone, the limit is -1, which means no active graph.
    m_activeGraph = std::min(m_activeGraph, m_graphCount - 1);
    if (m_graphCount == 0)
        m_activeGraphTitle.clear();
}

void GraphRegistry::Activate(int32_t number, std::string title)
{
    if (number != m_activeGraph) {
        m_previousGraph = m_activeGraph;
        m_activeGraph = number;
    }
    m_activeGraphTitle = std::move(title);
}

void GraphRegistry::Deactivate()
{
    m_activeGraph = -1;
    m_activeGraphTitle.clear();
}

void GraphRegistry::PublishTimeState(bool timeGraph, double xMin, double xMax, double currentTime, double sliderMin,
                                     double sliderMax)
{
    double(&limits)[2] = timeGraph ? m_sliderState.timeLimits : m_sliderState.xLimits;
    limits[0] = xMin;
    limits[1] = xMax;
    m_sliderState.currentTime = currentTime;
    m_sliderState.sliderLimits[0] = sliderMin;
    m_sliderState.sliderLimits[1] = sliderMax;
}

void GraphRegistry::SetTimeSync(int32_t number, bool synced)
{
    SetMembership(m_tSyncList, number, synced);
}

void GraphRegistry::SetXSync(int32_t number, bool synced)
{
    if (!IsTimeGraph(number))
        SetMembership(m_xSyncList, number, synced);
}

void GraphRegistry::SetAllTimeSync(bool synced)
{
    SetAllMembers(m_tSyncList, synced, true);
}

void GraphRegistry::SetAllXSync(bool synced)
{
    SetAllMembers(m_xSyncList, synced, false);
}

bool GraphRegistry::IsTimeGraph(int32_t number) const
{
    return number >= 0 && static_cast<size_t>(number) < m_isTimeGraph.size() &&
        m_isTimeGraph[static_cast<size_t>(number)] != 0;
}

void GraphRegistry::SetMembership(std::vector<int32_t>& list, int32_t number, bool synced)
{
    // Numbers out of range and holes are ignored, so neither can enter a list.
    if (GraphView(number) == nullptr)
        return;
    const bool member = std::find(list.begin(), list.end(), number) != list.end();
    if (synced && !member)
        list.push_back(number);
    if (!synced && member)
        list.erase(std::find(list.begin(), list.end(), number));
    UpdateSyncStates();
}

void GraphRegistry::SetAllMembers(std::vector<int32_t>& list, bool synced, bool withTimeGraphs)
{
    list.clear();
    for (int32_t number = 0; synced && number < m_graphCount; ++number) {
        if (withTimeGraphs || !IsTimeGraph(number))
            list.push_back(number);
    }
    UpdateSyncStates();
}

void FitSliderTime(SliderState& state, double time)
{
    const double(&limits)[2] = state.sliderLimits;
    // An empty or reversed range leaves the time as it is, since std::clamp needs its lower bound
    // not above the upper one.
    state.currentTime = limits[1] > limits[0] ? std::clamp(time, limits[0], limits[1]) : time;
}

int32_t NextSyncAllState(int32_t state)
{
    // unchecked -> checked -> indeterminate, and indeterminate counts as
    // unchecked.
    return state == 0 ? 1 : 0;
}

CView* GraphRegistry::GraphView(int32_t number) const
{
    if (number < 0 || static_cast<size_t>(number) >= m_graphViews.size())
        return nullptr;
    return m_graphViews[static_cast<size_t>(number)];
}

int32_t GraphRegistry::GraphNumber(const CView* view) const
{
    auto it = std::find(m_graphViews.begin(), m_graphViews.end(), view);
    // Holes are null as well, so a null view would match the first of them without this check.
    return view && it != m_graphViews.end() ? static_cast<int32_t>(it - m_graphViews.begin()) : -1;
}

void GraphRegistry::UpdateSyncStates()
{
    // With no graph left to count, the last state is kept rather than recomputed.
    if (m_graphCount > 0)
        m_syncDefaults.tSyncAll = syncState(m_tSyncList.size(), m_graphCount);
    if (CoordinateGraphCount() > 0)
        m_syncDefaults.xSyncAll = syncState(m_xSyncList.size(), CoordinateGraphCount());
}

} // namespace frame
