// The state block reader against any bytes: a block either fails its checks
// or is read whole, within its own bytes and the arrays it fills. Inputs
// that start with 'E' are edits of a valid block (a new length, then pairs
// of offset and byte), so that damaged but well-formed blocks are reached;
// any other input is a block as it stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "interface/ModelIdentity.h"
#include "model/SpatialGrid.h"
#include "model/StateBlock.h"
#include "model/testing/PhysicsStack.h"

namespace {

// Two layers of two carriers each, as a continued run would find them.
const drift::SimulatorState& Prepared()
{
    static drift::test::PhysicsStack* stack = [] {
        auto* built = new drift::test::PhysicsStack;
        for (int L = 1; L <= 2; ++L) {
            built->AddLayer(1e-6, 3.0, 21 + 4 * L, L == 2 ? 3.0 : 1.0);
            built->AddCarrier(L, 1, 1e-6, 2.5e-8);
            built->AddCarrier(L, -1, 1e-6, 2.5e-8);
        }
        built->Finish();
        return built;
    }();
    return stack->state();
}

std::vector<uint8_t> EditedValidBlock(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> block = drift::EncodeStateBlock(Prepared());
    if (size >= 3) {
        const int change = static_cast<int8_t>(data[1]) * 256 + data[2];
        block.resize(static_cast<size_t>(std::max<int>(0, static_cast<int>(block.size()) + change / 64)));
    }
    for (size_t k = 3; k + 2 < size && !block.empty(); k += 3) {
        const size_t at = (static_cast<size_t>(data[k]) << 8 | data[k + 1]) * 7 % block.size();
        block[at] = data[k + 2];
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> block =
        size > 0 && data[0] == 'E' ? EditedValidBlock(data, size) : std::vector<uint8_t>(data, data + size);
    // The order of a run's start: arrays released, block checked, grids read,
    // arrays sized by them, values read.
    drift::SimulatorState state = Prepared();
    drift::ReleaseLayerNodeArrays(state);
    drift::StateBlockHeader header;
    if (!drift::ParseStateBlock(state, block.data(), block.size(), drift::kModelVersion, header))
        return 0;
    drift::ReadStateBlockGrids(state, block.data(), block.size(), header);
    for (int l = 1; l < state.recordCount; ++l)
        drift::AllocateLayerNodeArrays(state, l);
    drift::ReadStateBlockValues(state, block.data(), block.size(), header);
    return 0;
}
