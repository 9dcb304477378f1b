#pragma once
// The simulator state: one block per loaded library that every stage of a run
// fills anew (the host runs at most one simulation at a time per library).
// Its parts: the physical constants, the system-wide parameters of record 0,
// the per-layer lists read from the layer records (element k of a process or
// trap list belongs to set k of its group), the thread plan and the grid's
// node work list that the phases share.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "interface/PluginInterface.h"
#include "model/LayerArrays.h"
#include "model/PhaseWait.h"
#include "model/RunTiming.h"
#include "model/numerics/CompensatedSum.h"
#include "model/numerics/StationaritySmoothing.h"

namespace drift {

namespace phys {
constexpr double Pi = 3.141592653589793;
constexpr double ElementaryCharge = 1.6021892e-19;   // C
constexpr double VacuumPermittivity = 8.8541878e-12; // F/m
constexpr double Boltzmann = 1.380658e-23;           // J/K
constexpr double BoltzmannEv = 8.6173218e-05;        // eV/K
constexpr double ElectronMass = 9.1093897e-31;       // kg
constexpr double Planck = 6.626176e-34;              // J s
constexpr double PlanckEv = 4.1357013e-15;           // eV s
constexpr double ReducedPlanck = 1.0545886e-34;      // J s
constexpr double ReducedPlanckEv = 6.582173e-16;     // eV s
constexpr double SpeedOfLight = 299792458.0;         // m/s
constexpr double Richardson = 1201730.0;             // A/(m^2 K^2)
} // namespace phys

constexpr int kMaxLayers = kModelRecordCount - 1;
constexpr int kMaxThreads = 64;
constexpr int kPhaseCount = 11; // phases 0 to 10 of a time step

// A pair of per-set lists (first and second element of each set).
using ListPair = std::array<std::vector<int32_t>, 2>;

// One concentration region of a bulk trap (widths and offsets in m).
struct TrapRegion {
    double width = 0.0;
    double offset = 0.0;
    double maxDensity = 0.0;  // m^-3
    double leftDecay = -1.0;  // ln 2 / ha^2, or -1 without a left tail
    double rightDecay = -1.0; // ln 2 / hb^2, or -1
};

// What the run reads from one layer record, SI units throughout.
struct LayerData {
    // Plain parameters.
    double layerThickness = 0.0; // m
    double inverseEpsilon = 0.0; // 1 / (epshf * eps0)
    int32_t initialNodeCount = 0;
    double intervalRatio = 1.0;
    int32_t leftIntervalLargest = 0;
    int32_t rightIntervalLargest = 0;

    // Charge carriers (group 0).
    std::vector<int32_t> carrierCharge, carrierSign, mobilityModel, diffusionModel, stateDensityModel;
    std::vector<double> mobility, mobilityParamA, mobilityParamB, diffusionCoefficient, stateDensity;
    std::vector<int32_t> injectionRatioModelA, injectionCurrentModelA, injectionRatioModelB, injectionCurrentModelB;
    std::vector<double> injectionRatioA, injectionCurrentA, electrodeConcentrationA, electrodeMassA, electrodeFactorA;
    std::vector<double> injectionRatioB, injectionCurrentB, electrodeConcentrationB, electrodeMassB, electrodeFactorB;
    std::vector<int32_t> initialTrapRef;
    std::vector<double> carrierMass, thermalVelocity;
    std::vector<int32_t> edgeTransmissionA, edgeCountA, edgeRefA, edgeFlagA;
    std::vector<double> carrierEa, carrierA, edgeConcentrationA;
    std::vector<int32_t> edgeTransmissionB, edgeRefB, edgeFlagB;
    std::vector<double> carrierEb, carrierB, edgeConcentrationB;
    std::vector<int32_t> initialConcentrationKind;
    std::vector<double> initialConcentration;
    std::vector<double> carrierScratch1, carrierScratch2, carrierScratch3, carrierScratch4;

    // Transformations (group 1), generation (2), recombination (3).
    ListPair transformCarriers;
    std::vector<int32_t> transformModel;
    std::vector<double> transformRate;
    ListPair generationCarriers;
    std::vector<int32_t> generationModel;
    std::vector<double> generationRate, generationEmin, generationEmax, generationExpParam, generationPrefactor;
    ListPair recombinationCarriers;
    std::vector<int32_t> recombinationModel, recombinationCapture, recombinationTrapCharge;
    std::vector<double> recombinationVelocity, recombinationCrossSection, recombinationCoefficient;

    // Bulk traps (group 4) and their charge states (group 7).
    std::vector<std::vector<int32_t>> trapStateCharges; // per trap: charge of each state by index
    std::vector<int32_t> trapStateCount, stateTrap, stateIndex, trapSrhIndex;
    std::vector<int> trapInSpaceCharge;
    std::vector<int32_t> trapDensityModel, trapChargeOption, trapSpecifiedKind;
    std::vector<double> trapDensity, trapSpecifiedConcentration;
    ListPair trapChargeStates;
    std::vector<int32_t> trapKinetics;                // 1: a capture or release with a carrier names the trap
    std::vector<std::vector<TrapRegion>> trapRegions; // per trap (group 13)

