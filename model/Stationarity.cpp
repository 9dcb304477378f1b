/*
 * Decides at a stored point whether the run has settled. One pass object lives for one evaluation:
 * the electrode charges, the edge charges and the layer values go through it, each updating its
 * own smoothing record and adding to the statistics of its class. These statistics are then
 * reduced to one alpha, the largest electrode factor and a count of unchanged points, which
 * together set the stationary flag. That flag, alpha and the count stay in the run's timing
 * between calls, so a run needs its initial factor set before the first evaluation.
 */
#include "model/Stationarity.h"

#include <algorithm>
#include <cmath>

namespace drift {

namespace {

constexpr double kElectrodeTolerance = 1e-8;
constexpr double kTolerance = 1e-14;
constexpr double kNodeScale = 1e20;
constexpr double kIncrementSmoothingFactor = 0.1;

// The classes of monitored quantities, each with its own statistics.
enum MonitoredClass { Electrode, Boundary, Concentration, BulkTrap, Interface, ClassCount };

class StationarityPass {
public:
    explicit StationarityPass(const SimulatorState& state)
        : m_length(state.grid.stack.length > 0.0 ? state.grid.stack.length : 1.0)
        , m_chargeLimit(-m_length * state.system.f * state.grid.stack.largestChargeDensity)
        , m_alphaMin(state.system.alphaMin)
        , m_increment(kIncrementSmoothingFactor)
    {
    }

    // A surface charge (e/m^2) of class `c`.
    void Charge(MonitoredClass c, double value, MonitoredValue& m)
    {
        // The division by the stack length is why the constructor replaces a length that is not
        // positive by 1.
        Step(c, kNodeScale / m_length, m_chargeLimit, value, m, c == Electrode ? kElectrodeTolerance : kTolerance);
    }
    // A concentration (m^-3) with its threshold.
    void Density(MonitoredClass c, double value, double threshold, MonitoredValue& m)
    {
        Step(c, kNodeScale, threshold, value, m, kTolerance);
    }

    const SmoothingStatistics& Of(MonitoredClass c) const { return m_statistics[c]; }

private:
    void Step(MonitoredClass c, double scale, double limit, double value, MonitoredValue& m, double tolerance)
    {
        TurningPointSmoothingStep(scale, limit, value, m.turning, m.smoothing, tolerance, m_statistics[c], m_increment,
                                  m_alphaMin);
    }

    // Must stay declared before the charge limit, whose initializer reads it; members are
    // initialized in declaration order.
    double m_length;
    double m_chargeLimit;
    double m_alphaMin;
    double m_increment;
    SmoothingStatistics m_statistics[ClassCount];
};

void PassLayer(StationarityPass& pass, LayerArrays& a)
{
    // The loops here run over the stationarity records, so an empty record array leaves its
    // quantity out, and the value arrays must be at least as long.
    for (CarrierArrays& c : a.carriers)
        for (size_t i = 0; i < c.stationarity.size(); ++i)
            pass.Density(Concentration, c.n[i], c.threshold, c.stationarity[i]);
    for (TrapArrays& trap : a.traps)
        for (TrapStateArrays& s : trap.states)
            for (size_t i = 0; i < s.stationarity.size(); ++i)
                pass.Density(BulkTrap, s.N[i], s.threshold, s.stationarity[i]);
    for (InterfaceTrapArrays& trap : a.interfaceTraps)
        for (auto& side : trap.states)
            for (InterfaceStateValues& s : side)
                pass.Charge(Interface, s.density, s.stationarity);
    pass.Charge(Boundary, a.surfaceCharge.sum, a.surfaceChargeStationarity);
}

} // namespace

bool StationarityTestOn(const SimulatorState& state)
{
    return state.system.alphaMin < kNoTimeSmoothing;
}

void EvaluateStationarity(SimulatorState& state)
{
    RunTiming& t = state.timing;
    StackValues& stack = state.grid.stack;
    StationarityPass pass(state);
    pass.Charge(Electrode, stack.leftElectrodeCharge, stack.leftElectrodeStationarity);
    pass.Charge(Boundary, stack.leftSurfaceCharge.sum, stack.leftEdgeStationarity);
    // Records count from 1 here; the left edge is passed separately above because it belongs to
    // the stack and not to a layer.
    for (int l = 1; l < state.recordCount; ++l)
        PassLayer(pass, state.grid.layers[l]);
    pass.Charge(Electrode, stack.rightElectrodeCharge, stack.rightElectrodeStationarity);

    t.alpha = 0.0;
    t.settledMax = 0.0;
    bool changed = false;
    for (int c = 0; c < ClassCount; ++c) {
        const SmoothingStatistics& s = pass.Of(static_cast<MonitoredClass>(c));
        if (s.evaluations > 0.0) {
            changed = true;
            // The largest class average counts, not an average over everything, so thousands of
            // quiet nodes cannot hide a moving electrode: averages of 0.5 and 0.2 give 0.5.
            t.alpha = std::max(t.alpha, s.alphaSum / s.evaluations);
        } else if (s.skipped > 0) {
            t.settledMax = std::max(t.settledMax, s.skippedAlphaSum / s.skipped);
        }
    }
    t.electrodeMax = pass.Of(Electrode).alphaMax;
    if (changed) {
        t.unchangedCount = 0;
    } else {
        // With nothing evaluated in any class, alpha comes from the skipped quantities instead of
        // staying 0.
        t.alpha = t.settledMax;
        ++t.unchangedCount;
    }
    // The second way needs an electrode factor strictly between 0 and 1: with a criterion of 0.3,
    // alpha 0.2 and electrode factor 0.9 are stationary, but a factor of 1 is not.
    t.stationary = t.unchangedCount >= 3 ||
        (t.alpha > 0.0 && t.alpha < state.system.alphaMin && t.electrodeMax > 0.0 && t.electrodeMax < 1.0);
}

double InitialStationarityFactor(double alphaMin)
{
    constexpr double kLowestStart = 0.1;
    if (!(alphaMin < kNoTimeSmoothing))
        return kLowestStart;
    // A criterion of 0.001 gives 0.1, 0.05 gives 0.5 and 0.5 gives 0.75. The result lies above the
    // criterion, so the starting value cannot itself pass as stationary.
    return std::max(kLowestStart, std::min(10.0 * alphaMin, (alphaMin + 1.0) / 2.0));
}

void ResetStationarity(SimulatorState& state)
{
    RunTiming& t = state.timing;
    t.alpha = InitialStationarityFactor(state.system.alphaMin);
    t.electrodeMax = t.alpha;
    t.unchangedCount = 0;
    t.stationary = false;
}

} // namespace drift
