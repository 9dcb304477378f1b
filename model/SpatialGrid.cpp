/*
 * Lays out the nodes of the layers and sizes the arrays that hold values per node. A new run
 * computes the intervals from thickness, node count and ratio; a continuation takes them from a
 * stored point or fills arrays that SizeLayerGrid has zeroed. Throughout, h[i] is the interval
 * that ends at node i, q[i] the next interval divided by it and s[i] the sum of the two, with the
 * edge nodes continuing the pattern. A layer's grid must be sized before AllocateLayerNodeArrays,
 * which takes the node count from it.
 */
#include "model/SpatialGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "model/numerics/DecimalRounding.h"

namespace drift {

namespace {

void SizeGrid(LayerArrays& a, int32_t n)
{
    const size_t size = CheckedArraySize(n);
    a.x.assign(size, 0.0);
    a.h.assign(size, 0.0);
    a.q.assign(size, 0.0);
    a.s.assign(size, 0.0);
    a.nodeCount = n;
}

// With d = 6 and n = 4 each h is 2 and each s is 4. BuildLayerGrid has set the edge coordinates,
// so only the inner ones are written, each straight from xl to keep rounding from adding up.
void UniformGrid(LayerArrays& a, double xl, double d, int32_t n)
{
    const double h = d / (n - 1);
    for (int32_t i = 0; i < n; ++i) {
        a.h[i] = h;
        a.q[i] = 1.0;
        a.s[i] = 2.0 * d / (n - 1);
        if (i >= 1 && i <= n - 2)
            a.x[i] = xl + i * h;
    }
}

// One geometric series of n - 1 intervals whose last is R times the first. Their sum h(r^(n-1) -
// 1)/(r - 1) must equal d, which gives the first h: d = 7, n = 4 and R = 4 make r = 2 and the
// intervals 1, 2, 4. Needs n of at least 3; the last coordinate keeps the value BuildLayerGrid
// set.
double OneSidedGrid(LayerArrays& a, double d, int32_t n, double R)
{
    const double r = std::pow(R, 1.0 / (n - 2));
    double h = d * (r - 1.0) / (PowInt(r, n - 1) - 1.0);
    a.h[0] = h;
    a.q[0] = r;
    a.s[0] = (1.0 + r) * h;
    for (int32_t i = 1; i <= n - 2; ++i) {
        a.x[i] = a.x[i - 1] + h;
        a.h[i] = h;
        a.q[i] = r;
        a.s[i] = (1.0 + r) * h;
        h *= r;
    }
    a.h[n - 1] = h;
    a.q[n - 1] = r;
    a.s[n - 1] = (1.0 + r) * h;
    return r;
}

// Intervals grow (r > 1) or shrink towards the middle and mirror there.
double SymmetricGrid(LayerArrays& a, double d, int32_t n, double R)
{
    // Going from the first interval h to the middle one h * R takes m - 1 steps of r, so n must be
    // at least 4 for the exponent to exist.
    const int32_t m = n / 2;
    const double r = std::pow(R, 1.0 / (m - 1));
    double h;
    if (n % 2 == 1) {
        // An odd n has two equal middle intervals, one in each half: d = 10, n = 5 and R = 4 give
        // 1, 4, 4, 1.
        h = (r - 1.0) * (d / 2.0) / (PowInt(r, m) - 1.0);
    } else {
        // An even n has a single middle interval h * R, of which each half counts one half: d = 6,
        // n = 4 and R = 4 give 1, 4, 1.
        const double k = (r - 1.0) / (PowInt(r, m) - 1.0);
        h = (d / 2.0) * k / (1.0 - k * R / 2.0);
    }
    a.h[0] = h;
    a.q[0] = r;
    a.s[0] = (1.0 + r) * h;
    for (int32_t i = 1; i <= m; ++i) {
        a.x[i] = a.x[i - 1] + h;
        a.h[i] = h;
        if (i < m) {
            a.q[i] = r;
            a.s[i] = (1.0 + r) * h;
            h *= r;
        } else if (n % 2 == 1) {
            a.q[i] = 1.0;
            a.s[i] = 2.0 * h;
        } else {
            a.q[i] = 1.0 / r;
            a.s[i] = (1.0 + 1.0 / r) * h;
            h /= r;
        }
    }
    // Both forms equal n - 1, so the last coordinate is summed up here and replaces the one
    // BuildLayerGrid set; BuildNewRunGrids then writes the exact value.
    const int32_t last = n % 2 == 1 ? 2 * m : 2 * m - 1;
    for (int32_t i = m + 1; i <= last; ++i) {
        a.x[i] = a.x[i - 1] + h;
        a.h[i] = h;
        a.q[i] = 1.0 / r;
        a.s[i] = (1.0 + 1.0 / r) * h;
        h /= r;
    }
    return 1.0 / r;
}

// Interval i of the stored point's profile 0 of a record, in micrometres.
struct StoredIntervals {
    const LAYERRECORD& record;
    int point;