    // Captures to (group 5) and releases from (group 6) bulk traps.
    std::vector<int32_t> captureTrap, captureCarrier, captureModel;
    std::vector<double> captureCrossSection, captureCoefficientGiven, captureCoefficient;
    ListPair captureStates; // state index before and after; -1 without a carrier
    std::vector<int32_t> releaseTrap, releaseCarrier, releaseModel;
    std::vector<double> releaseCoefficientGiven, releaseCoefficient, releaseBoltzmann1, releaseBoltzmann2,
        releaseStateDensity;
    ListPair releaseStates;
    std::vector<int32_t> releaseOppositeCount, releaseOppositeFirst, oppositeCaptures;

    // Shockley-Read-Hall recombinations that passed their checks.
    std::vector<double> srhCaptureCoefPrimary, srhCaptureCoefSecondary, srhN1, srhP1;
    std::vector<int32_t> srhTrap, srhStateBefore, srhStateAfter, srhPrimary, srhSecondary, srhRecombination;
    std::array<std::vector<int32_t>, 3> srhProcesses; // release of primary, capture and release of secondary

    // Interface traps (group 8) and their charge states (group 11).
    std::vector<std::vector<int32_t>> itrapStateCharges;
    std::vector<int32_t> itrapStateCount, istateTrap, istateIndex, itrapPlacement, itrapDensityModel, itrapChargeOption,
        itrapSpecifiedKind;
    std::vector<double> itrapDensity, itrapSpecifiedConcentration;
    ListPair itrapChargeStates;

    // Photogeneration (group 12).
    ListPair photoCarriers;
    std::vector<int32_t> photoYieldModel;
    std::vector<double> photoYield;
    std::vector<std::vector<double>> photoComponentYields; // per set: yield per spectral component

    // Interface captures (group 9) and releases (group 10); their trap may
    // belong to a neighbouring layer (icaptureLayer, ireleaseLayer).
    std::vector<int32_t> icaptureTrap, icaptureCarrier, icaptureLayer, icaptureModel;
    std::vector<double> icaptureCrossSection, icaptureCoefficientGiven, icaptureCoefficient;
    ListPair icaptureStates;
    std::vector<int32_t> ireleaseTrap, ireleaseCarrier, ireleaseModel, ireleaseLayer;
    std::vector<double> ireleaseCoefficientGiven, ireleaseCoefficient, ireleaseBoltzmann1, ireleaseBoltzmann2,
        ireleaseStateDensity;
    ListPair ireleaseStates;
    std::vector<int32_t> ireleaseOppositeCount, ireleaseOppositeFirst, ioppositeCaptures;

    // Grid of the run (built by the set-up): node count of the layer.
    int32_t nodeCount = 0;

    int CarrierCount() const { return static_cast<int>(carrierCharge.size()); }
    int TrapCount() const { return static_cast<int>(trapDensityModel.size()); }
    int InterfaceTrapCount() const { return static_cast<int>(itrapPlacement.size()); }
};

// The system-wide parameters of record 0.
struct SystemParameters {
    double maxChange = 1e150;
    double dtMax = 1e150;
    double maxR = 0.0;
    double minR = 0.0;
    double dtMaxGraph = 1e150;
    int32_t auxiliaryValues = 0;  // index 5
    int32_t stationarityTest = 0; // index 6
    double alphaMin = 0.0;
    int32_t stationarySequence = 0; // index 8
    int32_t positiveFlag9 = 0;      // 1 when the double at index 9 is > 0
    double interval = 0.0;
    double maxTime = 0.0;
    double smCarriers = 0.0;
    double f = 0.0;
    int32_t nThreads = 0; // the parameter; the thread plan overwrites it
    double T = 0.0, kT = 0.0, kTeV = 0.0;
    int32_t electrodeConfiguration = 2;     // 0 left electrode, 1 right electrode, 2 both
    double leftEdge = 0.0, rightEdge = 0.0; // m
    double U0 = 0.0, U1 = 0.0;
    int32_t sourceSide = 0; // index 22: 0 the left potential is varied
    double sourcePotential = 0.0;
    double electrodeArea = 0.0; // m^2
    double R = 0.0, C = 0.0;
    int32_t potentialTimeType = 0;
    std::vector<double> potentialTimeParams;
    int32_t concentrationSmoothing = 0;
    double nAlpha = 0.0, nGamma = 0.0;
    double photonFlux0 = 0.0; // per m^2 and s
    // The light enters at the left edge (least x), else at the right one.
    bool leftEdgeExposed = true;
    int32_t photonTimeType = 0;
    std::vector<double> photonTimeParams;
    int32_t currentSmoothing = 0;
    double jAlpha = 0.0, jGamma = 0.0;
    double minRGraph = 0.0;

