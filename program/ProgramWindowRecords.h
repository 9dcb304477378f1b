#pragma once
// The program-window records a project file carries. Saving writes one
// record per open program window, taken from the window, and keeps the
// records read from the file that stand for no window (order counter -1):
// they carry settings of their programs and go back unchanged. Loading
// reopens the windows whose record has an order counter of 0 or more.
#include "core/ViewRecords.h"

#include <vector>

namespace program {

// The records to save: those of the open windows, then the records `read`
// from the file whose order counter is negative.
std::vector<PRGVIEWDATA> ProgramWindowRecordsToSave(const std::vector<PRGVIEWDATA>& read,
                                                    std::vector<PRGVIEWDATA> open);

// The numbers of the records whose window was open, the bottom of the
// stacking order (largest order counter) first, so that the window opened
// last ends on top.
std::vector<int> ProgramWindowsToReopen(const std::vector<PRGVIEWDATA>& records);

} // namespace program
