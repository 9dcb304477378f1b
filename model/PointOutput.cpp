/*
 * Writes the simulator's present state into the host's records as one output point.
 * HandPointToHost fills each record's buffer of time values, hands these over record by record
 * together with the profiles, and appends the point's times last. When the run recomputes its last
 * point the same path overwrites that point, and `replace` carries the choice down. Values are
 * handed over by position, so the order of the put and Add calls is the layout.
 * FillFirstPointStepValues completes the first point later.
 */
#include "model/PointOutput.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

#include "model/ExternalCircuit.h"
#include "model/InterfaceTrapKinetics.h"
#include "model/LayerOutputLayout.h"
#include "model/SourceRate.h"
#include "model/numerics/LayerAverage.h"

namespace drift {

namespace {

// The state is kept in SI units and each value is scaled on its way into a record: a density of
// 1e21 per m^3 is stored as 1e15 per cm^3.
constexpr double kToMicrometres = 1e6;
constexpr double kPerCubicCentimetre = 1e-6;  // 1/m^3 -> 1/cm^3
constexpr double kPerSquareCentimetre = 1e-4; // 1/m^2 -> 1/cm^2, A/m^2 -> A/cm^2
constexpr double kVoltPerCentimetre = 0.01;
constexpr double kMobilityUnit = 1e4;  // m^2/(V s) -> cm^2/(V s)
constexpr double kGradientUnit = 1e-8; // 1/m^4 -> 1/cm^4
constexpr int kSystemTimeFunctions = 18;

// A block from the host's allocators; a refusal ends the run for want of
// memory (the host has noted it too).
template <typename T> T* Granted(T* block)
{
    if (!block)
        throw std::bad_alloc();
    return block;
}

// Writes the f(x,t) profiles of one record in order, each only while the
// record declares that many functions.
class ProfileWriter {
public:
    // `replace` >= 0: the profiles replace those of stored point `replace`.
    ProfileWriter(HOSTSERVICES& services, LAYERRECORD& record, int nodes, int replace)
        : m_services(services)
        , m_record(record)
        , m_nodes(nodes)
        , m_count(std::clamp<int>(record.nFx, 0, kMaxFunctions))
        , m_replace(replace)
    {
    }

    // Appends profile k (the next one) from f(i) * factor.
    template <typename F> void Add(F&& f, double factor)
    {
        if (m_next >= m_count)
            return;
        const int k = m_next++;
        if (m_record.fxDoublePrecision[k]) {
            double* p = Granted(m_services.pfnAllocDoubles(static_cast<uint32_t>(m_nodes)));
            for (int i = 0; i < m_nodes; ++i)
                p[i] = f(i) * factor;
            // Replace returns true whenever a point is being rewritten, also when it only released
            // `p`, so appending and counting bytes are left to new points.
            if (!Replace(m_record.fxDouble[k], p)) {
                m_services.pfnAppendLayerBlockSecondary(&m_record, k, p);
                m_services.bytesStored += 8 * m_nodes;
            }
        } else {
            float* p = static_cast<float*>(Granted(m_services.pfnAllocWords(static_cast<uint32_t>(m_nodes))));
            for (int i = 0; i < m_nodes; ++i)
                p[i] = static_cast<float>(f(i) * factor);
            if (!Replace(m_record.fxFloat[k], p)) {
                m_services.pfnAppendLayerBlockPrimary(&m_record, k, p);
                m_services.bytesStored += 4 * m_nodes;
            }
        }
    }
    void AddArray(std::span<const double> v, double factor)
    {
        Add([&v](int i) { return v[i]; }, factor);
    }
    // Profiles the record declares beyond what the run computes are zeros.
    void FillRest()
    {
        // Add moves m_next on by one each round, which ends the loop. Writing zeros rather than
        // nothing gives each remaining list its entry for this point, in step with the lists
        // filled before.
        while (m_next < m_count)
            Add([](int) { return 0.0; }, 1.0);
    }

private:
    // In the recompute mode: releases the host's profile of the rewritten
    // point and puts `p` in its place. A point the list does not hold takes
    // nothing and releases `p`.
    template <typename T> bool Replace(DynArray<T*>& list, T* p)
    {
        if (m_replace < 0)
            return false;
        if (list.data && m_replace < list.count) {
            void* old = list.data[m_replace];
            m_services.pfnFree(&old);
            list.data[m_replace] = p;
        } else {
            void* unused = p;
            m_services.pfnFree(&unused);
        }
        return true;
    }