    // Spectral components (record 0's sets).
    std::vector<double> componentWeights;                          // normalised to a sum of 1
    std::vector<std::array<double, kModelRecordCount>> absorption; // per component and record, 1/m
    int ComponentCount() const { return static_cast<int>(componentWeights.size()); }
};

// How many threads compute the run and how their phases are timed.
struct ThreadPlan {
    int processorCount = 1; // valid count, 1..64
    int nThreads = 1;       // the count in use (fixed mode) or 1 (optimize mode)
    int threadCapacity = 1; // largest count this run may use
    int threadCount = 1;    // threads of the current phase, main thread included
    int threadsCreated = 1; // threads that exist, main thread included
    // Threads that take shares of a phase, main thread included; the main
    // thread computes the shares of the others (a small grid's shares are
    // too small to hand over).
    int workingThreadLimit = kMaxThreads;
    bool phaseTimingOn = false;
    int firstTrialCount = 1;
    int reoptimizePeriod = -1; // steps between searches; -1 never
    double ticksPerMicrosecond = 0.0;
    bool optimizeMode = false; // the parameter left the count to the run
};

// What one thread computes in a phase for the main thread to combine after
// it; one cache line each, so threads never share a line.
struct alignas(64) ThreadShare {
    double stepLimit = 0.0;             // primary limit of the time step from the thread's nodes (phase 4)
    double stepLimitSecondary = 0.0;    // limit from nodes whose charges are all below the threshold
    bool primaryLimitSeen = false;      // the thread computed a primary candidate in this phase 4
    SmoothingStatistics rateStatistics; // adaptive time smoothing of the thread's node rates
};

// What the field integration carries from node to node (FieldSolver.h): the
// cumulative charge (e/m^2), the potential (V) and the field (V/m) of the
// last node integrated, and K of its layer.
struct FieldCarry {
    double charge = 0.0;
    double potential = 0.0;
    double field = 0.0;
    double inverseEps = 1.0;
};

// The carries of one integration, handed from share to share in phase 0.
struct FieldChain {
    struct alignas(64) Slot {
        FieldCarry carry;          // what the share hands on
        PhaseWord<uint32_t> round; // the integration whose carry it is
    };
    uint32_t round = 0; // the integration of the step, counted by the main thread
    FieldCarry start;   // into the first node
    std::array<Slot, kMaxThreads> slots;
};

// Per-record output buffers of one pass (one point's f(t) values and profile
// pointers), sized by the record's function counts.
struct RecordBuffers {
    int ftCount = 0;
    int fxCount = 0;
    std::vector<double> ftValues;
    std::vector<double*> fxDouble;
    std::vector<float*> fxFloat;
};

struct SimulatorState {
    MODELRECORD* model = nullptr;
    int recordCount = 0; // 1 + number of layers
    int32_t restartRequest = 0;
    std::array<RecordBuffers, kModelRecordCount> records;

    SystemParameters system;
    std::array<LayerData, kModelRecordCount> layers; // index 0 unused

    ThreadPlan threads;
    std::array<ThreadShare, kMaxThreads> shares;
    FieldChain fieldChain;

    // Grid of all layers as (layer, node) pairs, in layer and node order:
    // node phases split this list over the threads.
    std::vector<int32_t> nodeWorkLayer;
    std::vector<int32_t> nodeWorkNode;
    int maxNodes = 0;

    // Grid and per-node arrays of every layer, and the stack-wide values.
    GridArrays grid;

    // Time of the run.
    CompensatedPair processTime;
    double finalTime = 0.0;
    RunTiming timing;
    double nextOutputTime = 0.0;
    double timeStep = 0.0;
    int64_t stepCount = 0;
    bool pointDue = false;         // the step landed on the next output time
    bool finalPointStored = false; // the point at the final time is stored
    bool simulating = false;       // the pass is stepping: its failure loses the unstored progress

    // Conditions of the optional phases of the current step.
    bool smoothCurrentsThisStep = false;
    bool smoothConcentrationsThisStep = false;
    bool adaptiveSmoothingThisStep = false;
    // True while every carrier's negativeNodes counts, taken by phase 5,
    // still describe its profile (no smoothing changed it since): phase 9
    // then leaves the profiles without such nodes alone.
    bool negativeNodesCounted = false;

    // The run's computing time in seconds, read by a worker under the data
    // lock when it polls the host's requests in a long repair (set by the run).
    std::function<double()> computingTime;

    char statusText[2000] = {};

    int LayerCount() const { return recordCount - 1; }
};

// The library's one state block.
SimulatorState& TheSimulatorState();

} // namespace drift
