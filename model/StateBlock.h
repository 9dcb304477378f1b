#pragma once
// The state block: the byte image a run leaves in the host services at its
// end so that a later run continues exactly where it stopped (times, step
// counters, grid, concentrations and trap occupations with their
// compensation terms, the stationarity state). The host keeps it with the
// project, so its layout is fixed: little-endian fields written one by one,
// no alignment, no separators.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/SimulatorState.h"

namespace drift {

// What the fixed part of the block holds, in block order.
struct StateBlockHeader {
    int32_t compensated = 1; // C: compensation terms follow their values
    int64_t stepCount = 0;
    int32_t sequenceMode = 0;
    CompensatedPair leftPotential, rightPotential;
    double nextOutputTime = kUnsetTime; // written from model version 0.75.18 on
    double graphStep = 0.0;
    CompensatedPair lastStoredTime, currentTime;
    double minRCounter = 0.0, maxRCounter = 0.0, dtMaxCounter = 0.0, graphTimeCounter = 0.0;
    double processOrigin = 0.0;
    std::array<int32_t, kMaxThreads> threadCounts{}; // written from version x.x.x.4 on
    int32_t threadCountCount = 0;
    double alphaMin = 1.0; // S: stationarity groups follow when below 0.99999999
    double outputSmoothing = 1.0;
    int32_t auxiliary = 0; // P: auxiliary values follow when nonzero
    int32_t smoothingCounter = 0;
    int32_t secondCounter = 0;
    CompensatedPair leftSurfaceCharge;
    MonitoredValue leftElectrode, leftEdge;

    size_t layersOffset = 0; // where the layer parts start

    bool HasStationarity() const { return alphaMin < kNoTimeSmoothing; }
};

// Parses a whole block against the layers of the current parameters: every
// count, node count and the total size must fit, else false (the block is
// then unusable and nothing of it is applied). `version` is the model version
// of the stored data, which decides the optional header fields.
bool ParseStateBlock(const SimulatorState& state, const uint8_t* data, size_t size, const int32_t version[4],
                     StateBlockHeader& header);

// After a successful parse: the node count and the grid (x, h, q, s) of
// every layer from the block.
void ReadStateBlockGrids(SimulatorState& state, const uint8_t* data, size_t size, const StateBlockHeader& header);

// After the node arrays are allocated: concentrations, trap occupations,
// surface charges, interface traps and the stationarity state.
void ReadStateBlockValues(SimulatorState& state, const uint8_t* data, size_t size, const StateBlockHeader& header);

// The block of the current state: its fields, then 1 byte, and 8 more when
// the auxiliary-value switch is 0 or negative (those bytes are zeros).
std::vector<uint8_t> EncodeStateBlock(const SimulatorState& state);

// Replaces the host's block by the block of the current state (lock held).
void WriteStateBlock(const SimulatorState& state, HOSTSERVICES& services);

} // namespace drift
