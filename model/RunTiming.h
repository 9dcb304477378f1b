#pragma once
// The time bookkeeping of a run between its start and its end: where it
// started, when the next point is due, and the step-control counters that
// space the stored points.
#include <cstdint>

#include "model/numerics/CompensatedSum.h"

namespace drift {

// The most negative double: the next output time is not set yet.
constexpr double kUnsetTime = -1.7976931348623157e308;

struct RunTiming {
    int startMode = 0;            // StartMode as int
    bool recomputeLast = false;   // the run replaces the last stored point
    double processOrigin = 0.0;   // t0, s
    double graphStep = 1e150;     // effective dtMax_graph, s
    CompensatedPair lastStoredTime;
    // Step-control counters, set after every stored point.
    double minRCounter = 0.0, maxRCounter = 0.0, dtMaxCounter = 0.0, graphTimeCounter = 0.0;
    double lastStep = -1.0;       // step reported for a point (rule 6), s
    double lastStepTime = -1.0;   // processing time of the last step, s
    int storedAtStart = 0;        // host's stored point count when the run started
    int firstPointIndex = -1;     // index of the first point this run stored
    bool firstPointPending = false; // its step values await the next step
    int extraTimePosition = 0;    // position in the host's additional time points
    int32_t concentrationSmoothingCounter = 0;
};

} // namespace drift
