/*
 * Turns the numbered slots of the parameter records into the run's system and layer values, scaled
 * to SI units. ReadRunParameters drives it: record 0 comes first because the carriers need its
 * temperature, then each layer's plain values, carriers, processes and traps, and last the
 * interface processes and edge references, which wait until all layers are read. A record's
 * completeness is checked before its slots are used. The first error or refused question returns
 * ReadOutcome::End through every caller and leaves the state partly filled.
 */
#include "model/RunParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/ParameterTables.h"
#include "model/ProcessSets.h"

namespace drift {

namespace {

double NoLimitWhenNotPositive(double value)
{
    // 1e150 stands for "no limit": a limit entered as 0 or below then never wins a comparison for
    // the smaller value.
    return value <= 0.0 ? 1e150 : value;
}

// The values of the time-dependence parameters [first, last] that the chosen
// type uses (a positive type code), in index order.
std::vector<double> UsedValues(const ParameterView& plain, int first, int last)
{
    // The result is packed, so a position counts used slots only: with positive types at slots 29
    // and 31 alone, their values land at positions 0 and 1.
    std::vector<double> values;
    for (int i = first; i <= last; ++i)
        if (plain.Type(i) > 0)
            values.push_back(plain.Number(i));
    return values;
}

} // namespace

void ReadSystemRecord(SystemParameters& s, const ParameterView& p)
{
    s.maxChange = NoLimitWhenNotPositive(p.Number(0));
    s.dtMax = NoLimitWhenNotPositive(p.Number(1));
    s.maxR = p.Number(2);
    s.minR = p.Number(3);
    s.dtMaxGraph = NoLimitWhenNotPositive(p.Number(4));
    s.auxiliaryValues = p.Integer(5);
    s.stationarityTest = p.Integer(6);
    s.alphaMin = p.Number(7);
    s.stationarySequence = p.Integer(8);
    s.positiveFlag9 = p.Number(9) > 0.0 ? 1 : 0;
    s.interval = p.Number(10);
    s.maxTime = p.Number(11);
    s.smCarriers = p.Number(12);
    s.f = p.Number(14);
    s.nThreads = p.Integer(15);
    s.T = p.Number(16);
    // The same thermal energy in joules and in electronvolts; ReadCarriers takes kT from here, so
    // this record must be read before any layer.
    s.kT = s.T * phys::Boltzmann;
    s.kTeV = s.T * phys::BoltzmannEv;
    s.electrodeConfiguration = p.Integer(17);
    s.leftEdge = p.Number(18) * 1e-6;
    s.rightEdge = p.Number(19) * 1e-6;
    s.U0 = p.Number(20);
    s.U1 = p.Number(21);
    s.sourceSide = p.Integer(22);
    // With slot 23 at 0 the potential is a number of its own; otherwise it copies U0 or U1 by the
    // source side, so those three must be read before it.
    if (p.Integer(23) == 0)
        s.sourcePotential = p.Number(24);
    else
        s.sourcePotential = s.sourceSide == 0 ? s.U0 : s.U1;
    s.electrodeArea = p.Number(25) * 1e-4;
    s.R = p.Number(26);
    s.C = p.Number(27);
    s.potentialTimeType = p.Integer(28);
    s.potentialTimeParams = UsedValues(p, 29, 55);
    // Any converted value other than 3 is stored as 0, so the rest of the program meets only these
    // two.
    s.concentrationSmoothing = ToInt32(p.Number(56) + 0.5) == 3 ? 3 : 0;
    s.nAlpha = p.Number(57);
    s.nGamma = p.Number(58);
    s.photonFlux0 = p.Number(59) * 1e4;
    s.leftEdgeExposed = p.Integer(60) != 0;
    s.photonTimeType = p.Integer(61);
    s.photonTimeParams = UsedValues(p, 62, 87);
    // The second used value gets the same factor as photonFlux0, from per square centimetre to per
    // square metre. The chosen type may use fewer than two values, hence the size test.
    if (s.photonTimeParams.size() >= 2)
        s.photonTimeParams[1] *= 1e4;
    s.currentSmoothing = ToInt32(p.Number(88) + 0.5);
    s.jAlpha = p.Number(89);
    s.jGamma = p.Number(90);
    s.minRGraph = p.Number(91);
}

void ReadSpectralComponents(SystemParameters& s, const LayerSets& record0, int recordCount)
{
    const int count = record0.Count(0);
    s.componentWeights.assign(count, 0.0);
    s.absorption.assign(count, {});
    double sum = 0.0;
    for (int c = 0; c < count; ++c) {
        const ParameterView set = record0.Set(0, c);
        s.componentWeights[c] = set.Number(1);
        sum += s.componentWeights[c];
        // Slot 2 + l holds the component's absorption in record l, which is why ReadRunParameters
        // demands sets of 2 + recordCount values.
        for (int l = 0; l < recordCount; ++l)
            s.absorption[c][l] = set.Number(2 + l) * 1e2;
    }
    if (sum == 0.0)
        return; // no weight at all: nothing to normalise
    // Scales the weights to a sum of 1: weights of 1 and 3 become 0.25 and 0.75.
    for (double& weight : s.componentWeights)
        weight /= sum;
}

void ReadLayerPlain(LayerData& layer, const ParameterView& p)
{
    // A thickness of 0 or less is not refused here; ReadRunParameters tests it right after this
    // call.
    layer.layerThickness = p.Number(layer::W) * 1e-6;
    layer.inverseEpsilon = 1.0 / (p.Number(9) * phys::VacuumPermittivity);
    layer.initialNodeCount = p.Integer(10);
    layer.intervalRatio = p.Number(11);
    layer.leftIntervalLargest = p.Integer(12);
    layer.rightIntervalLargest = p.Integer(13);
}

namespace {

// Side A (first slot 36) or B (first slot 58) of a carrier.
struct InjectionSide {
    // References, so that ReadInjection appends to the layer's own vectors. ReadCarriers fills
    // them by position, and swapping two vectors of the same element type would still compile.
    std::vector<int32_t>& ratioModel;
    std::vector<double>& ratio;
    std::vector<int32_t>& currentModel;
    std::vector<double>& current;
    std::vector<double>& concentration;
    std::vector<double>& mass;
    std::vector<double>& factor;
};

void ReadInjection(const InjectionSide& side, const ParameterView& c, int first)
{
    // Both sides share one layout relative to their first slot: side B, from 58, reads 58, 59 and
    // 69 to 73. One value goes into each vector per call, which keeps them indexed by carrier.
    side.ratioModel.push_back(c.Integer(first));
    side.ratio.push_back(c.Number(first + 1));
    side.currentModel.push_back(c.Integer(first + 11));
    side.current.push_back(c.Number(first + 12) * 1e4);
    side.concentration.push_back(c.Number(first + 13) * 1e6);
    side.mass.push_back(c.Number(first + 14) * phys::ElectronMass);
    side.factor.push_back(c.Number(first + 15));
}

double EdgeConcentration(const ParameterView& c, int transmissionSlot, int concentrationSlot)
{
    // The concentration counts only when the transmission choice is 1 and its slot is in use;
    // otherwise -1, which no real concentration can equal, marks it as not given.
    if (c.Integer(transmissionSlot) == 1 && c.Type(concentrationSlot) > 0)
        return c.Number(concentrationSlot) * 1e6;
    return -1.0;
}

} // namespace

ReadOutcome ReadCarriers(LayerData& L, int layerNumber, const LayerSets& sets, const SystemParameters& system,
                         RunDialog& dialog)
{
    const int count = sets.Count(group::Carrier);
    const int bulkTraps = sets.Count(group::BulkTrap);
    // Each pass appends one element to every per-carrier vector, so index k means the same carrier
    // in all of them. The vectors must be empty at the start; a new push_back belongs on every
    // path that reaches the end of the loop.
    for (int k = 0; k < count; ++k) {
        const ParameterView c = sets.Set(group::Carrier, k);
        const int32_t q = c.Integer(2);
        L.carrierCharge.push_back(q);
        // A carrier of charge number 0 gets the sign 1, so the sign alone does not tell whether it
        // is charged.
        L.carrierSign.push_back(q < 0 ? -1 : 1);
        L.mobilityModel.push_back(c.Integer(3));
        L.mobility.push_back(c.Number(4) * 1e-4);
        L.mobilityParamA.push_back(c.Number(5) * 1e-4);
        L.mobilityParamB.push_back(c.Number(6) * 0.1);
        L.diffusionModel.push_back(c.Integer(14));
        L.diffusionCoefficient.push_back(c.Number(15) * 1e-4);
        const int32_t stateDensityModel = c.Integer(25);
        L.stateDensityModel.push_back(stateDensityModel);
        ReadInjection({L.injectionRatioModelA, L.injectionRatioA, L.injectionCurrentModelA, L.injectionCurrentA,
                       L.electrodeConcentrationA, L.electrodeMassA, L.electrodeFactorA},
                      c, 36);
        ReadInjection({L.injectionRatioModelB, L.injectionRatioB, L.injectionCurrentModelB, L.injectionCurrentB,
                       L.electrodeConcentrationB, L.electrodeMassB, L.electrodeFactorB},
                      c, 58);
        const int32_t trapRef = c.Integer(80);
        L.initialTrapRef.push_back(trapRef);
        const double mass = c.Number(81) * phys::ElectronMass;
        L.carrierMass.push_back(mass);
        if (stateDensityModel == 0) {
            L.stateDensity.push_back(c.Number(26) * 1e6);
        } else if (stateDensityModel == 1) {
            // Derived from mass and temperature as (2 pi m kT / h^2)^1.5, so doubling the
            // temperature raises the density by 2^1.5, about 2.83 times.
            const double base = 2.0 * phys::Pi * mass * system.kT / (phys::Planck * phys::Planck);
            L.stateDensity.push_back(std::pow(base, 1.5));
        } else {
            // Any other model would leave the state densities out of step
            // with the carriers.
            dialog.LeaveLock();
            dialog.ShowError(runtext::UndefinedStateDensity, {layerNumber});
            return ReadOutcome::End;
        }
        // The mean speed of a Maxwell distribution, sqrt(8 kT / (pi m)); it needs the mass even
        // when the state density was entered directly.
        L.thermalVelocity.push_back(std::sqrt(8.0 * system.kT / (phys::Pi * mass)));
        L.edgeTransmissionA.push_back(c.Integer(82));
        L.edgeCountA.push_back(0);
        L.carrierEa.push_back(c.Number(83));
        L.edgeRefA.push_back(c.Integer(84));
        L.carrierA.push_back(c.Number(85));
        L.edgeFlagA.push_back(c.Integer(86));
        L.edgeConcentrationA.push_back(EdgeConcentration(c, 82, 87));
        L.edgeTransmissionB.push_back(c.Integer(88));
        L.carrierEb.push_back(c.Number(89));
        L.edgeRefB.push_back(c.Integer(90));
        L.carrierB.push_back(c.Number(91));
        L.edgeFlagB.push_back(c.Integer(92));
        L.edgeConcentrationB.push_back(EdgeConcentration(c, 88, 93));
        const int32_t kind = c.Integer(94);
        const double n0 = c.Number(95);
        // A concentration that is a factor times a bulk trap's needs that trap
        // in the layer. The parameter editor leaves the reference at 0 when the
        // layer has no bulk traps, so one beyond them names no trap either.
        // Without a factor the concentration is 0 whatever the reference.
        const bool trapNamed = trapRef >= 0 && trapRef < bulkTraps;
        if (kind == 1 && n0 > 0.0 && !trapNamed) {
            dialog.LeaveLock();
            dialog.ShowError(runtext::InitialConcentrationError);
            return ReadOutcome::End;
        }
        L.initialConcentrationKind.push_back(kind);
        // Kinds 0 and 2 hold a concentration per cubic centimetre, so 1e15 becomes 1e21 per cubic
        // metre. Other kinds keep the number as entered: a factor of 0.5 stays 0.5.
        L.initialConcentration.push_back(kind == 0 || kind == 2 ? n0 * 1e6 : n0);
    }
    for (auto* scratch : {&L.carrierScratch1, &L.carrierScratch2, &L.carrierScratch3, &L.carrierScratch4})
        scratch->assign(count, 0.0);
    return ReadOutcome::Continue;
}

namespace {

// Template lengths the reading relies on, per layer group.
std::array<int, kLayerGroupCount> LayerSetSizes()
{
    std::array<int, kLayerGroupCount> sizes{};
    for (int g = 0; g < kLayerGroupCount; ++g)
        sizes[g] = LayerGroups()[g].setSize;
    return sizes;
}

bool InRange(int32_t value, int count)
{
    return value >= 0 && value < count;
}

// A carrier's corresponding carrier across a layer edge must exist there.
bool EdgeReferencesValid(const SimulatorState& state, int l)
{
    const LayerData& L = state.layers[l];
    for (int k = 0; k < L.CarrierCount(); ++k) {
        // A negative reference means no partner and passes. Side A looks into layer l - 1, and the
        // first layer has none, since record 0 holds the system parameters.
        if (L.edgeRefA[k] >= 0 && (l == 1 || !InRange(L.edgeRefA[k], state.layers[l - 1].CarrierCount())))
            return false;
        // Side B looks into layer l + 1; testing for the last layer first keeps the index inside
        // the layers.
        if (L.edgeRefB[k] >= 0 &&
            (l == state.LayerCount() || !InRange(L.edgeRefB[k], state.layers[l + 1].CarrierCount())))
            return false;
    }
    return true;
}

ReadOutcome Incomplete(RunDialog& dialog)
{
    // ShowBox takes back only a lock that was held when it was called, so leaving it here means
    // the run ends with the lock released.
    dialog.LeaveLock();
    dialog.ShowError(runtext::IncompleteParameters);
    return ReadOutcome::End;
}

} // namespace

ReadOutcome ReadRunParameters(SimulatorState& state, RunDialog& dialog)
{
    const MODELRECORD& model = *state.model;
    const LayerSets record0(model, 0);
    const int spectralSize = 2 + state.recordCount;
    if (!record0.Complete(kSystemPlainCount, std::span<const int>(&spectralSize, 1)))
        return Incomplete(dialog);
    ReadSystemRecord(state.system, record0.Plain());
    // ReadCarriers appends, so without this reset a second pass would add its carriers behind
    // those of the first.
    for (int l = 1; l < state.recordCount; ++l)
        state.layers[l] = LayerData{};
    ReadSpectralComponents(state.system, record0, state.recordCount);
    dialog.ResetQuestions();

    const std::array<int, kLayerGroupCount> setSizes = LayerSetSizes();
    for (int l = 1; l < state.recordCount; ++l) {
        const LayerSets sets(model, l);
        if (!sets.Complete(kLayerPlainCount, setSizes))
            return Incomplete(dialog);
        ReadLayerPlain(state.layers[l], sets.Plain());
        // The nodes of a layer must lie apart: a layer without thickness
        // would run to a current of 0 that looks like a result.
        if (!(state.layers[l].layerThickness > 0.0)) {
            // The negated comparison above also catches a thickness that is not a number.
            dialog.LeaveLock();
            dialog.ShowError(runtext::NoThickness, {l});
            return ReadOutcome::End;
        }
        if (ReadCarriers(state.layers[l], l, sets, state.system, dialog) == ReadOutcome::End)
            return ReadOutcome::End;
        if (ReadProcessAndTrapSets(state, l, sets, dialog) == ReadOutcome::End)
            return ReadOutcome::End;
    }
    for (int l = 1; l < state.recordCount; ++l) {
        if (ReadInterfaceProcesses(state, l, LayerSets(model, l), dialog) == ReadOutcome::End)
            return ReadOutcome::End;
    }
    // Only now do all layers have their carriers, which side B needs because it refers to a layer
    // read later.
    for (int l = 1; l < state.recordCount; ++l) {
        if (!EdgeReferencesValid(state, l)) {
            dialog.LeaveLock();
            dialog.ShowError(runtext::UndefinedReference, {l});
            return ReadOutcome::End;
        }
    }
    return ReadOutcome::Continue;
}

} // namespace drift