    const double* DoubleIntervals() const
    {
        const auto& a = record.fxDouble[0];
        return record.nFx > 0 && record.fxDoublePrecision[0] && point < a.count && a.data ? a.data[point] : nullptr;
    }
    const float* FloatIntervals() const
    {
        const auto& a = record.fxFloat[0];
        return record.nFx > 0 && point < a.count && a.data ? a.data[point] : nullptr;
    }
    const double* DoubleNodes() const
    {
        const auto& a = record.nodesDouble;
        return record.nodesDoublePrecision && point < a.count && a.data ? a.data[point] : nullptr;
    }
};

} // namespace

size_t CheckedArraySize(int64_t nodes, int64_t perNode)
{
    constexpr int64_t kLimit = int64_t(1) << 40;
    // Dividing the limit instead of multiplying the counts keeps the test itself from overflowing:
    // with perNode 8, more than 2^37 nodes throw.
    if (nodes < 0 || perNode < 0 || (perNode > 0 && nodes > kLimit / perNode))
        throw std::length_error("array size");
    return static_cast<size_t>(nodes * perNode);
}

double BuildLayerGrid(LayerArrays& a, double xl, double d, int32_t n, double R, int32_t leftLargest,
                      int32_t rightLargest)
{
    n = std::clamp<int32_t>(n, 2, kLargestNodeCount);
    SizeGrid(a, n);
    a.x[0] = xl;
    a.x[n - 1] = xl + d; // the interface with the next layer (or the right edge)
    const bool equalFlags = leftLargest == rightLargest;
    // These cases have no usable series: R = 1 turns the closed sum into 0/0, and the exponent
    // would divide by zero at n = 2, or at n = 3 when the grid is mirrored. The form !(R > 0.0)
    // also catches NaN.
    if (!(R > 0.0) || !std::isfinite(R) || R == 1.0 || n == 2 || (equalFlags && n == 3)) {
        UniformGrid(a, xl, d, n);
        return R;
    }
    // A left flag of 1 inverts the ratio: for R = 4 the last interval is then a quarter of the
    // first, so the widest one lies at the left edge.
    if (!equalFlags)
        return OneSidedGrid(a, d, n, leftLargest == 1 ? 1.0 / R : R);
    return SymmetricGrid(a, d, n, leftLargest == 1 ? 1.0 / R : R);
}

void BuildNewRunGrids(SimulatorState& state)
{
    double xl = state.system.leftEdge;
    double length = 0.0;
    for (int l = 1; l < state.recordCount; ++l) {
        LayerData& layer = state.layers[l];
        LayerArrays& arrays = state.grid.layers[l];
        // The returned ratio replaces the input one, so building the same layers again needs the
        // input value put back first.
        layer.intervalRatio =
            BuildLayerGrid(arrays, xl, layer.layerThickness, layer.initialNodeCount, layer.intervalRatio,
                           layer.leftIntervalLargest, layer.rightIntervalLargest);
        layer.nodeCount = arrays.nodeCount;
        // Replaces a coordinate that may have been summed up interval by interval, so that both
        // sides of the interface compare equal.
        if (l >= 2)
            state.grid.layers[l - 1].x.back() = xl;
        xl += layer.layerThickness;
        length += layer.layerThickness;
    }
    if (state.recordCount > 1)
        state.grid.layers[state.recordCount - 1].x.back() = state.system.leftEdge + length;
}

void BuildStoredGrid(SimulatorState& state, int l, int32_t n, double xl)
{
    LayerArrays& a = state.grid.layers[l];
    const LAYERRECORD& record = state.model->records[l];
    SizeGrid(a, n);
    // Double intervals are preferred, then double nodes, then float intervals; with none of them
    // every interval becomes 0.
    const StoredIntervals stored{record, record.nodeCounts.count - 1};
    const double* dh = stored.DoubleIntervals();
    const double* dx = dh ? nullptr : stored.DoubleNodes();
    const float* fh = dh || dx ? nullptr : stored.FloatIntervals();
    auto value = [&](int32_t i) {
        if (dh)
            return dh[i];
        if (dx)
            return i == 0 ? dx[1] - dx[0] : dx[i] - dx[i - 1];
        // A float widened to double shows digits it never held: 0.1f becomes 0.10000000149, and
        // seven digits bring back 0.1.
        return fh ? RoundToSignificantDigits(fh[i], 7) : 0.0;
    };
    a.x[0] = 0.0;
    for (int32_t i = 1; i < n; ++i) {
        const double v = value(i);
        // Equal neighbours get ratio 1 without a division, which also covers two intervals of 0.
        if (i >= 2 && v == value(i - 1)) {
            a.h[i] = a.h[i - 1];
            a.q[i - 1] = 1.0;
        } else {
            a.h[i] = v * 1e-6;
            if (i >= 2)
                a.q[i - 1] = a.h[i] / a.h[i - 1];
        }
        if (i >= 2)
            a.s[i - 1] = a.h[i - 1] + a.h[i];
        if (i == 1)
            a.h[0] = a.h[1];
        if (i == 2) {
            a.q[0] = a.q[1];
            a.s[0] = a.s[1];
        }
        a.x[i] = a.x[i - 1] + a.h[i];
    }
    // The last node continues the pattern of the interval before it.
    a.q[n - 1] = n >= 3 ? a.q[n - 2] : 1.0;
    a.s[n - 1] = a.h[n - 1] * (1.0 + a.q[n - 1]);
    if (n == 2) {
        a.q[0] = 1.0;
        a.s[0] = a.s[1] = 2.0 * a.h[1];
    }
    const double d = state.layers[l].layerThickness;
    // Rounded float intervals need not add up to the thickness, so they are stretched to it; q is
    // a ratio and stays. x still counts from 0 here, which is why xl is added only afterwards.
    if (!dh && !dx && a.x[n - 1] > 0.0) {
        const double c = d / a.x[n - 1];
        for (int32_t i = 0; i < n; ++i) {
            a.x[i] *= c;
            a.h[i] *= c;
            a.s[i] *= c;
        }
    }
    for (int32_t i = 0; i < n; ++i)
        a.x[i] += xl;
    // Layer l - 1 must already have its grid, and building that one later would undo this, so the
    // layers go from left to right.
    if (l >= 2)
        state.grid.layers[l - 1].x.back() = xl;
    state.layers[l].nodeCount = n;
}

void SizeLayerGrid(SimulatorState& state, int l, int32_t n)
{
    SizeGrid(state.grid.layers[l], n);
    state.layers[l].nodeCount = n;
}

bool KeepsSmoothingState(const SimulatorState& state)
{
    return state.system.alphaMin < kNoTimeSmoothing && state.system.auxiliaryValues != 0;
}

// Resets the values per node to their start values and leaves x, h, q and s as they are. Smoothed
// copies and stationarity groups get memory only when the settings use them, so other code must
// test for an empty vector first, as VisitLayer does.
void AllocateLayerNodeArrays(SimulatorState& state, int l)
{
    const LayerData& layer = state.layers[l];
    LayerArrays& a = state.grid.layers[l];
    const size_t n = CheckedArraySize(a.nodeCount);
    const size_t threads = CheckedArraySize(std::max(1, state.threads.threadCapacity));
    const bool smoothing = KeepsSmoothingState(state);
    const bool stationarity = state.system.alphaMin < kNoTimeSmoothing;
    for (auto* v : {&a.spaceCharge, &a.field, &a.potential, &a.conductionCurrent, &a.impurity, &a.chargeRate,
                    &a.chargeReference, &a.maxNodeCharge})
        v->assign(n, 0.0);

    a.carriers.assign(layer.CarrierCount(), CarrierArrays{});
    for (size_t k = 0; k < a.carriers.size(); ++k) {
        // An ohmic contact with a given concentration holds its edge node.
        a.carriers[k].fixedLeft = k < layer.edgeConcentrationA.size() ? layer.edgeConcentrationA[k] : -1.0;
        // A value of -1 marks a free edge; FreeAtNode takes 0 or more as held, so a concentration
        // of 0 is held too.
        a.carriers[k].fixedRight = k < layer.edgeConcentrationB.size() ? layer.edgeConcentrationB[k] : -1.0;
    }
    for (CarrierArrays& c : a.carriers) {
        for (auto* v : {&c.n, &c.nCompensation, &c.mobility, &c.diffusion, &c.gradient, &c.driftCurrent,
                        &c.diffusionCurrent, &c.current, &c.rate, &c.currentCopy})
            v->assign(n, 0.0);
        if (smoothing) {
            for (auto* v : {&c.rateSmoothed, &c.localRateSmoothed, &c.currentSmoothed, &c.localRate})
                v->assign(n, 0.0);
            c.rateSmoothing.assign(n, AdaptiveSmoothingState{});
        }
        if (stationarity)
            c.stationarity.assign(n, MonitoredValue{});
        for (SmoothingPassArrays& p : c.passes) {
            p.values.assign(n, 0.0);
            p.work.assign(n, 0.0);
            for (auto* v : {&p.points, &p.segStart, &p.segEnd, &p.gap, &p.pivot})
                v->assign(n, 0);
            p.slotOfPoint.assign(n, -1);
            p.BindCandidates();
        }
        // One slot for each thread the run may use, and at least one, so that threads can sum
        // without sharing a slot.
        c.partialIntegral.Resize(threads);
        c.negativeNodes.Resize(threads);
    }

    a.traps.assign(layer.TrapCount(), TrapArrays{});
    for (int t = 0; t < layer.TrapCount(); ++t) {
        TrapArrays& trap = a.traps[t];
        trap.total.assign(n, 0.0);
        trap.chargeDensity.assign(n, 0.0);
        const int states = t < static_cast<int>(layer.trapStateCharges.size())
            ? static_cast<int>(layer.trapStateCharges[t].size())
            : 0;
        trap.states.assign(states, TrapStateArrays{});
        for (TrapStateArrays& s : trap.states) {
            for (auto* v : {&s.N, &s.NCompensation, &s.rate})
                v->assign(n, 0.0);
            if (smoothing)
                s.rateSmoothed.assign(n, 0.0);
            if (stationarity)
                s.stationarity.assign(n, MonitoredValue{});
            s.partialIntegral.Resize(threads);
        }
    }

    a.interfaceTraps.assign(layer.InterfaceTrapCount(), InterfaceTrapArrays{});
    for (int i = 0; i < layer.InterfaceTrapCount(); ++i) {
        const size_t states =
            i < static_cast<int>(layer.itrapStateCharges.size()) ? layer.itrapStateCharges[i].size() : 0;
        for (auto& side : a.interfaceTraps[i].states)
            side.assign(states, InterfaceStateValues{});
    }

    auto rates = [n](std::vector<std::vector<double>>& list, size_t count) {
        list.assign(count, std::vector<double>(n, 0.0));
    };
    rates(a.processRates.transformation, layer.transformModel.size());
    rates(a.processRates.generation, layer.generationModel.size());
    rates(a.processRates.recombination, layer.recombinationModel.size());
    rates(a.processRates.capture, layer.captureTrap.size());
    rates(a.processRates.release, layer.releaseTrap.size());
    rates(a.processRates.srh, layer.srhTrap.size());
    rates(a.processRates.photogeneration, layer.photoYieldModel.size());
    a.processRates.interfaceCapture.assign(layer.icaptureTrap.size(), {});
    a.processRates.interfaceRelease.assign(layer.ireleaseTrap.size(), {});
}

void ReleaseLayerNodeArrays(SimulatorState& state)
{
    // Assigning a fresh object gives the memory back, while the number of layers stays, so their
    // indices remain usable.
    for (LayerArrays& a : state.grid.layers)
        a = LayerArrays{};
    state.grid.stack = StackValues{};
}

} // namespace drift
