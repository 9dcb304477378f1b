/*
 * Evaluates the external source from its time-dependence parameters, as a value at a given time or
 * as an analytic derivative at the process time, without changing the state.
 */
#include "model/SourceRate.h"

#include <cmath>

#include "model/numerics/TimeDependence.h"

namespace drift {

double SourcePotentialRate(const SimulatorState& state)
{
    const SystemParameters& sys = state.system;
    const std::vector<double>& p = sys.potentialTimeParams;
    // Both branches below read p[0] to p[2], so a shorter list gives 0 before any access.
    if (state.timing.sequenceMode || p.size() < 3)
        return 0.0;
    const CompensatedPair& t = state.processTime;
    if (sys.potentialTimeType == kPotentialLinear) {
        const double start = p[0], rate = p[1], end = p[2];
        // When sum equals start, a positive compensation puts the time just past it, so the rate
        // applies; the end itself is excluded.
        const bool started = t.sum > start || (t.sum == start && t.compensation > 0.0);
        return started && t.sum < end ? rate : 0.0;
    }
    if (sys.potentialTimeType == kPotentialSine) {
        const double start = p[0], amplitude = p[1], frequency = p[2];
        return 2.0 * phys::Pi * frequency * amplitude * std::cos(2.0 * phys::Pi * frequency * (t.sum - start));
    }
    return 0.0;
}

double InputTime(const SimulatorState& state)
{
    return state.timing.sequenceMode ? state.model->services.tNext : state.processTime.sum;
}

double SourcePotentialAt(const SimulatorState& state, double t)
{
    const SystemParameters& sys = state.system;
    return PotentialTimeDependence(t, sys.potentialTimeType, sys.potentialTimeParams) + sys.sourcePotential;
}

} // namespace drift
