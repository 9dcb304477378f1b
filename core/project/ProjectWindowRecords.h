#pragma once
// The records of the windows that a project image carries: what the open
// windows put there when the project is saved, and the order a loaded
// project opens them in. Saving first clears what open windows stood for;
// then each open window adds its own record, from the top of the stacking
// order down (stacking position 0 is the topmost window).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/project/ProjectImage.h"

// The image without open windows: no graph, the information window closed,
// of the program-window records only those read from the file that stand
// for no window (order counter -1): they carry settings of their programs
// and go back unchanged; no user array's view data stands for a window.
void ClearOpenWindowRecords(ProjectImage& image);

// An open graph window; the file holds the graphs from the bottom of the
// stacking order up, so that the topmost is read, and opened, last.
void AddGraphRecord(ProjectImage& image, GRAPHRECORD record, int32_t order);
// An open program window; the records of open windows come before those
// that stand for no window.
void AddProgramWindowRecord(ProjectImage& image, PRGVIEWDATA record, int32_t order);
// The open window of user array `position`, showing `view`.
void AddArrayWindowRecord(ProjectImage& image, int position, ARRAYVIEWDATA view, int32_t order);
// The open data table of the graph numbered `graphWindow`: its graph's
// record, when the graph has added it already, carries `table`.
void AddDataTableRecord(ProjectImage& image, int32_t graphWindow, const WKSDATA& table);
// The open information window at `placement`.
void AddInformationWindowRecord(ProjectImage& image, const WINDOWPLACEMENT& placement, int32_t order);

enum class ProjectWindowKind { Graph, Information, Program, Array, DataTable };

// A window a loaded project opens: its kind, the number of its record in the
// image's list of that kind (0 for the information window) and its stacking
// position.
struct WindowToOpen {
    ProjectWindowKind kind = ProjectWindowKind::Graph;
    size_t record = 0;
    int32_t orderCounter = 0;
    bool operator==(const WindowToOpen&) const = default;
};

// The windows of `image` to open, in rounds: the windows of one round open
// from the bottom of the stacking order up, and are finished once all of them
// stand, before the next round opens. First the graphs and the information
// window, then the program windows, which show formulas of the graphs, the
// windows of the user arrays (the record number is the array's position)
// that have storage, and the data tables (the record number is their
// graph's).
std::vector<std::vector<WindowToOpen>> WindowsToOpen(const ProjectImage& image);
