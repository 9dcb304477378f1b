/*
 * Keeps the open windows of a project as records in its image, and turns such records back into
 * lists of windows to open. An order counter carries the stacking position, and for all but graphs
 * a negative one means no open window. ClearOpenWindowRecords comes first, then the Add functions,
 * with a graph's record before its data table's; WindowsToOpen reads the result.
 */
#include "core/project/ProjectWindowRecords.h"

#include <algorithm>

namespace {

// Records of windows that were open have an order counter of 0 or more.
bool StandsForAWindow(const PRGVIEWDATA& record)
{
    return record.orderCounter >= 0;
}

// Bottom of the stacking order (largest counter) first; equal counters keep
// the order they were listed in.
std::vector<WindowToOpen> FromTheBottomUp(std::vector<WindowToOpen> windows)
{
    std::stable_sort(windows.begin(), windows.end(),
                     [](const WindowToOpen& a, const WindowToOpen& b) { return a.orderCounter > b.orderCounter; });
    return windows;
}

} // namespace

void ClearOpenWindowRecords(ProjectImage& image)
{
    // Drops the data table states too, as they are part of the graph records. Program window
    // records with a negative counter and the arrays themselves stay.
    image.graphs.clear();
    image.infoWindow.orderCounter = -1;
    std::erase_if(image.programWindows, StandsForAWindow);
    for (UserArrayEntry& entry : image.arrays)
        entry.view.orderCounter = -1;
}

void AddGraphRecord(ProjectImage& image, GRAPHRECORD record, int32_t order)
{
    record.stackingPosition = order;
    // Each record goes to the front, so graphs added as A, B, C are stored as C, B, A, and indices
    // taken earlier shift.
    image.graphs.insert(image.graphs.begin(), std::move(record));
}

void AddProgramWindowRecord(ProjectImage& image, PRGVIEWDATA record, int32_t order)
{
    record.orderCounter = order;
    std::vector<PRGVIEWDATA>& records = image.programWindows;
    // Puts the record behind the leading open windows and before the first record without one, so
    // open windows keep the order of the calls.
    records.insert(std::find_if_not(records.begin(), records.end(), StandsForAWindow), record);
}

void AddArrayWindowRecord(ProjectImage& image, int position, ARRAYVIEWDATA view, int32_t order)
{
    if (position < 0 || static_cast<size_t>(position) >= image.arrays.size())
        return;
    view.orderCounter = order;
    view.arrayPosition = position;
    image.arrays[static_cast<size_t>(position)].view = view;
}

void AddDataTableRecord(ProjectImage& image, int32_t graphWindow, const WKSDATA& table)
{
    // Without a graph of that window number nothing is stored. The table brings its own order
    // counter, which WindowsToOpen reads.
    for (GRAPHRECORD& graph : image.graphs)
        if (graph.windowNumber == graphWindow)
            graph.tableState = table;
}

void AddInformationWindowRecord(ProjectImage& image, const WINDOWPLACEMENT& placement, int32_t order)
{
    image.infoWindow.orderCounter = order;
    image.infoWindow.placement = placement;
}

std::vector<std::vector<WindowToOpen>> WindowsToOpen(const ProjectImage& image)
{
    std::vector<WindowToOpen> graphs;
    // Every graph record counts as an open window, whatever its stacking position.
    for (size_t i = 0; i < image.graphs.size(); ++i)
        graphs.push_back({ProjectWindowKind::Graph, i, image.graphs[i].stackingPosition});
    if (image.infoWindow.orderCounter >= 0)
        graphs.push_back({ProjectWindowKind::Information, 0, image.infoWindow.orderCounter});
    std::vector<WindowToOpen> programs;
    for (size_t i = 0; i < image.programWindows.size(); ++i)
        if (StandsForAWindow(image.programWindows[i]))
            programs.push_back({ProjectWindowKind::Program, i, image.programWindows[i].orderCounter});
    // An array without elements gets no window, even if its view has a counter of 0 or more.
    for (size_t i = 0; i < image.arrays.size(); ++i)
        if (image.arrays[i].view.orderCounter >= 0 && !image.arrays[i].elements.empty())
            programs.push_back({ProjectWindowKind::Array, i, image.arrays[i].view.orderCounter});
    // The index is that of the graph the table belongs to.
    for (size_t i = 0; i < image.graphs.size(); ++i)
        if (image.graphs[i].tableState.orderCounter >= 0)
            programs.push_back({ProjectWindowKind::DataTable, i, image.graphs[i].tableState.orderCounter});
    // The two groups are sorted separately, so counters are compared only within a group: 0, 2, 1
    // come out as 2, 1, 0.
    return {FromTheBottomUp(std::move(graphs)), FromTheBottomUp(std::move(programs))};
}
