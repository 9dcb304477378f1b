#include "model/ExternalCircuit.h"

#include "model/FieldSolver.h"

namespace drift {
namespace {

double PairValue(const CompensatedPair& pair)
{
    return pair.sum + pair.compensation;
}

double TrapezoidalIntegral(const LayerArrays& layer)
{
    double sum = 0.0;
    for (int j = 1; j < layer.nodeCount; ++j)
        sum += 0.5 * (layer.conductionCurrent[j - 1] + layer.conductionCurrent[j]) * layer.h[j];
    return sum;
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
    if (system.electrodeConfiguration != 2 || !(system.R > 0.0))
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
            rate = (S * I / K + (stack.sourcePotential - PairValue(stack.rightPotential)) / system.R) / capacitance;
        stack.totalCurrent = (I - rate) / K;
    } else {
        if (capacitance > 0.0)
            rate = ((stack.sourcePotential - PairValue(stack.leftPotential)) / system.R - S * I / K) / capacitance;
        stack.totalCurrent = (I + rate) / K;
    }
    stack.potentialRate = rate;
}

} // namespace drift
