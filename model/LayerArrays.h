#pragma once
// The spatial grid of the run and every per-node array that the phases of a
// time step read and write, in SI units (m, s, V, C; concentrations per m^3,
// surface densities per m^2, charge densities in elementary charges per m^3).
//
// All arrays are sized by AllocateLayerNodeArrays before the workers start
// (n entries per layer, n = the layer's node count) and never change size
// while the run steps: the step loop allocates nothing. Arrays that exist
// only under a condition are left empty otherwise. The per-node arrays are
// NodeArrays (NodeArena.h): a large grid's arrays fill huge pages.
//
// Indexing: layers 1..nL (index 0 unused, as for the layer records), carrier
// c of LayerData's carrier lists, bulk trap t and its state k as in
// LayerData::trapStateCharges, interface trap i as in itrapStateCharges,
// edge e = 0 (left edge of the layer) or 1 (right edge).
#include <array>
#include <cstdint>
#include <vector>

#include "interface/PluginInterface.h"
#include "model/NodeArena.h"
#include "model/numerics/CompensatedSum.h"
#include "model/numerics/SmoothingCandidates.h"
#include "model/numerics/StationaritySmoothing.h"

namespace drift {

// The time-smoothing factor at and above which no time-smoothed copies and no
// adaptive smoothing state are kept.
constexpr double kNoTimeSmoothing = 0.99999999;

// The records of one directional smoothing pass over a profile of n nodes
// (variant 0 walks increasing, variant 1 decreasing node order). The
// `candidates` pointers are bound to the vectors by BindCandidates after the
// vectors are sized.
struct SmoothingPassArrays {
    NodeArray<double> values;                        // slot -> proposed value
    NodeArray<int32_t> points;                       // slot -> node
    NodeArray<int32_t> slotOfPoint;                  // node -> slot, -1 for none
    NodeArray<double> work;                          // the pass's smoothed copy of the profile
    NodeArray<int32_t> segStart, segEnd, gap, pivot; // scratch of SmoothThreePointPass
    double score = 0.0;                              // total absolute slope (older pass)
    SmoothingCandidates candidates;

    void BindCandidates()
    {
        candidates.values = values.data();
        candidates.points = points.data();
        candidates.slotOfPoint = slotOfPoint.data();
        candidates.count = 0;
    }
};

// The stationarity state of one monitored quantity: its turning points and
// its adaptive smoothing (kept only while the stationarity test is on).
struct MonitoredValue {
    TurningPointState turning;
    AdaptiveSmoothingState smoothing;
};

// One partial sum per thread, written by the threads in the same phase and
// added up by the main thread afterwards. The sums lie a cache line apart,
// so no thread writes into a line that another one writes.
class PerThreadSums {
public:
    void Resize(int threads) { m_values.assign(static_cast<size_t>(threads) * kStride, 0.0); }
    int Count() const { return static_cast<int>(m_values.size() / kStride); }
    void Set(int thread, double value)
    {
        if (thread >= 0 && thread < Count())
            m_values[static_cast<size_t>(thread) * kStride] = value;
    }
    // The sum over threads 0..threads-1 in thread order.
    double Sum(int threads) const
    {
        double sum = 0.0;
        for (int k = 0; k < threads && k < Count(); ++k)
            sum += m_values[static_cast<size_t>(k) * kStride];
        return sum;
    }

private:
    static constexpr size_t kStride = 64 / sizeof(double);
    std::vector<double> m_values;
};

// One charge-carrier kind of a layer.
struct CarrierArrays {
    NodeArray<double> n;                // concentration
    NodeArray<double> nCompensation;    // compensation term of n's compensated sum
    NodeArray<double> mobility;         // m^2/(V s)
    NodeArray<double> diffusion;        // m^2/s
    NodeArray<double> gradient;         // m^-4
    NodeArray<double> driftCurrent;     // A/m^2
    NodeArray<double> diffusionCurrent; // A/m^2
    NodeArray<double> current;          // A/m^2, total of the carrier
    NodeArray<double> rate;             // r_c, m^-3 s^-1
    NodeArray<double> currentCopy;      // unsmoothed current profile (current smoothing)

