#include "model/numerics/TimeDependence.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace drift {
namespace {

constexpr double kNoMorePulses = std::numeric_limits<double>::infinity();

// Rectangular pulses of `height` and `duration` every `period` from `start`;
// the pulse is on at its start time. A period of 0 (its default) gives one
// pulse: counting the periods by a division by 0 would give none at all.
double pulses(double t, double start, double height, double duration, double period)
{
    if (t < start)
        return 0.0;
    const double elapsed = t - start;
    const double cycles = period > 0 ? std::trunc(elapsed / period) : 0.0;
    return elapsed <= cycles * period + duration ? height : 0.0;
}

double linearChange(double t, double start, double rate, double end)
{
    if (t < start)
        return 0.0;
    if (t <= end)
        return rate * (t - start);
    return rate * (end - start);
}

double sine(double t, double start, double amplitude, double frequency)
{
    if (t <= start)
        return 0.0;
    return amplitude * std::sin(2 * std::numbers::pi * frequency * (t - start));
}

double deliverPulse(double& nextPulse, double interval, double photons)
{
    nextPulse = interval > 0 ? nextPulse + interval : kNoMorePulses;
    return photons;
}

// Instantaneous pulses of `photons` every `interval`, the next at
// nextPulse; moves nextPulse past t.
double pulseTrain(double t, double& nextPulse, double photons, double interval)
{
    if (t == nextPulse)
        return deliverPulse(nextPulse, interval, photons);
    if (t < nextPulse)
        return 0.0;
    if (!(interval > 0)) {
        nextPulse = kNoMorePulses; // the single pulse was stepped over
        return 0.0;
    }
    const double missed = std::trunc((t - nextPulse) / interval);
    nextPulse = nextPulse + (missed + 1) * interval;
    if (t == nextPulse)
        return deliverPulse(nextPulse, interval, photons);
    if (nextPulse > t)
        return 0.0;
    nextPulse = nextPulse + interval; // rounding left it at or below t
    if (t == nextPulse)
        return deliverPulse(nextPulse, interval, photons);
    return 0.0;
}

} // namespace

double PotentialTimeDependence(double t, int type, std::span<const double> p)
{
    if (p.size() < 2 || p[1] == 0)
        return 0.0;
    switch (type) {
    case kPotentialPulses: return p.size() >= 4 ? pulses(t, p[0], p[1], p[2], p[3]) : 0.0;
    case kPotentialLinear: return p.size() >= 3 ? linearChange(t, p[0], p[1], p[2]) : 0.0;
    case kPotentialSine: return p.size() >= 3 ? sine(t, p[0], p[1], p[2]) : 0.0;
    default: return 0.0;
    }
}

double PhotonFluxTimeDependence(double t, int type, std::span<double> p)
{
    if (p.size() < 2 || p[1] == 0)
        return 0.0;
    switch (type) {
    case kPhotonFluxPulses: return p.size() >= 4 ? pulses(t, p[0], p[1], p[2], p[3]) : 0.0;
    case kPhotonFluxPulseTrain: return p.size() >= 3 ? pulseTrain(t, p[0], p[1], p[2]) : 0.0;
    case kPhotonFluxLinear: return p.size() >= 3 ? linearChange(t, p[0], p[1], p[2]) : 0.0;
    default: return 0.0;
    }
}

} // namespace drift