    HOSTSERVICES& m_services;
    LAYERRECORD& m_record;
    int m_nodes;
    int m_count;
    int m_replace;
    int m_next = 0;
};

// Appends the node coordinates of a record (micrometres).
template <typename F> void AppendNodes(HOSTSERVICES& services, LAYERRECORD& record, int nodes, F&& x)
{
    services.pfnAppendNodeCount(&record, nodes);
    services.bytesStored += 4;
    if (record.nodesDoublePrecision) {
        double* p = Granted(services.pfnAllocDoubles(static_cast<uint32_t>(nodes)));
        for (int i = 0; i < nodes; ++i)
            p[i] = x(i) * kToMicrometres;
        services.pfnAppendGridDouble(&record, p);
        services.bytesStored += 8 * nodes;
    } else {
        float* p = static_cast<float*>(Granted(services.pfnAllocWords(static_cast<uint32_t>(nodes))));
        for (int i = 0; i < nodes; ++i)
            p[i] = static_cast<float>(x(i) * kToMicrometres);
        services.pfnAppendGridSingle(&record, p);
        services.bytesStored += 4 * nodes;
    }
}

void WidenRange(double& low, double& high, double first, double last, bool hadPoints)
{
    // Without earlier points the old bounds are replaced; otherwise they only move outwards: 0 to
    // 1 with a new end at 1.2 becomes 0 to 1.2. `first` must not exceed `last`, since each is
    // compared with one bound only.
    low = hadPoints ? std::min(low, first) : first;
    high = hadPoints ? std::max(high, last) : last;
}

void LayerProfiles(SimulatorState& state, int l, int replace)
{
    HOSTSERVICES& services = state.model->services;
    LAYERRECORD& record = state.model->records[l];
    const LayerData& layer = state.layers[l];
    const LayerArrays& a = state.grid.layers[l];
    const int n = a.nodeCount;
    if (record.nFx <= 0 || n < 1)
        return;
    // A rewritten point keeps the coordinates stored with it; appending them again would add a
    // node block without a new point.
    if (replace < 0)
        AppendNodes(services, record, n, [&a](int i) { return a.x[i]; });
    ProfileWriter w(services, record, n, replace);
    w.AddArray(a.h, kToMicrometres);
    // The sequence of carriers, volume rates, traps, capture and release, and trap states is also
    // the one LayerTimeValues uses for its averages, so a change of order concerns both.
    for (const CarrierArrays& c : a.carriers) {
        w.AddArray(c.n, kPerCubicCentimetre);
        w.AddArray(c.current, kPerSquareCentimetre);
        w.AddArray(c.driftCurrent, kPerSquareCentimetre);
        w.AddArray(c.diffusionCurrent, kPerSquareCentimetre);
        w.AddArray(c.mobility, kMobilityUnit);
        w.AddArray(c.gradient, kGradientUnit);
    }
    for (const auto* list : {&a.processRates.transformation, &a.processRates.generation, &a.processRates.recombination})
        for (const auto& rate : *list)
            w.AddArray(rate, kPerCubicCentimetre);
    for (const TrapArrays& t : a.traps) {
        w.AddArray(t.total, kPerCubicCentimetre);
        w.AddArray(t.chargeDensity, kPerCubicCentimetre);
    }
    for (const auto* list : {&a.processRates.capture, &a.processRates.release})
        for (const auto& rate : *list)
            w.AddArray(rate, kPerCubicCentimetre);
    for (size_t k = 0; k < layer.stateTrap.size(); ++k) {
        // State k of the layer is found by its trap and its index within that trap. A pair that
        // names no existing state still yields a profile of zeros, so the profiles behind it keep
        // their positions.
        const int t = layer.stateTrap[k], s = layer.stateIndex[k];
        if (t >= 0 && t < static_cast<int>(a.traps.size()) && s >= 0 && s < static_cast<int>(a.traps[t].states.size()))
            w.AddArray(a.traps[t].states[s].N, kPerCubicCentimetre);
        else
            w.Add([](int) { return 0.0; }, 1.0);
    }
    const bool pulses = state.system.photonTimeType == 2;
    for (const auto& rate : a.processRates.photogeneration)
        w.Add([&](int i) { return pulses ? 0.0 : rate[i]; }, kPerCubicCentimetre);
    w.FillRest();
}

double Average(std::span<const double> f, const LayerArrays& a, double d)
{
    return LayerAverage(f.data(), a.h.data(), a.nodeCount, d);
}

// Interface-trap edge charge of a layer edge, e/m^2.
double InterfaceTrapCharge(const LayerData& layer, const LayerArrays& a, int edge)
{
    double q = 0.0;
    for (int i = 0; i < layer.InterfaceTrapCount(); ++i)
        for (size_t s = 0; s < a.interfaceTraps[i].states[edge].size(); ++s)
            q += layer.itrapStateCharges[i][s] * a.interfaceTraps[i].states[edge][s].density;
    return q;
}

void SystemProfiles(SimulatorState& state, bool shareNodes, int replace)
{
    HOSTSERVICES& services = state.model->services;
    LAYERRECORD& record = state.model->records[0];
    if (record.nFx <= 0)
        return;
    const int64_t total = state.grid.stack.totalNodes;
    const int nodes = static_cast<int>(total);
    // Global node -> (layer, node) through the node work list.
    auto at = [&state](int i, auto member) {
        // Entry i of the work list names a layer and a node in it, and `member` picks the array to
        // read. The list must hold at least totalNodes entries.
        const LayerArrays& a = state.grid.layers[state.nodeWorkLayer[i]];
        return (a.*member)[state.nodeWorkNode[i]];
    };
    // With a single layer the system's nodes would repeat the layer's, so they are left out when
    // `shareNodes` allows it.
    if (!shareNodes && replace < 0)
        AppendNodes(services, record, nodes, [&](int i) { return at(i, &LayerArrays::x); });
    ProfileWriter w(services, record, nodes, replace);
    w.Add([&](int i) { return at(i, &LayerArrays::spaceCharge); }, kPerCubicCentimetre);
    w.Add([&](int i) { return at(i, &LayerArrays::field); }, kVoltPerCentimetre);
    w.Add([&](int i) { return at(i, &LayerArrays::potential); }, 1.0);
    w.Add([&](int i) { return at(i, &LayerArrays::conductionCurrent); }, kPerSquareCentimetre);
    w.FillRest();
}

void SystemTimeValues(SimulatorState& state, double computeTime)
{
    const StackValues& stack = state.grid.stack;
    const SystemParameters& sys = state.system;
    std::vector<double>& v = state.records[0].ftValues;
    // The charge of the layer stack; the electrodes, which carry its
    // opposite, are not part of it.
    double totalCharge = stack.leftSurfaceCharge.sum;
    for (int l = 1; l < state.recordCount; ++l) {
        const LayerArrays& a = state.grid.layers[l];
        totalCharge += a.surfaceCharge.sum + InterfaceTrapCharge(state.layers[l], a, 0) +
            InterfaceTrapCharge(state.layers[l], a, 1);
        // Trapezoidal rule, h[i] being the interval between nodes i-1 and i: densities 2 and 4
        // over a width of 0.5 add 1.5. A layer of fewer than two nodes adds nothing.
        for (int32_t i = 1; i < a.nodeCount; ++i)
            totalCharge += 0.5 * (a.spaceCharge[i - 1] + a.spaceCharge[i]) * a.h[i];
    }
    const bool circuit = sys.electrodeConfiguration == 2;
    const double J = TotalCurrentDensity(state);
    const double I = J * sys.electrodeArea;
    const int last = state.recordCount - 1;
    const double rightPotential =
        last >= 1 && state.grid.layers[last].nodeCount > 0 ? state.grid.layers[last].potential.back() : 0.0;
    const double leftPotential =
        state.recordCount > 1 && state.grid.layers[1].nodeCount > 0 ? state.grid.layers[1].potential.front() : 0.0;
    const bool right = sys.sourceSide != 0;
    double sourceCurrent = 0.0, drop = 0.0;
    if (circuit && sys.R > 0.0) {
        // Signed so that a positive current runs from left to right. With the source on the left
        // at 5 V, the left edge at 4 V and R = 100 ohm, the drop is 1 V and the current 0.01 A. R
        // = 0 does not get here, so nothing is divided by zero.
        drop = right ? rightPotential - stack.sourcePotential : stack.sourcePotential - leftPotential;
        sourceCurrent = drop / sys.R;
    } else if (circuit) {
        // The capacitor takes C dU/dt of the source's current.
        const double charging = sys.C > 0.0 ? sys.C * SourcePotentialRate(state) : 0.0;
        sourceCurrent = right ? I - charging : I + charging;
    }
    const double capacitorCurrent = !circuit ? 0.0 : right ? I - sourceCurrent : sourceCurrent - I;
    // Positions 6 and 7 hold the last step and its time. A negative one is stored as 0, which
    // FillFirstPointStepValues takes as still to be filled.
    const double values[kSystemTimeFunctions] = {
        totalCharge * kPerSquareCentimetre,
        J * kPerSquareCentimetre,
        I,
        sourceCurrent,
        capacitorCurrent,
        stack.externalPhotonFlux * kPerSquareCentimetre,
        state.timing.lastStep < 0.0 ? 0.0 : state.timing.lastStep,
        state.timing.lastStepTime < 0.0 ? 0.0 : state.timing.lastStepTime,
        static_cast<double>(state.threads.threadCount),
        computeTime,
        static_cast<double>(state.stepCount),
        stack.leftElectrodeCharge * kPerSquareCentimetre,
        stack.rightElectrodeCharge * kPerSquareCentimetre,
        stack.sourcePotential,
        drop,
        leftPotential,
        (stack.leftSurfaceCharge.sum +
         (state.recordCount > 1 ? InterfaceTrapCharge(state.layers[1], state.grid.layers[1], 0) : 0.0)) *
            kPerSquareCentimetre,
        stack.leftSurfaceCharge.sum * kPerSquareCentimetre,
    };
    for (size_t j = 0; j < v.size(); ++j)
        v[j] = j < static_cast<size_t>(kSystemTimeFunctions) ? values[j] : 0.0;
}

} // namespace

// Fills the layer's buffer in three parts: put writes from the front, the interface state
// densities go to a computed position, and the photogeneration averages fill the tail. The buffer
// keeps the length it comes with; when that is too short, values are dropped rather than written
// past the end.
void LayerTimeValues(SimulatorState& state, int l)
{
    RecordBuffers& out = state.records[l];
    const LayerData& layer = state.layers[l];
    const LayerArrays& a = state.grid.layers[l];
    const double d = layer.layerThickness;
    std::vector<double>& v = out.ftValues;
    size_t j = 0;
    auto put = [&](double value) {
        if (j < v.size())
            v[j++] = value;
    };
    const int n = a.nodeCount;
    // Gathers the charge on both sides of the right interface: this layer's traps at edge 1 and
    // the next layer's at edge 0. The last layer has no neighbour and adds 0 for it.
    const double rightCharge = a.surfaceCharge.sum + InterfaceTrapCharge(layer, a, 1) +
        (l + 1 < state.recordCount ? InterfaceTrapCharge(state.layers[l + 1], state.grid.layers[l + 1], 0) : 0.0);
    put(n);
    put(rightCharge * kPerSquareCentimetre);
    put(a.surfaceCharge.sum * kPerSquareCentimetre);
    put(Average(a.spaceCharge, a, d) * kPerCubicCentimetre);
    put(Average(a.field, a, d) * kVoltPerCentimetre);
    put(n > 0 ? a.potential[n - 1] : 0.0);
    put(n > 0 ? a.potential[n - 1] - a.potential[0] : 0.0);
    put(Average(a.conductionCurrent, a, d) * kPerSquareCentimetre);
    for (const CarrierArrays& c : a.carriers) {
        put(Average(c.n, a, d) * kPerCubicCentimetre);
        put(Average(c.current, a, d) * kPerSquareCentimetre);
        put(Average(c.driftCurrent, a, d) * kPerSquareCentimetre);
        put(Average(c.diffusionCurrent, a, d) * kPerSquareCentimetre);
        put(Average(c.mobility, a, d) * kMobilityUnit);
        put(Average(c.gradient, a, d) * kGradientUnit);
    }
    for (const auto* list : {&a.processRates.transformation, &a.processRates.generation, &a.processRates.recombination})
        for (const auto& rate : *list)
            put(Average(rate, a, d) * kPerCubicCentimetre);
    for (const TrapArrays& t : a.traps) {
        put(Average(t.total, a, d) * kPerCubicCentimetre);
        put(Average(t.chargeDensity, a, d) * kPerCubicCentimetre);
    }
    for (const auto* list : {&a.processRates.capture, &a.processRates.release})
        for (const auto& rate : *list)
            put(Average(rate, a, d) * kPerCubicCentimetre);
    for (size_t k = 0; k < layer.stateTrap.size(); ++k) {
        const int t = layer.stateTrap[k], s = layer.stateIndex[k];
        const bool ok =
            t >= 0 && t < static_cast<int>(a.traps.size()) && s >= 0 && s < static_cast<int>(a.traps[t].states.size());
        put(ok ? Average(a.traps[t].states[s].N, a, d) * kPerCubicCentimetre : 0.0);
    }
    // Interface traps: densities and charge densities of the sides occupied.
    for (int i = 0; i < layer.InterfaceTrapCount(); ++i) {
        const int32_t placement = layer.itrapPlacement[i];
        double density[2] = {}, charge[2] = {};
        for (int e = 0; e < 2; ++e)
            for (size_t s = 0; s < a.interfaceTraps[i].states[e].size(); ++s) {
                density[e] += a.interfaceTraps[i].states[e][s].density;
                charge[e] += layer.itrapStateCharges[i][s] * a.interfaceTraps[i].states[e][s].density;
            }
        // A trap's densities come before its charges, and a side it does not occupy takes no
        // place: a trap on both sides puts four values, a trap on one side two.
        for (int e = 0; e < 2; ++e)
            if (InterfaceTrapOnSide(placement, e))
                put(density[e] * kPerSquareCentimetre);
        for (int e = 0; e < 2; ++e)
            if (InterfaceTrapOnSide(placement, e))
                put(charge[e] * kPerSquareCentimetre);
    }
    // Interface captures, then releases: the rate per area on each side of
    // its trap that the trap occupies.
    auto putInterfaceRates = [&](const std::vector<int32_t>& trapLayers, const std::vector<int32_t>& traps,
                                 const std::vector<std::array<double, 2>>& rates) {
        for (size_t k = 0; k < rates.size() && k < traps.size() && k < trapLayers.size(); ++k) {
            // The trap may sit in another layer than the one the rate belongs to, so its placement
            // is looked up in layer T. An entry that names no trap is passed over without taking a
            // place.
            const int T = trapLayers[k], i = traps[k];
            if (T < 1 || T >= state.recordCount || i < 0 || i >= state.layers[T].InterfaceTrapCount())
                continue;
            for (int e = 0; e < 2; ++e)
                if (InterfaceTrapOnSide(state.layers[T].itrapPlacement[i], e))
                    put(rates[k][e] * kPerSquareCentimetre);
        }
    };
    putInterfaceRates(layer.icaptureLayer, layer.icaptureTrap, a.processRates.interfaceCapture);
    putInterfaceRates(layer.ireleaseLayer, layer.ireleaseTrap, a.processRates.interfaceRelease);
    // The state densities and the photogeneration averages end the values.
    std::fill(v.begin() + static_cast<std::ptrdiff_t>(j), v.end(), 0.0);
    // The state densities overwrite the zeros just set, from position k on. k also moves on past a
    // state that was not written, so the next one still lands on its own position.
    int k = FirstInterfaceStateValue(layer, static_cast<int>(v.size()));
    ForEachInterfaceStateValue(layer, [&](int i, int s, int e) {
        const auto& states = a.interfaceTraps[i].states[e];
        if (k >= 0 && k < static_cast<int>(v.size()) && s >= 0 && s < static_cast<int>(states.size()))
            v[k] = states[s].density * kPerSquareCentimetre;
        ++k;
    });
    const bool pulses = state.system.photonTimeType == 2;
    // With 40 places and 3 rates the averages start at 37. The min keeps the unsigned difference
    // from wrapping when there are more rates than places; they then start at 0 and the surplus is
    // dropped.
    size_t p = v.size() - std::min(v.size(), a.processRates.photogeneration.size());
    for (const auto& rate : a.processRates.photogeneration)
        if (p < v.size())
            v[p++] = pulses ? 0.0 : Average(rate, a, d) * kPerCubicCentimetre;
}

// A host without every output callback cannot take points.
bool HostTakesPoints(const HOSTSERVICES& s)
{
    // Tested as a whole before anything is written, since a callback found missing halfway would
    // leave the point in some of the records only.
    return s.pfnAllocDoubles && s.pfnAllocWords && s.pfnAppendTimeFunctionValue && s.pfnAppendNodeCount &&
        s.pfnAppendGridDouble && s.pfnAppendGridSingle && s.pfnAppendLayerBlockPrimary &&
        s.pfnAppendLayerBlockSecondary && s.pfnAppendTimeValue && s.pfnRegisterTimeBlock && s.pfnAppendTimeDouble;
}

namespace {

// Writes element `index` of a host array when it holds it.
template <typename T> void SetStored(DynArray<T>& list, int index, T value)
{
    if (list.data && index >= 0 && index < list.count)
        list.data[index] = value;
}

// The f(t) values of record r: appended, or written over the last point.
void HandTimeValues(SimulatorState& state, int r, int replace)
{
    HOSTSERVICES& services = state.model->services;
    LAYERRECORD& record = state.model->records[r];
    const std::vector<double>& values = state.records[r].ftValues;
    for (size_t j = 0; j < values.size(); ++j) {
        if (replace >= 0) {
            SetStored(record.ftValues[j], replace, values[j]);
            continue;
        }
        services.pfnAppendTimeFunctionValue(&record, static_cast<int32_t>(j), values[j]);
        services.bytesStored += 8;
    }
}

} // namespace

// Stores the present state as one point, or does nothing when the host lacks a callback. A refused
// profile allocation leaves through std::bad_alloc before nTimes is raised, so the unfinished
// point is not counted.
void HandPointToHost(SimulatorState& state, double computeTime)
{
    MODELRECORD& model = *state.model;
    HOSTSERVICES& services = model.services;
    if (!HostTakesPoints(services))
        return;
    const bool hadPoints = services.nTimes > 0;
    // With 12 stored points the rewritten one is index 11. In recompute mode with nothing stored
    // yet the point is appended as usual.
    const int replace = state.timing.recomputeLast && hadPoints ? services.nTimes - 1 : -1;
    // True for versions 0.x and 1.0 to 1.16; these get the system's own nodes even for a single
    // layer.
    const bool oldHost =
        services.programVersion[0] == 0 || (services.programVersion[0] == 1 && services.programVersion[1] < 17);
    const bool shareNodes = state.recordCount == 2 && !oldHost;

    for (int l = 1; l < state.recordCount; ++l)
        LayerTimeValues(state, l);
    SystemTimeValues(state, computeTime);
    for (int r = 0; r < state.recordCount; ++r) {
        LAYERRECORD& record = model.records[r];
        HandTimeValues(state, r, replace);
        if (r == 0)
            SystemProfiles(state, shareNodes, replace);
        else
            LayerProfiles(state, r, replace);
        if (r >= 1 && state.grid.layers[r].nodeCount > 0) {
            const LayerArrays& a = state.grid.layers[r];
            WidenRange(record.xMin, record.xMax, a.x.front() * kToMicrometres, a.x.back() * kToMicrometres, hadPoints);
            // At the first point this range starts with layer 1 and the later layers widen it:
            // layers from 0 to 1 and from 1 to 3 give 0 to 3.
            WidenRange(services.xMin, services.xMax, a.x.front() * kToMicrometres, a.x.back() * kToMicrometres,
                       hadPoints || r > 1);
        }
    }
    if (state.recordCount > 1) {
        LAYERRECORD& system = model.records[0];
        const double first = state.grid.layers[1].x.empty() ? 0.0 : state.grid.layers[1].x.front();
        const auto& lastLayer = state.grid.layers[state.recordCount - 1];
        const double last = lastLayer.x.empty() ? first : lastLayer.x.back();
        WidenRange(system.xMin, system.xMax, first * kToMicrometres, last * kToMicrometres, hadPoints);
    }
    if (state.timing.firstPointIndex < 0) {
        // nTimes has not grown yet, so for an appended point it is the index that point is about
        // to get.
        state.timing.firstPointIndex = replace >= 0 ? replace : services.nTimes;
        state.timing.firstPointPending = true;
    }

    // A rewritten point keeps its index: time, flag and compute time are set in place, and nTimes
    // and bytesStored stay as they are.
    if (replace >= 0) {
        SetStored(services.times, replace, services.tNext + services.tNextInc);
        SetStored(services.pointFlags, replace, 0);
        SetStored(services.computeTimes, replace, computeTime);
        services.newData = 1;
        return;
    }
    const bool firstOfStore = services.nTimes == 0 && !state.timing.sequenceMode;
    ++services.nTimes;
    // The first point of an empty store gets the time the run has reached, sum plus compensation.
    // Later points, and those of sequence mode, get the planned output time.
    services.pfnAppendTimeValue(firstOfStore ? state.processTime.sum + state.processTime.compensation
                                             : services.tNext + services.tNextInc);
    services.pfnRegisterTimeBlock(0);
    services.pfnAppendTimeDouble(computeTime);
    services.bytesStored += 20;
}

// Completes the run's first point once step values exist, using the index HandPointToHost
// remembered, since more points may have followed. The pending flag is cleared before the other
// checks, so a second call does nothing even when the first found no value to fill.
void FillFirstPointStepValues(SimulatorState& state, double stepSeconds)
{
    RunTiming& timing = state.timing;
    if (!timing.firstPointPending)
        return;
    timing.firstPointPending = false;
    LAYERRECORD& system = state.model->records[0];
    const int index = timing.firstPointIndex;
    for (int j : {6, 7}) {
        if (j >= system.nFt)
            continue;
        DynArray<double>& values = system.ftValues[j];
        // Only a stored 0 is replaced; a step value already known when the point was written
        // stays.
        if (index < 0 || index >= values.count || !values.data || values.data[index] != 0.0)
            continue;
        values.data[index] = j == 6 ? state.timeStep : stepSeconds;
        // A stored value changed in place: the host loads it anew.
        state.model->services.newData = 1;
    }
}

} // namespace drift