    // Time smoothing of the rates (the stationarity test with "Smooth time
    // dependences of concentration rates"), else empty. Every node follows
    // its current with the factor of its adaptive smoothing state, and its
    // local rate with the node's factor for the local rates of every kind
    // (LocalRateFactor); the smoothed rate is the smoothed local rate minus
    // the divergence of the smoothed currents. So the smoothing moves
    // carriers between nodes only as currents do, and between kinds only as
    // the processes do: it makes and loses neither carriers nor charge.
    NodeArray<double> rateSmoothed; // the rate the explicit update uses
    NodeArray<AdaptiveSmoothingState> rateSmoothing;
    NodeArray<double> localRateSmoothed; // its part from the local processes, m^-3 s^-1
    NodeArray<double> currentSmoothed;   // A/m^2
    NodeArray<double> localRate;         // the local rate before the currents' divergence
    std::array<double, 2> interfaceCaptureSmoothed{};

    std::array<SmoothingPassArrays, 2> passes; // profile smoothing, variant 0 and 1
    NodeArray<MonitoredValue> stationarity;    // per node, stationarity test only

    double threshold = 0.0;                       // n_thr: below it a concentration counts as 0
    double fixedLeft = -1.0;                      // fixed concentration of node 0; negative: free
    double fixedRight = -1.0;                     // fixed concentration of the last node; negative: free
    std::array<double, 2> interfaceCaptureRate{}; // net capture by interface traps per edge, m^-2 s^-1
    PerThreadSums partialIntegral;                // per thread: integral of n over the layer (phase 5)
    PerThreadSums negativeNodes;                  // per thread: nodes left below -threshold by phase 5
};

// One charge state of a bulk trap kind.
struct TrapStateArrays {
    NodeArray<double> N;                    // concentration of traps in this state
    NodeArray<double> NCompensation;        // compensation term of N's compensated sum
    NodeArray<double> rate;                 // r_N, m^-3 s^-1
    NodeArray<double> rateSmoothed;         // with the node's factor for local rates; time smoothing only
    NodeArray<MonitoredValue> stationarity; // per node, stationarity test only
    double threshold = 0.0;
    double amount = 0.0;           // A_ts: amount in the layer, m^-2
    PerThreadSums partialIntegral; // per thread: partial sums of the amount
};

// One bulk trap kind.
struct TrapArrays {
    NodeArray<double> total;         // P_t: concentration profile of the kind
    NodeArray<double> chargeDensity; // rho_t, e/m^3
    std::vector<TrapStateArrays> states;
};

// One charge state of an interface trap kind at one edge.
struct InterfaceStateValues {
    double density = 0.0;      // D_ies, m^-2
    double compensation = 0.0; // compensation term of density's compensated sum
    double rate = 0.0;         // m^-2 s^-1
    double rateSmoothed = 0.0;
    AdaptiveSmoothingState rateSmoothing;
    MonitoredValue stationarity;
    double threshold = 0.0;
};

// One interface trap kind: both edges of the layer (an edge it does not
// occupy keeps zero densities).
struct InterfaceTrapArrays {
    std::array<double, 2> total{}; // D_ie, m^-2
    std::array<std::vector<InterfaceStateValues>, 2> states;
};

// Rate profile of each process of a layer (an output of the model).
struct ProcessRateArrays {
    std::vector<std::vector<double>> transformation, generation, recombination, capture, release, srh, photogeneration;
    // Interface captures and releases of the layer: the rate per area on
    // each side of the trap they act on (edge 0, 1 of the trap's layer),
    // m^-2 s^-1.
    std::vector<std::array<double, 2>> interfaceCapture, interfaceRelease;
};

// The grid and the per-node arrays of one layer.
struct LayerArrays {
    int32_t nodeCount = 0;

