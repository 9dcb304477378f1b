#pragma once
// The results of physics cases held against values stored in the source
// tree, so that a change of the simulator's arithmetic (a reordered loop, a
// vectorised kernel) shows at once when it moves a result by more than a
// rounding error. Each case is a list of named series of doubles, kept in
// one text file per case (17 significant digits); a value agrees when it
// differs from the stored one by at most 1e-12 of the larger magnitude.
//
// With CURVIDOR_WRITE_PINNED=1 in the environment the check writes the
// files instead (after a change of a case or of what the model outputs).
#include <string>
#include <vector>

#include "interface/PluginInterface.h"
#include "model/SimulatorState.h"

namespace drifttesting {

constexpr double kPinnedTolerance = 1e-12;

struct PinnedSeries {
    std::string label;
    std::vector<double> values;
};

using PinnedValues = std::vector<PinnedSeries>;

// What a run handed to its host: the stored times, every f(t) function of
// every record at every stored time (but the system's functions that
// measure the machine: step time, threads and computing time), and every
// f(x,t) profile with its nodes at up to a dozen stored times spread over
// the run, each at its edge nodes and some thirty nodes between. A change
// anywhere in the arithmetic moves the later steps everywhere, so the
// samples see it.
PinnedValues RunOutput(const MODELRECORD& model);

// The node arrays of every layer of a state after its steps: grid,
// potential, field, space charge, each carrier's concentration, currents
// and rate, and each bulk-trap state's concentration; the surface charges.
PinnedValues StackState(const drift::SimulatorState& state);

// How two values must agree: within kPinnedTolerance, or bit for bit.
enum class Match { WithinTolerance, Bits };

// Empty when `now` agrees with `expected`; else what differs (the first
// few values).
std::string Differences(const PinnedValues& expected, const PinnedValues& now, Match match = Match::WithinTolerance);

// Empty when `values` agree with the stored file `folder`/`name`.txt; else
// what differs (the first few values), or that the file is missing. Writes
// the file and returns empty when CURVIDOR_WRITE_PINNED is set.
std::string CheckPinned(const std::string& folder, const std::string& name, const PinnedValues& values);

} // namespace drifttesting
