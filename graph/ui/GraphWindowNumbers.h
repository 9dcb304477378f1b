#pragma once
// The numbers of the graph windows, as the main frame's registry holds them:
// every part of the program counts the graphs from 0 without gaps.
#include <cstdint>

namespace frame {
class CMainFrame;
}

// The graphs from number `first` on take the numbers of their places, their
// titles and their formulas' window records following (a graph before them
// went).
void RenumberGraphsFrom(frame::CMainFrame& frame, int32_t first);

// The graph windows of a loaded project asked for the numbers their file
// gave them, which may leave gaps: the gaps close, the later graphs moving
// down.
void CloseGraphNumberGaps(frame::CMainFrame& frame);