    // Grid, m: coordinate, interval to the previous node (h[0] = h[1]),
    // ratio of the next interval to this one (q[0] = q[1]), sum of the two
    // intervals at the node (s[0] = s[1]).
    std::vector<double> x, h, q, s;

    NodeArray<double> spaceCharge;       // rho, e/m^3
    NodeArray<double> field;             // E, V/m
    NodeArray<double> potential;         // phi, V
    NodeArray<double> conductionCurrent; // j_cond, A/m^2
    NodeArray<double> impurity;          // T: sum of the bulk trap profiles, m^-3
    NodeArray<double> chargeRate;        // q_rate, e/(m^3 s)
    NodeArray<double> chargeReference;   // q_ref, e/m^3
    NodeArray<double> maxNodeCharge;     // n_max_node, e/m^3

    std::vector<CarrierArrays> carriers;
    std::vector<TrapArrays> traps;
    std::vector<InterfaceTrapArrays> interfaceTraps;
    ProcessRateArrays processRates;

    // Layer values.
    CompensatedPair surfaceCharge;  // free surface charge of the right edge, e/m^2
    double surfaceChargeRate = 0.0; // its rate of change, e/(m^2 s)
    MonitoredValue surfaceChargeStationarity;
    double fieldIncrement = 0.0;                 // uniform field increment Delta E_L, V/m
    double potentialOffset = 0.0;                // Delta phi_L, V
    std::array<double, 2> interfaceCharge{};     // largest interface-trap charge per edge, e/m^2
    std::array<double, 2> interfaceChargeRate{}; // its rate of change per edge
    bool photonPulseActive = false;              // a photon pulse falls into this step
};

// Values of the whole stack that the main thread computes between phases.
struct StackValues {
    double leftEdge = 0.0; // x0, m
    double length = 0.0;   // sum of the thicknesses, m
    int64_t totalNodes = 0;
    double chargeScale = 1e-50; // e/m^3

    CompensatedPair leftSurfaceCharge; // free surface charge of the system's left edge, e/m^2
    double leftSurfaceChargeRate = 0.0;
    // Stationarity states of the stack-wide monitored charges, and one more
    // group that a continued run carries on unchanged.
    MonitoredValue leftElectrodeStationarity, leftEdgeStationarity, rightElectrodeStationarity, carriedStationarity;
    std::array<double, kModelRecordCount + 1> edgeCharge{}; // sigma[k], edge k before layer k, e/m^2

    // Electrodes and the external circuit.
    CompensatedPair leftPotential, rightPotential;                // U_left, U_right, V
    double sourcePotential = 0.0;                                 // U_src, V
    double leftElectrodeCharge = 0.0, rightElectrodeCharge = 0.0; // e/m^2
    double potentialRate = 0.0;                                   // dU/dt of the varied electrode, V/s
    double totalCurrent = 0.0;                                    // j_total, A/m^2
    double maxThreshold = 0.0;                                    // n_max
    double cutThreshold = 0.0;                                    // n_cut = f n_max
    double largestChargeDensity = 1e-50;                          // after phase 5, e/m^3
    bool finite = true; // every amount, charge and potential after phase 5 is a finite number
    // With the rates smoothed in time: the factor with which every interface
    // process's rates follow this step, the trap states' and the carriers'
    // alike, so what the traps take is what the carriers give.
    double interfaceRateFactor = 1.0;

    // Photon flux entering each layer per spectral component, constant and
    // time-dependent part, m^-2 s^-1: [component][layer].
    std::vector<std::array<double, kModelRecordCount>> photonFluxConstant, photonFluxVarying;
    double externalPhotonFlux = 0.0;
};

// Everything of the grid and the node arrays of a run.
struct GridArrays {
    std::array<LayerArrays, kModelRecordCount> layers; // index 0 unused
    StackValues stack;
};

} // namespace drift
