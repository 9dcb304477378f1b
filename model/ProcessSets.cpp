/*
 * Turns the parameter sets of one layer into the parallel lists of its LayerData, converting
 * cm-based input to metres and resolving the references between carriers, traps, charge states and
 * processes. Bulk data is read in one pass, in an order where captures need charge states,
 * releases need captures, and the SRH recombinations need both. Interface processes have their own
 * entry point because they can name traps of the neighbouring layers, so the trap sets of those
 * layers must be read before it runs. The lists are mostly appended to, so they must be empty at
 * the start and keep one entry per set. A refused question or a bad reference stops the reading
 * and leaves the lists partly filled.
 */
#include "model/ProcessSets.h"

#include <cmath>
#include <cstring>

#include "model/ParameterTables.h"

namespace drift {

// The lowest index wins when several states have the same charge. The charge is 64 bits wide so
// that a caller can add two 32-bit charges without overflow.
int FindStateWithCharge(const std::vector<int32_t>& charges, int64_t charge)
{
    for (size_t i = 0; i < charges.size(); ++i)
        if (charges[i] == charge)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The sign is tested before the cast, so a negative index such as -1 is refused as such. With a
// count of 0 every value is refused.
bool InRange(int32_t value, size_t count)
{
    return value >= 0 && static_cast<size_t>(value) < count;
}

// The reading of one layer's sets. Every step returns false when the run must
// end: a refused question, or a reference error (its message already shown).
class LayerSetReader {
public:
    // L refers directly to the layer inside the state, so l must be a valid layer index and the
    // layers must not be reallocated while the reader exists.
    LayerSetReader(SimulatorState& state, int l, const LayerSets& sets, RunDialog& dialog)
        : m_state(state)
        , m_l(l)
        , m_sets(sets)
        , m_dialog(dialog)
        , L(state.layers[l])
    {
    }

    bool ReadAll()
    {
        // The order matters, and && stops at the first failure. PrepareBulkTraps sizes the
        // per-trap lists that later steps check trap numbers against; captures look up charge
        // states; releases sum capture coefficients; the SRH step combines recombinations,
        // captures and releases.
        return ReadTransformations() && ReadGeneration() && ReadRecombination() && PrepareBulkTraps() &&
            ReadChargeStates(group::BulkChargeState, L.trapStateCharges, L.trapStateCount, L.stateTrap, L.stateIndex) &&
            ReadBulkTraps() && ReadCaptures() && ReadReleases() && SetUpSrhRecombinations() && ReadInterfaceTraps() &&
            ReadPhotogeneration() && ReadRegions();
    }

    // Captures come first because a release searches the finished capture lists for its opposites.
    // ReadAll must already have filled this layer's trap placements and the charge states of each
    // layer they point to.
    bool ReadInterfaceProcesses() { return ReadInterfaceCaptures() && ReadInterfaceReleases(); }

private:
    bool ReferenceError()
    {
        // The lock is given up before the message appears, so it is not held while the message is
        // shown. The result is always false, which lets callers return it directly.
        m_dialog.LeaveLock();
        m_dialog.ShowError(runtext::UndefinedReference, {m_l});
        return false;
    }

    bool Carrier(int32_t k) const { return InRange(k, L.carrierCharge.size()); }

    // Primary and secondary carrier of a two-carrier process; a negative
    // secondary raises `question`. False when the run ends.
    bool ReadCarrierPair(const ParameterView& set, ListPair& carriers, Question question)
    {
        // The primary carrier must exist, while the secondary may be negative, meaning none. With
        // two carriers, a secondary of 2 is a reference error and -1 raises the question.
        const int32_t primary = set.Integer(1);
        const int32_t secondary = set.Integer(2);
        if (!Carrier(primary) || secondary >= L.CarrierCount())
            return ReferenceError();
        // Both entries are stored before the question is asked, so a run that continues still has
        // one pair per set and the indices match the other lists of the process.
        carriers[0].push_back(primary);
        carriers[1].push_back(secondary);
        return secondary >= 0 || m_dialog.AskOnce(question);
    }

    bool ReadTransformations()
    {
        for (int k = 0; k < m_sets.Count(group::Transformation); ++k) {
            const ParameterView set = m_sets.Set(group::Transformation, k);
            if (!ReadCarrierPair(set, L.transformCarriers, Question::Transformation))
                return false;
            L.transformModel.push_back(set.Integer(3));
            L.transformRate.push_back(set.Number(4));
        }
        return true;
    }

    bool ReadGeneration()
    {
        for (int k = 0; k < m_sets.Count(group::Generation); ++k) {
            const ParameterView set = m_sets.Set(group::Generation, k);
            if (!ReadCarrierPair(set, L.generationCarriers, Question::Generation))
                return false;
            L.generationModel.push_back(set.Integer(3));
            // The factor 1e6 turns a per-cm³ amount into per m³, and 1e2 turns a per-cm amount
            // into per m, so 5 becomes 500.
            L.generationRate.push_back(set.Number(4) * 1e6);
            L.generationEmin.push_back(set.Number(5) * 1e2);
            L.generationEmax.push_back(set.Number(6) * 1e2);
            L.generationExpParam.push_back(set.Number(7) * 1e2);
            L.generationPrefactor.push_back(set.Number(8) * 1e2);
        }
        return true;
    }

    double RelativeThermalVelocity(int32_t first, int32_t second) const
    {
        if (second < 0)
            return 0.0; // not used: the process has no rate
        // The mean relative speed is sqrt(8 kT / (pi m)) with the reduced mass m of the pair. Two
        // equal masses give half of one mass, hence a speed sqrt(2) times that of a single
        // carrier. The masses must not both be zero.
        const double m1 = L.carrierMass[first];
        const double m2 = L.carrierMass[second];
        const double reduced = m1 * m2 / (m1 + m2);
        return std::sqrt(8.0 * m_state.system.kT / (phys::Pi * reduced));
    }

    bool ReadRecombination()
    {
        for (int k = 0; k < m_sets.Count(group::Recombination); ++k) {
            const ParameterView set = m_sets.Set(group::Recombination, k);
            if (!ReadCarrierPair(set, L.recombinationCarriers, Question::Recombination))
                return false;
            L.recombinationModel.push_back(set.Integer(3));
            // The velocity is taken from the pair that ReadCarrierPair has just appended, so this
            // must stay after that call.
            L.recombinationVelocity.push_back(
                RelativeThermalVelocity(L.recombinationCarriers[0].back(), L.recombinationCarriers[1].back()));
            L.recombinationCrossSection.push_back(set.Number(4) * 1e-4);
            L.recombinationCoefficient.push_back(set.Number(5) * 1e-6);
            // The capture index is stored unchecked because the captures are not read yet.
            // SetUpSrhRecombinations checks it later for the sets that use model 3 and have a
            // secondary carrier.
            L.recombinationCapture.push_back(set.Integer(6));
            L.recombinationTrapCharge.push_back(set.Integer(7));
        }
        return true;
    }

    bool PrepareBulkTraps()
    {
        // Sets the defaults that later steps overwrite: no SRH entry (-1), counted in the space
        // charge (1), and no kinetics (0) until a capture or release with a carrier names the
        // trap.
        const size_t traps = static_cast<size_t>(m_sets.Count(group::BulkTrap));
        L.trapStateCharges.assign(traps, {});
        L.trapStateCount.assign(traps, 0);
        L.trapSrhIndex.assign(traps, -1);
        L.trapInSpaceCharge.assign(traps, 1);
        L.trapKinetics.assign(traps, 0);
        L.trapRegions.assign(traps, {});
        return true;
    }

    // Charge-state sets: slot 1 the trap, slot 2 the index of the state in
    // its trap (below the number of state sets), slot 3 its charge.
    bool ReadChargeStates(int group, std::vector<std::vector<int32_t>>& charges, std::vector<int32_t>& counts,
                          std::vector<int32_t>& trapOfSet, std::vector<int32_t>& indexOfSet)
    {
        const int sets = m_sets.Count(group);
        for (int k = 0; k < sets; ++k) {
            const ParameterView set = m_sets.Set(group, k);
            const int32_t trap = set.Integer(1);
            const int32_t index = set.Integer(2);
            // Limiting the index to the number of sets also limits the resize below. With five
            // sets, index 4 is accepted and index 5 is a reference error.
            if (!InRange(trap, charges.size()) || !InRange(index, static_cast<size_t>(sets)))
                return ReferenceError();
            std::vector<int32_t>& states = charges[trap];
            // Sets may come in any order. If index 2 comes first, the list grows to three entries,
            // and 0 and 1 hold charge 0 until their own sets are read.
            if (states.size() <= static_cast<size_t>(index))
                states.resize(static_cast<size_t>(index) + 1, 0);
            states[index] = set.Integer(3);
            // This counts sets, not list entries, so it can differ from the length of the list
            // when indices are skipped or repeated.
            ++counts[trap];
            trapOfSet.push_back(trap);
            indexOfSet.push_back(index);
        }
        return true;
    }

    bool ReadBulkTraps()
    {
        for (int k = 0; k < m_sets.Count(group::BulkTrap); ++k) {
            const ParameterView set = m_sets.Set(group::BulkTrap, k);
            L.trapDensityModel.push_back(set.Integer(3));
            L.trapDensity.push_back(set.Number(4) * 1e6);
            L.trapChargeOption.push_back(set.Integer(15));
            L.trapChargeStates[0].push_back(0);
            L.trapChargeStates[1].push_back(1);
            const int32_t kind = set.Integer(19);
            L.trapSpecifiedKind.push_back(kind);
            // Only kinds 0 and 2 are converted from per cm³ to per m³, so 1e15 becomes 1e21; other
            // kinds keep the number as entered.
            L.trapSpecifiedConcentration.push_back(set.Number(20) * (kind == 0 || kind == 2 ? 1e6 : 1.0));
        }
        return true;
    }

    // States before and after a change of `delta` from the state of charge Q;
    // false when the trap has no such state.
    static bool LookUpStates(const std::vector<int32_t>& charges, int64_t q, int64_t delta, int32_t& before,
                             int32_t& after)
    {
        // A capture passes the carrier's charge as delta and a release passes its negative. For a
        // carrier of charge -1 captured by a state of charge 0, the state after is the one with
        // charge -1.
        before = FindStateWithCharge(charges, q);
        after = FindStateWithCharge(charges, q + delta);
        return before >= 0 && after >= 0;
    }

    static double CaptureCoefficient(int32_t model, double given, double velocity, double crossSection)
    {
        // Model 1 takes the entered coefficient and model 0 multiplies thermal velocity by cross
        // section. Any other model gives 0.
        if (model == 1)
            return given;
        if (model == 0)
            return velocity * crossSection;
        return 0.0;
    }

    bool ReadCaptures()
    {
        for (int k = 0; k < m_sets.Count(group::BulkCapture); ++k) {
            const ParameterView set = m_sets.Set(group::BulkCapture, k);
            const int32_t trap = set.Integer(1);
            const int32_t carrier = set.Integer(2);
            // The trap number is checked only when there is a carrier. A negative carrier marks an
            // inactive set, whose trap entry may therefore be out of range and must not be used as
            // an index.
            if (carrier >= L.CarrierCount() || (carrier >= 0 && !InRange(trap, L.trapStateCharges.size())))
                return ReferenceError();
            L.captureTrap.push_back(trap);
            L.captureCarrier.push_back(carrier);
            L.captureModel.push_back(set.Integer(4));
            L.captureCrossSection.push_back(set.Number(5) * 1e-4);
            L.captureCoefficientGiven.push_back(set.Number(6) * 1e-6);
            int32_t before = -1;
            int32_t after = -1;
            double coefficient = 0.0;
            if (carrier < 0) {
                if (!m_dialog.AskOnce(Question::BulkCapture))
                    return false;
            } else {
                L.trapKinetics[trap] = 1;
                if (!LookUpStates(L.trapStateCharges[trap], set.Integer(3), L.carrierCharge[carrier], before, after))
                    return ReferenceError();
                coefficient = CaptureCoefficient(L.captureModel.back(), L.captureCoefficientGiven.back(),
                                                 L.thermalVelocity[carrier], L.captureCrossSection.back());
            }
            // Both branches end here, so an inactive capture still takes a place, with states -1
            // and coefficient 0. Capture indices therefore equal set numbers, which recombinations
            // rely on when they name a capture.
            L.captureStates[0].push_back(before);
            L.captureStates[1].push_back(after);
            L.captureCoefficient.push_back(coefficient);
        }
        return true;
    }

    bool ReadReleases()
    {
        const size_t count = static_cast<size_t>(m_sets.Count(group::BulkRelease));
        // These lists are written by index k rather than appended, so they need their full length
        // up front. An inactive release keeps the zeros, including an opposite count of 0.
        for (auto* list : {&L.releaseStates[0], &L.releaseStates[1], &L.releaseOppositeCount, &L.releaseOppositeFirst})
            list->assign(count, 0);
        for (size_t k = 0; k < count; ++k) {
            const ParameterView set = m_sets.Set(group::BulkRelease, static_cast<int>(k));
            const int32_t trap = set.Integer(1);
            const int32_t carrier = set.Integer(2);
            if (carrier >= L.CarrierCount() || (carrier >= 0 && !InRange(trap, L.trapStateCharges.size())))
                return ReferenceError();
            L.releaseTrap.push_back(trap);
            L.releaseCarrier.push_back(carrier);
            const int32_t model = set.Integer(4);
            L.releaseModel.push_back(model);
            L.releaseCoefficientGiven.push_back(set.Number(5));
            L.releaseCoefficient.push_back(0.0);
            // The energies are divided by kT in eV. An energy of 0.5 with kT of 0.025 gives
            // exp(-20), about 2e-9.
            L.releaseBoltzmann1.push_back(std::exp(-set.Number(6) / m_state.system.kTeV));
            L.releaseBoltzmann2.push_back(std::exp(-set.Number(7) / m_state.system.kTeV));
            L.releaseStateDensity.push_back(set.Number(8) * 1e6);
            if (carrier < 0) {
                if (!m_dialog.AskOnce(Question::BulkRelease))
                    return false;
                continue;
            }
            L.trapKinetics[trap] = 1;
            // A release takes the carrier's charge away from the trap, hence the minus sign.
            // Widening to 64 bits before negating keeps even the smallest 32-bit value from
            // overflowing.
            if (!LookUpStates(L.trapStateCharges[trap], set.Integer(3), -int64_t(L.carrierCharge[carrier]),
                              L.releaseStates[0][k], L.releaseStates[1][k]))
                return ReferenceError();
            // An active release starts with no opposite capture. Only models 1 and 2 derive their
            // coefficient from captures; for the others it stays 0 here and the entered value is
            // in releaseCoefficientGiven.
            L.releaseOppositeFirst[k] = -1;
            if ((model == 1 || model == 2) && !FindOppositeCaptures(k))
                return false;
        }
        return true;
    }

    // The captures that undo release k, and the SRH release coefficient
    // from them; false when the run ends.
    bool FindOppositeCaptures(size_t k)
    {
        double sum = 0.0;
        for (size_t c = 0; c < L.captureTrap.size(); ++c) {
            // A capture is opposite when it has the same trap and carrier and starts from the
            // state the release ends in. Its end state then follows from the carrier's charge.
            if (L.captureTrap[c] != L.releaseTrap[k] || L.captureCarrier[c] != L.releaseCarrier[k] ||
                L.captureStates[0][c] != L.releaseStates[1][k])
                continue;
            // One release is finished before the next begins, so its captures lie side by side in
            // oppositeCaptures. First and count describe that slice: first 3 and count 2 mean
            // entries 3 and 4.
            if (L.releaseOppositeCount[k]++ == 0)
                L.releaseOppositeFirst[k] = static_cast<int32_t>(L.oppositeCaptures.size());
            L.oppositeCaptures.push_back(static_cast<int32_t>(c));
            sum += L.captureCoefficient[c];
        }
        // If the run goes on without an opposite capture, the release coefficient stays 0 and the
        // first index stays -1.
        if (L.releaseOppositeCount[k] == 0)
            return m_dialog.AskOnce(Question::BulkReleaseOpposite);
        // Detailed balance: in equilibrium a release must match the captures that undo it, so
        // their summed coefficient is scaled by the density factor.
        L.releaseCoefficient[k] = sum * ReleaseDensityFactor(k);
        return true;
    }

    // State density times Boltzmann factor of an SRH release (model 1 or 2).
    double ReleaseDensityFactor(size_t k) const
    {
        // Model 1 uses the carrier's own density of states with the energy of slot 6; otherwise
        // the density of slot 8 goes with the energy of slot 7. Callers must make sure that the
        // model is 1 or 2.
        if (L.releaseModel[k] == 1)
            return L.stateDensity[L.releaseCarrier[k]] * L.releaseBoltzmann1[k];
        return L.releaseStateDensity[k] * L.releaseBoltzmann2[k];
    }

    // The state must be a valid index. Stored processes with a carrier satisfy this, while
    // inactive ones can hold -1 or 0 without meaning, so callers skip those first.
    int64_t StateCharge(int32_t trap, int32_t state) const { return L.trapStateCharges[trap][state]; }

    // The processes of one SRH recombination, when its trap and processes
    // satisfy the four conditions; -1 entries otherwise.
    struct SrhProcesses {
        int32_t primaryRelease = -1;
        int32_t secondaryCapture = -1;
        int32_t secondaryRelease = -1;
    };

    bool FindSrhProcesses(int32_t capture, int32_t primary, int32_t secondary, SrhProcesses& found) const
    {
        if (L.captureCarrier[capture] < 0)
            return false;
        const int32_t trap = L.captureTrap[capture];
        if (L.trapStateCount[trap] != 2)
            return false;
        // q0 is the trap's charge before the primary capture. Example with q0 = 0, primary charge
        // -1 and secondary charge +1: the primary release starts at -1, the secondary capture at
        // -1 and the secondary release at 0.
        const int64_t q0 = StateCharge(trap, L.captureStates[0][capture]);
        int releases = 0;
        for (size_t r = 0; r < L.releaseTrap.size(); ++r) {
            const int32_t carrier = L.releaseCarrier[r];
            if (L.releaseTrap[r] != trap || carrier < 0)
                continue;
            const int64_t before = StateCharge(trap, L.releaseStates[0][r]);
            const int64_t q = L.carrierCharge[carrier];
            // Only releases that start from q0, or from the charge reached by capturing this
            // carrier at q0, belong to the pair of states. Others are not counted.
            if (before != q0 && before != q0 + q)
                continue;
            ++releases;
            const bool srhModel = L.releaseModel[r] == 1 || L.releaseModel[r] == 2;
            if (srhModel && carrier == primary && before == q0 + q)
                found.primaryRelease = static_cast<int32_t>(r);
            if (srhModel && carrier == secondary && before == q0)
                found.secondaryRelease = static_cast<int32_t>(r);
        }
        int captures = 0;
        for (size_t c = 0; c < L.captureTrap.size(); ++c) {
            const int32_t carrier = L.captureCarrier[c];
            if (L.captureTrap[c] != trap || carrier < 0)
                continue;
            const int64_t before = StateCharge(trap, L.captureStates[0][c]);
            const int64_t q = L.carrierCharge[carrier];
            // The same filter for captures: one starts at q0, or ends there after taking up this
            // carrier. The named capture itself starts at q0 and is counted too.
            if (before != q0 && before != q0 - q)
                continue;
            ++captures;
            if (carrier == secondary && before == q0 - q)
                found.secondaryCapture = static_cast<int32_t>(c);
        }
        // With both releases and the secondary capture found, the limit of two per kind leaves no
        // room for a further process on these states. A duplicate of one of them raises a count to
        // three and the trap is refused.
        return releases <= 2 && captures <= 2 && found.primaryRelease >= 0 && found.secondaryRelease >= 0 &&
            found.secondaryCapture >= 0;
    }

    bool SetUpSrhRecombinations()
    {
        for (size_t r = 0; r < L.recombinationModel.size(); ++r) {
            const int32_t secondary = L.recombinationCarriers[1][r];
            // Only model 3 with a secondary carrier is set up here; other recombinations keep
            // their capture entry as read.
            if (L.recombinationModel[r] != 3 || secondary < 0)
                continue;
            const int32_t capture = L.recombinationCapture[r];
            if (!InRange(capture, L.captureTrap.size())) {
                // The index is cleared before the question, so a run that continues sees -1 and
                // not an unusable capture. The same holds when the conditions fail below.
                L.recombinationCapture[r] = -1;
                if (!m_dialog.AskOnce(Question::SrhCapture))
                    return false;
                continue;
            }
            SrhProcesses found;
            if (!FindSrhProcesses(capture, L.recombinationCarriers[0][r], secondary, found)) {
                L.recombinationCapture[r] = -1;
                if (!m_dialog.AskOnce(Question::SrhConditions))
                    return false;
                continue;
            }
            RecordSrh(r, capture, found);
        }
        return true;
    }

    void RecordSrh(size_t r, int32_t capture, const SrhProcesses& found)
    {
        const int32_t trap = L.captureTrap[capture];
        // One entry is appended to each srh list, so they share an index. N1 and P1 are the
        // density factors of the primary and secondary release, the n1 and p1 of the SRH rate
        // formula.
        L.srhCaptureCoefPrimary.push_back(L.captureCoefficient[capture]);
        L.srhCaptureCoefSecondary.push_back(L.captureCoefficient[found.secondaryCapture]);
        L.srhN1.push_back(ReleaseDensityFactor(found.primaryRelease));
        L.srhP1.push_back(ReleaseDensityFactor(found.secondaryRelease));
        L.srhTrap.push_back(trap);
        L.srhStateBefore.push_back(L.captureStates[0][capture]);
        L.srhStateAfter.push_back(L.captureStates[1][capture]);
        L.srhPrimary.push_back(L.recombinationCarriers[0][r]);
        L.srhSecondary.push_back(L.recombinationCarriers[1][r]);
        L.srhRecombination.push_back(static_cast<int32_t>(r));
        L.srhProcesses[0].push_back(found.primaryRelease);
        L.srhProcesses[1].push_back(found.secondaryCapture);
        L.srhProcesses[2].push_back(found.secondaryRelease);
        // The index is taken after srhTrap has grown, hence the minus 1. If two recombinations use
        // the same trap, the later one replaces both this index and the space-charge setting.
        L.trapSrhIndex[trap] = static_cast<int32_t>(L.srhTrap.size() - 1);
        L.trapInSpaceCharge[trap] = L.recombinationTrapCharge[r];
    }

    bool ReadInterfaceTraps()
    {
        const size_t traps = static_cast<size_t>(m_sets.Count(group::InterfaceTrap));
        // The per-trap lists are sized here because ReadChargeStates checks trap numbers against
        // their length.
        L.itrapStateCharges.assign(traps, {});
        L.itrapStateCount.assign(traps, 0);
        if (!ReadChargeStates(group::InterfaceChargeState, L.itrapStateCharges, L.itrapStateCount, L.istateTrap,
                              L.istateIndex))
            return false;
        for (size_t k = 0; k < traps; ++k) {
            const ParameterView set = m_sets.Set(group::InterfaceTrap, static_cast<int>(k));
            L.itrapPlacement.push_back(set.Integer(2));
            L.itrapDensityModel.push_back(set.Integer(3));
            // Interface densities are per area, so the factor from per cm² to per m² is 1e4
            // instead of the 1e6 of bulk traps.
            L.itrapDensity.push_back(set.Number(4) * 1e4);
            L.itrapChargeOption.push_back(set.Integer(15));
            L.itrapChargeStates[0].push_back(0);
            L.itrapChargeStates[1].push_back(1);
            const int32_t kind = set.Integer(19);
            L.itrapSpecifiedKind.push_back(kind);
            L.itrapSpecifiedConcentration.push_back(set.Number(20) * (kind == 0 || kind == 2 ? 1e4 : 1.0));
        }
        return true;
    }

    // Yield per spectral component: the yield for every component marked in
    // slot 3 (model 0) or the doubles of slot 6 (model 1); components beyond
    // a short list get 0.
    std::vector<double> ComponentYields(const ParameterView& set, int32_t model, double yield) const
    {
        const size_t components = static_cast<size_t>(m_state.system.ComponentCount());
        if (model == 0) {
            const std::span<const uint8_t> marks = set.Bytes(3);
            std::vector<double> yields(components, 0.0);
            for (size_t c = 0; c < components && c < marks.size(); ++c)
                yields[c] = marks[c] ? yield : 0.0;
            return yields;
        }
        if (model == 1) {
            const std::span<const uint8_t> values = set.Bytes(6);
            std::vector<double> yields(components, 0.0);
            // Only complete doubles are read, so 20 bytes fill two components and the rest stay 0.
            // The copy goes through memcpy because the bytes need not be aligned for a double.
            for (size_t c = 0; c < components && (c + 1) * sizeof(double) <= values.size(); ++c)
                std::memcpy(&yields[c], values.data() + c * sizeof(double), sizeof(double));
            return yields;
        }
        // Any other model gives an empty list, not a list of zeros, so a reader must check the
        // size before indexing by component.
        return {};
    }

    bool ReadPhotogeneration()
    {
        for (int k = 0; k < m_sets.Count(group::Photogeneration); ++k) {
            const ParameterView set = m_sets.Set(group::Photogeneration, k);
            if (!ReadCarrierPair(set, L.photoCarriers, Question::Photogeneration))
                return false;
            const int32_t model = set.Integer(4);
            L.photoYieldModel.push_back(model);
            L.photoYield.push_back(set.Number(5));
            L.photoComponentYields.push_back(ComponentYields(set, model, set.Number(5)));
        }
        return true;
    }

    static double HalfDistanceDecay(double halfDistanceMicrometres)
    {
        // The result a satisfies exp(-a h²) = 1/2 at the distance h. For 1 micrometre it is ln 2 /
        // 1e-12, about 6.9e11 per m². A distance of zero or less gives -1, which no real distance
        // can produce.
        const double h = halfDistanceMicrometres * 1e-6;
        return h > 0.0 ? std::log(2.0) / (h * h) : -1.0;
    }

    bool ReadRegions()
    {
        for (int k = 0; k < m_sets.Count(group::Region); ++k) {
            const ParameterView set = m_sets.Set(group::Region, k);
            const int32_t trap = set.Integer(1);
            if (!InRange(trap, L.trapRegions.size()))
                return ReferenceError();
            // A trap may have several regions, kept in the order of the sets. Positions go from
            // micrometres to metres and the concentration from per cm³ to per m³.
            L.trapRegions[trap].push_back({set.Number(2) * 1e-6, set.Number(3) * 1e-6, set.Number(4) * 1e6,
                                           HalfDistanceDecay(set.Number(5)), HalfDistanceDecay(set.Number(6))});
        }
        return true;
    }

    // The layer and trap an interface process names: a placement p with
    // |p| >= 2 stands for trap -2 - p of the layer on the left (p <= -2) or
    // trap p - 2 of the layer on the right (p >= 2).
    bool ResolveInterfaceTrap(int32_t trap, int32_t& layer, int32_t& resolved) const
    {
        if (!InRange(trap, L.itrapPlacement.size()))
            return false;
        // Placements from -1 to 1 keep the trap in this layer. A placement of -3 gives trap 1 of
        // the left layer, and 2 gives trap 0 of the right layer.
        const int32_t p = L.itrapPlacement[trap];
        layer = m_l;
        resolved = trap;
        if (p <= -2) {
            layer = m_l - 1;
            resolved = -2 - p;
        } else if (p >= 2) {
            layer = m_l + 1;
            resolved = p - 2;
        }
        // Layers count from 1 here, so a placement pointing beyond the first or last layer is
        // refused. The last test needs the charge states of the target layer to be read already.
        return layer >= 1 && layer <= m_state.LayerCount() &&
            InRange(resolved, m_state.layers[layer].itrapStateCharges.size());
    }

    bool ReadInterfaceCaptures()
    {
        for (int k = 0; k < m_sets.Count(group::InterfaceCapture); ++k) {
            const ParameterView set = m_sets.Set(group::InterfaceCapture, k);
            const int32_t carrier = set.Integer(2);
            int32_t layer = m_l;
            int32_t trap = set.Integer(1);
            // The trap number goes in by value and comes back through the reference, so using the
            // same variable for both works. From here on, trap and layer are the resolved ones,
            // and those are what the lists store.
            if (carrier >= L.CarrierCount() || (carrier >= 0 && !ResolveInterfaceTrap(trap, layer, trap)))
                return ReferenceError();
            L.icaptureTrap.push_back(trap);
            L.icaptureCarrier.push_back(carrier);
            L.icaptureLayer.push_back(layer);
            L.icaptureModel.push_back(set.Integer(4));
            L.icaptureCrossSection.push_back(set.Number(5) * 1e-4);
            L.icaptureCoefficientGiven.push_back(set.Number(6) * 1e-6);
            int32_t before = -1;
            int32_t after = -1;
            double coefficient = 0.0;
            if (carrier < 0) {
                if (!m_dialog.AskOnce(Question::InterfaceCapture))
                    return false;
            } else {
                // The charge states come from the layer that owns the trap, whereas the carrier's
                // charge and thermal velocity come from the layer being read.
                const std::vector<int32_t>& charges = m_state.layers[layer].itrapStateCharges[trap];
                if (!LookUpStates(charges, set.Integer(3), L.carrierCharge[carrier], before, after))
                    return ReferenceError();
                coefficient = CaptureCoefficient(L.icaptureModel.back(), L.icaptureCoefficientGiven.back(),
                                                 L.thermalVelocity[carrier], L.icaptureCrossSection.back());
            }
            L.icaptureStates[0].push_back(before);
            L.icaptureStates[1].push_back(after);
            L.icaptureCoefficient.push_back(coefficient);
        }
        return true;
    }

    bool ReadInterfaceReleases()
    {
        const size_t count = static_cast<size_t>(m_sets.Count(group::InterfaceRelease));
        // As with bulk releases, the lists filled by index need their full length first, because
        // an inactive release leaves the loop early.
        for (auto* list :
             {&L.ireleaseStates[0], &L.ireleaseStates[1], &L.ireleaseOppositeCount, &L.ireleaseOppositeFirst})
            list->assign(count, 0);
        for (size_t k = 0; k < count; ++k) {
            const ParameterView set = m_sets.Set(group::InterfaceRelease, static_cast<int>(k));
            const int32_t carrier = set.Integer(2);
            int32_t layer = m_l;
            int32_t trap = set.Integer(1);
            if (carrier >= L.CarrierCount() || (carrier >= 0 && !ResolveInterfaceTrap(trap, layer, trap)))
                return ReferenceError();
            L.ireleaseTrap.push_back(trap);
            L.ireleaseCarrier.push_back(carrier);
            L.ireleaseLayer.push_back(layer);
            const int32_t model = set.Integer(4);
            L.ireleaseModel.push_back(model);
            L.ireleaseCoefficientGiven.push_back(set.Number(5));
            L.ireleaseCoefficient.push_back(0.0);
            L.ireleaseBoltzmann1.push_back(std::exp(-set.Number(6) / m_state.system.kTeV));
            L.ireleaseBoltzmann2.push_back(std::exp(-set.Number(7) / m_state.system.kTeV));
            L.ireleaseStateDensity.push_back(set.Number(8) * 1e6);
            if (carrier < 0) {
                if (!m_dialog.AskOnce(Question::InterfaceRelease))
                    return false;
                continue;
            }
            const std::vector<int32_t>& charges = m_state.layers[layer].itrapStateCharges[trap];
            if (!LookUpStates(charges, set.Integer(3), -int64_t(L.carrierCharge[carrier]), L.ireleaseStates[0][k],
                              L.ireleaseStates[1][k]))
                return ReferenceError();
            L.ireleaseOppositeFirst[k] = -1;
            if ((model == 1 || model == 2) && !FindInterfaceOppositeCaptures(k))
                return false;
        }
        return true;
    }

    bool FindInterfaceOppositeCaptures(size_t k)
    {
        double sum = 0.0;
        for (size_t c = 0; c < L.icaptureTrap.size(); ++c) {
            // The layer must match as well, since after resolving, the same trap number can occur
            // in two layers.
            if (L.icaptureLayer[c] != L.ireleaseLayer[k] || L.icaptureTrap[c] != L.ireleaseTrap[k] ||
                L.icaptureCarrier[c] != L.ireleaseCarrier[k] || L.icaptureStates[0][c] != L.ireleaseStates[1][k])
                continue;
            // The slice of ioppositeCaptures belonging to release k is contiguous, as for bulk
            // releases.
            if (L.ireleaseOppositeCount[k]++ == 0)
                L.ireleaseOppositeFirst[k] = static_cast<int32_t>(L.ioppositeCaptures.size());
            L.ioppositeCaptures.push_back(static_cast<int32_t>(c));
            sum += L.icaptureCoefficient[c];
        }
        if (L.ireleaseOppositeCount[k] == 0)
            return m_dialog.AskOnce(Question::InterfaceReleaseOpposite);
        // The density of states is that of this layer, where the released carrier goes, even when
        // the trap belongs to a neighbour. Only models 1 and 2 get here.
        const double factor = L.ireleaseModel[k] == 1 ? L.stateDensity[L.ireleaseCarrier[k]] * L.ireleaseBoltzmann1[k]
                                                      : L.ireleaseStateDensity[k] * L.ireleaseBoltzmann2[k];
        L.ireleaseCoefficient[k] = sum * factor;
        return true;
    }

    SimulatorState& m_state;
    const int m_l;
    const LayerSets& m_sets;
    RunDialog& m_dialog;
    LayerData& L;
};

} // namespace

ReadOutcome ReadProcessAndTrapSets(SimulatorState& state, int l, const LayerSets& sets, RunDialog& dialog)
{
    // The reader lives only for this call; the results remain in the layer. After End the layer's
    // lists may differ in length and must not be used as a complete set.
    return LayerSetReader(state, l, sets, dialog).ReadAll() ? ReadOutcome::Continue : ReadOutcome::End;
}

ReadOutcome ReadInterfaceProcesses(SimulatorState& state, int l, const LayerSets& sets, RunDialog& dialog)
{
    // Call this only after ReadProcessAndTrapSets has succeeded for this layer and for any
    // neighbour whose traps its placements name; otherwise the references cannot be resolved and
    // the run ends with an error.
    return LayerSetReader(state, l, sets, dialog).ReadInterfaceProcesses() ? ReadOutcome::Continue : ReadOutcome::End;
}

} // namespace drift
