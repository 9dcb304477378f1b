#pragma once
// The time bookkeeping of a run between its start and its end: where it
// started, when the next point is due, and the step-control counters that
// space the stored points.
#include <array>
#include <cstdint>

#include "model/numerics/CompensatedSum.h"

namespace drift {

// The most negative double: the next output time is not set yet.
constexpr double kUnsetTime = -1.7976931348623157e308;

struct RunTiming {
    int startMode = 0;          // StartMode as int
    bool recomputeLast = false; // the run replaces the last stored point
    double processOrigin = 0.0; // t0, s
    double graphStep = 1e150;   // effective dtMax_graph, s
    CompensatedPair lastStoredTime;
    // Step-control counters, set after every stored point.
    double minRCounter = 0.0, maxRCounter = 0.0, dtMaxCounter = 0.0, graphTimeCounter = 0.0;
    double lastStep = -1.0;         // step reported for a point (rule 6), s
    double lastStepTime = -1.0;     // processing time of the last step, s
    int storedAtStart = 0;          // host's stored point count when the run started
    int firstPointIndex = -1;       // index of the first point this run stored
    bool firstPointPending = false; // its step values await the next step
    int extraTimePosition = 0;      // position in the host's additional time points
    int32_t concentrationSmoothingCounter = 0;

    // Stationary-state sequence: every stored time value is a steady state
    // reached in a process time of its own, starting at 0.
    bool sequenceMode = false;
    double firstPulseTime = 0.0; // time of the first light pulse of the run

    // Stationarity test (on while alphaMin < 0.99999999).
    double outputSmoothing = 1.0; // time-smoothing factor of the output quantities
    double alpha = 0.0;           // output smoothing factor of the last evaluation
    double settledMax = 0.0;      // largest mean factor of settled quantities
    double electrodeMax = 0.0;    // largest factor of the electrode-charge class
    int unchangedCount = 0;       // consecutive stored points without a change
    bool stationary = false;      // stationarity reached at the last stored point

    // Thread counts whose node partitions the run prepared, in first use order.
    std::array<int32_t, 64> preparedCounts{};
    int preparedCount = 0;

    void RememberThreadCount(int32_t count)
    {
        for (int k = 0; k < preparedCount; ++k)
            if (preparedCounts[k] == count)
                return;
        if (preparedCount < static_cast<int>(preparedCounts.size()))
            preparedCounts[preparedCount++] = count;
    }
};

} // namespace drift
