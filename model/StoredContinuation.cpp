/*
 * Restores a run's state from the newest point in the host's records. ReadStoredPointValues picks
 * the point, lets ReadLayer fill the layers from record 1 up, then takes the system-wide values
 * from record 0 and finally the floating potential. Reads of values and profiles go through
 * StoredPoint, which checks bounds and pointers first and answers false without touching the
 * target. Callers may therefore ignore a failed read, and the initial state stays in place.
 */
#include "model/StoredContinuation.h"

#include <span>

#include "model/LayerOutputLayout.h"
#include "model/numerics/DecimalRounding.h"

namespace drift {

namespace {

// A stored 1e15 per cubic centimetre becomes 1e21 per cubic metre.
constexpr double kFromPerCubicCentimetre = 1e6;
constexpr double kFromPerSquareCentimetre = 1e4;

// Record 0's f(t) values read back.
constexpr int kStepValue = 6;
constexpr int kStepTimeValue = 7;
constexpr int kStepCountValue = 10;
constexpr int kLeftPotentialValue = 15;
constexpr int kLeftFreeChargeValue = 17;
// A layer's f(t) values read back.
constexpr int kRightFreeChargeValue = 2;
constexpr int kRightPotentialValue = 5;

// The last stored point of a record as the host holds it.
class StoredPoint {
public:
    StoredPoint(const LAYERRECORD& record, int point)
        : m_record(record)
        , m_point(point)
    {
    }

    // f(t) value j, or false when the record does not hold it.
    bool Value(int j, double& value) const
    {
        if (m_point < 0 || j < 0 || j >= m_record.nFt || j >= kMaxFunctions)
            return false;
        const DynArray<double>& values = m_record.ftValues[j];
        // Point 4 needs at least five entries; a shorter array counts as not holding the value.
        if (!values.data || values.count <= m_point)
            return false;
        value = values.data[m_point];
        return true;
    }

    // Copies profile k (n nodes) times `factor` into `target`; false when the
    // record does not hold it.
    bool Profile(int k, int32_t n, double factor, std::span<double> target) const
    {
        // The node counts must agree exactly, since values are copied by index and would land on
        // the wrong nodes of another grid.
        if (m_point < 0 || k < 0 || k >= m_record.nFx || k >= kMaxFunctions ||
            static_cast<int32_t>(target.size()) < n || NodeCount() != n)
            return false;
        if (m_record.fxDoublePrecision[k]) {
            const DynArray<double*>& list = m_record.fxDouble[k];
            if (!list.data || list.count <= m_point || !list.data[m_point])
                return false;
            for (int32_t i = 0; i < n; ++i)
                target[i] = list.data[m_point][i] * factor;
            return true;
        }
        const DynArray<float*>& list = m_record.fxFloat[k];
        if (!list.data || list.count <= m_point || !list.data[m_point])
            return false;
        // A float holds about seven digits: what lies beyond them is the
        // float's own error, not the run's value.
        for (int32_t i = 0; i < n; ++i)
            target[i] = RoundToSignificantDigits(list.data[m_point][i], 7) * factor;
        return true;
    }

private:
    int32_t NodeCount() const
    {
        // With no count for this point, -1 matches no real grid, so Profile fails.
        const DynArray<int32_t>& counts = m_record.nodeCounts;
        return counts.data && counts.count > m_point ? counts.data[m_point] : -1;
    }

