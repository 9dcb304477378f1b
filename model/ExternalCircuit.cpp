#include "model/ExternalCircuit.h"

#include <algorithm>
#include <cmath>

#include "model/FieldSolver.h"
#include "model/SourceRate.h"

namespace drift {
namespace {

// source - U, with U's compensation term taken after the leading parts
// cancel: across a small resistance this difference drives the current.
double SourceMinus(double source, const CompensatedPair& U)
{
    return (source - U.sum) - U.compensation;
}

double TrapezoidalIntegral(const LayerArrays& layer)
{
    double sum = 0.0;
    for (int j = 1; j < layer.nodeCount; ++j)
        sum += 0.5 * (layer.conductionCurrent[j - 1] + layer.conductionCurrent[j]) * layer.h[j];
    return sum;
}

bool HasResistance(const SystemParameters& system)
{
    return system.electrodeConfiguration == 2 && system.R > 0.0;
}

} // namespace

double WeightedConductionCurrent(const SimulatorState& state)
{
    double sum = 0.0;
    for (int L = 1; L <= state.LayerCount(); ++L)
        sum += state.layers[L].inverseEpsilon * TrapezoidalIntegral(state.grid.layers[L]);
    return sum;
}

void ComputeExternalCircuit(SimulatorState& state)
{
    StackValues& stack = state.grid.stack;
    const SystemParameters& system = state.system;
    stack.potentialRate = 0.0;
    stack.totalCurrent = 0.0;
    if (!HasResistance(system))
        return;
    const double K = StackInverseCapacitance(state); // m^2/F
    if (!(K > 0.0))
        return;
    const double I = WeightedConductionCurrent(state);
    const double S = system.electrodeArea;
    // The capacitance the source charges: the stack's over the electrode
    // area plus the external capacitor. Without either the electrode has
    // nothing to charge and keeps its potential.
    const double capacitance = S / K + system.C;
    double rate = 0.0;
    if (system.sourceSide != 0) {
        if (capacitance > 0.0)
            rate = (S * I / K + SourceMinus(stack.sourcePotential, stack.rightPotential) / system.R) / capacitance;
        stack.totalCurrent = (I - rate) / K;
    } else {
        if (capacitance > 0.0)
            rate = (SourceMinus(stack.sourcePotential, stack.leftPotential) / system.R - S * I / K) / capacitance;
        stack.totalCurrent = (I + rate) / K;
    }
    stack.potentialRate = rate;
}

void AdvanceCircuit(SimulatorState& state, double dt)
{
    const SystemParameters& system = state.system;
    StackValues& stack = state.grid.stack;
    const double K = StackInverseCapacitance(state);
    const double capacitance = K > 0.0 ? system.electrodeArea / K + system.C : 0.0;
    if (!HasResistance(system) || !(capacitance > 0.0))
        return;
    CompensatedPair& U = system.sourceSide != 0 ? stack.rightPotential : stack.leftPotential;
    // lag = U - source, and the rate's part that does not depend on U.
    const double lag = -SourceMinus(stack.sourcePotential, U);
    const double tau = system.R * capacitance;
    const double drive = stack.potentialRate + lag / tau;
    const double D = SourcePotentialRate(state);
    // The source's change beyond its rate: a pulse edge, the curve of a sine.
    // Below 1e-12 of the potential it is the rounding of the two values.
    const double source = SourcePotentialAt(state, InputTime(state));
    double jump = (source - stack.sourcePotential) - D * dt;
    if (std::abs(jump) <= 1e-12 * std::max(std::abs(source), std::abs(stack.sourcePotential)))
        jump = 0.0;
    // d(lag)/dt = drive - D - lag / tau, exactly over the step.
    const double settledLag = tau * (drive - D);
    const double decay = std::exp(-dt / tau);
    const double newLag = settledLag + (lag - settledLag) * decay - jump;
    U = {source, 0.0};
    CompensatedAdd(newLag, &U);
}

double TotalCurrentDensity(const SimulatorState& state)
{
    const SystemParameters& system = state.system;
    if (system.electrodeConfiguration != 2)
        return 0.0;
    if (system.R > 0.0)
        return state.grid.stack.totalCurrent;
    const double K = StackInverseCapacitance(state);
    if (!(K > 0.0))
        return 0.0;
    // The electrode follows the source directly: displacement current from
    // the source's own rate of change.
    const double D = SourcePotentialRate(state);
    const double I = WeightedConductionCurrent(state);
    return system.sourceSide != 0 ? (I - D) / K : (I + D) / K;
}

} // namespace drift
