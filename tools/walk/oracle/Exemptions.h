#pragma once
// TEMPORARY: differences the oracle finds that belong to faults being
// mended on other branches at the moment. Each exemption is as narrow as the
// fault it waits for and goes once that mend is merged; the oracle notes in
// the walk's log what it leaves out.
#include <cstddef>
#include <cstdint>

class CGraphView;

namespace oracle {

// Formula j of a graph of coordinate functions reads the graph's current
// time and holds no values while a computation now gives `fresh` values: it
// was computed while the graph's time was not in view (a project being
// opened) and does not follow the time once it is (awaits "formulas of a
// coordinate graph after opening a project").
bool AwaitsCoordinateTimeMend(const CGraphView& graph, int32_t j, size_t shown, size_t fresh);

} // namespace oracle
