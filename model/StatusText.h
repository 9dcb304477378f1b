#pragma once
// The status text of a run, published through the host services: the
// elapsed computing time, the fitting iteration when the fitting runs, and
// the point number with the process time (and the smoothing factor while the
// stationarity test is on).
#include <string>

#include "model/SimulatorState.h"

namespace drift {

// Whether `format` holds exactly the conversions of `kinds` in order (one
// letter each of d, f, e), with flags, width and precision only: a language
// text that passes may be given to the C formatter with those arguments.
bool HasConversions(const std::string& format, const char* kinds);

// The texts of the per-step status, loaded once a pass so that writing the
// status allocates nothing; a language text whose conversions differ from
// the built-in one's is replaced by the built-in text.
class StepStatus {
public:
    explicit StepStatus(const HOSTSERVICES& services);

    // Writes the status of the step into the run's buffer and publishes it
    // (lock held). `recompute`: the next point replaces the last one.
    void Publish(SimulatorState& state, bool stationarityOn, bool recompute) const;

private:
    std::string m_iteration; // 317 "Iter. %d "
    std::string m_point;     // 318
    std::string m_alpha;     // 319
};

// The first status of a pass: the time prefix, then "Simulation in progress"
// or the fitting iteration with its run index (lock held).
void PublishInitialStatus(SimulatorState& state);

} // namespace drift
