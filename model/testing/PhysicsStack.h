#pragma once
// A hand-built stack of layers for the physics tests: parameters set in code,
// arrays sized by the run's own allocation, and one time step driven through
// the phases and the main thread's work on a single thread.
#include <memory>
#include <vector>

#include "model/SimulatorState.h"
#include "model/WorkPartition.h"

namespace drift::test {

class PhysicsStack {
public:
    PhysicsStack();

    SimulatorState& state() { return *m_state; }
    LayerData& data(int L) { return m_state->layers[L]; }
    LayerArrays& arrays(int L) { return m_state->grid.layers[L]; }

    // Appends a layer of thickness d (m), relative permittivity epsR, n nodes
    // and interval ratio R (refined towards the right edge when R != 1).
    int AddLayer(double d, double epsR, int n, double R = 1.0);
    // Appends a carrier with charge number z, constant mobility and diffusion
    // coefficient, blocking at both edges; returns its index.
    int AddCarrier(int L, int z, double mobility, double diffusion);
    void AddTransformation(int L, int from, int to, double k);
    void AddRecombination(int L, int a, int b, double k);
    // A bulk trap of uniform concentration N (m^-3) with states of the given
    // charges, all in state 0; returns its index.
    int AddTrap(int L, const std::vector<int>& stateCharges, double N);
    // Capture of carrier c by trap t from state `from` into state `to`.
    void AddCapture(int L, int c, int t, int from, int to, double k);
    // An interface trap of two states (neutral, charged -1) on the sides of
    // layer L that `placement` names (InterfaceTrapOnSide), capturing
    // carrier c from state 0 into 1 and releasing it back; returns its index.
    int AddInterfaceTrapExchange(int L, int placement, int c, double capture, double release);
    // Pairs of carriers a and b from absorbed photons with one yield.
    void AddPhotogeneration(int L, int a, int b, double yield);
    // One spectral component absorbed with alpha[L - 1] (1/m) in layer L.
    void SetAbsorption(const std::vector<double>& alpha);

    // Sizes every array; call after the last Add.
    void Finish();

    // One step of length dt (dt <= 0: the step limit of the phases).
    void Step(double dt);
    // sum over the nodes of n times the cell width.
    double Amount(int L, int c);
    // The same for state k of bulk trap t.
    double TrapAmount(int L, int t, int k);

private:
    double Integral(int L, const NodeArray<double>& n);

    std::unique_ptr<SimulatorState> m_state;
    WorkPartition m_partition;
};

} // namespace drift::test