    // Held by reference, so the record must outlive this object.
    const LAYERRECORD& m_record;
    int m_point;
};

void ReadLayer(SimulatorState& state, int l, int point)
{
    const LayerData& layer = state.layers[l];
    LayerArrays& a = state.grid.layers[l];
    const StoredPoint stored(state.model->records[l], point);
    // Carriers 0, 1 and 2 have their concentrations in profiles 1, 7 and 13.
    for (int c = 0; c < layer.CarrierCount(); ++c)
        stored.Profile(1 + 6 * c, a.nodeCount, kFromPerCubicCentimetre, a.carriers[c].n);
    const int firstState = FirstTrapStateProfile(layer);
    // k numbers the states of all the layer's traps in one run. An entry with an invalid trap or
    // state is skipped, yet later ones keep their profile numbers.
    for (size_t k = 0; k < layer.stateTrap.size(); ++k) {
        const int t = layer.stateTrap[k], s = layer.stateIndex[k];
        if (t >= 0 && t < static_cast<int>(a.traps.size()) && s >= 0 && s < static_cast<int>(a.traps[t].states.size()))
            stored.Profile(firstState + static_cast<int>(k), a.nodeCount, kFromPerCubicCentimetre,
                           a.traps[t].states[s].N);
    }
    double value = 0.0;
    // The stored value becomes the sum, and the compensation restarts at zero.
    if (stored.Value(kRightFreeChargeValue, value))
        a.surfaceCharge = {value * kFromPerSquareCentimetre, 0.0};
    // j advances on every visit, even when the value is missing or s is out of range, so later
    // states stay aligned with their stored values.
    int j = FirstInterfaceStateValue(layer, state.records[l].ftCount);
    ForEachInterfaceStateValue(layer, [&](int i, int s, int e) {
        auto& states = a.interfaceTraps[i].states[e];
        if (stored.Value(j++, value) && s >= 0 && s < static_cast<int>(states.size()))
            states[s].density = value * kFromPerSquareCentimetre;
    });
}

// The floating electrode's potential from the stored potential difference
// over the system (external circuit with a resistor).
void ReadFloatingPotential(SimulatorState& state, const StoredPoint& system, int point)
{
    const SystemParameters& sys = state.system;
    // With fewer than two records there is no layer to supply the right potential.
    if (sys.electrodeConfiguration != 2 || !(sys.R > 0.0) || state.recordCount < 2)
        return;
    double right = 0.0, left = 0.0;
    const StoredPoint lastLayer(state.model->records[state.recordCount - 1], point);
    if (!lastLayer.Value(kRightPotentialValue, right) || !system.Value(kLeftPotentialValue, left))
        return;
    // Only the difference is carried over; the applied voltage in use now fixes the level. With a
    // nonzero sourceSide, a difference of 2 and U0 = 0.5 give a right potential of 2.5.
    const double difference = right - left;
    StackValues& stack = state.grid.stack;
    if (sys.sourceSide != 0)
        stack.rightPotential = {difference + sys.U0, 0.0};
    else
        stack.leftPotential = {sys.U1 - difference, 0.0};
}

} // namespace

void ReadStoredPointValues(SimulatorState& state)
{
    // Without stored points this is -1, which every StoredPoint read rejects.
    const int point = state.model->services.nTimes - 1;
    for (int l = 1; l < state.recordCount; ++l)
        ReadLayer(state, l, point);
    const StoredPoint system(state.model->records[0], point);
    double value = 0.0;
    if (system.Value(kLeftFreeChargeValue, value))
        state.grid.stack.leftSurfaceCharge = {value * kFromPerSquareCentimetre, 0.0};
    if (system.Value(kStepValue, value))
        state.timing.lastStep = value;
    if (system.Value(kStepTimeValue, value))
        state.timing.lastStepTime = value;
    // The upper bound lies just below the largest int64_t, because converting a double beyond that
    // range is undefined. NaN fails the comparisons too.
    if (system.Value(kStepCountValue, value) && value >= 0.0 && value < 9.2e18)
        state.stepCount = static_cast<int64_t>(value);
    ReadFloatingPotential(state, system, point);
}

bool LastPointTimeSmoothed(const HOSTSERVICES& services)
{
    // No points, or a flag array too short for the last one, gives false.
    const int point = services.nTimes - 1;
    return point >= 0 && services.pointFlags.data && services.pointFlags.count > point &&
        services.pointFlags.data[point] == 1;
}

} // namespace drift
