// The bytes of the state block a run leaves for its continuation: the layout
// is a file format (the host keeps the block with the project), so blocks of
// a fixed state are held against their stored size and digest, with and
// without the optional parts, and the host's copy is the encoded block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/StateBlock.h"
#include "model/testing/PhysicsStack.h"

using namespace drift;

namespace {

// Two layers, two carriers and a bulk trap of three states in the first,
// every stored value different from the others.
std::unique_ptr<test::PhysicsStack> FilledStack()
{
    auto stack = std::make_unique<test::PhysicsStack>();
    stack->AddLayer(1e-6, 3.0, 37, 1.2);
    stack->AddLayer(2e-6, 4.0, 21);
    for (int L = 1; L <= 2; ++L) {
        stack->AddCarrier(L, 1, 1e-6, 2.5e-8);
        stack->AddCarrier(L, -1, 1e-6, 2.5e-8);
    }
    stack->AddTrap(1, {0, -1, 1}, 1e21);
    stack->Finish();
    SimulatorState& s = stack->state();
    double value = 1.0;
    const auto next = [&value] { return value *= 1.0001; };
    for (int L = 1; L <= 2; ++L) {
        LayerArrays& a = s.grid.layers[L];
        for (CarrierArrays& c : a.carriers)
            for (int i = 0; i < a.nodeCount; ++i) {
                c.n[i] = 1e20 * next();
                c.nCompensation[i] = 1e4 * next();
            }
        for (TrapArrays& t : a.traps)
            for (TrapStateArrays& st : t.states)
                for (int i = 0; i < a.nodeCount; ++i) {
                    st.N[i] = 1e19 * next();
                    st.NCompensation[i] = 1e3 * next();
                }
        a.surfaceCharge = {1e12 * next(), 1e-4 * next()};
    }
    s.stepCount = 12345;
    s.processTime = {2.5e-9, 1e-25};
    s.grid.stack.leftPotential = {1.5, 1e-17};
    s.grid.stack.rightPotential = {-0.5, 0.0};
    s.grid.stack.leftElectrodeStationarity.turning.xCur = next();
    s.grid.stack.rightElectrodeStationarity.smoothing.y = next();
    return stack;
}

// FNV-1a over the bytes.
uint64_t Digest(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

struct BlockCase {
    const char* name;
    int32_t auxiliary;
    double alphaMin; // below 0.99999999: stationarity groups follow
    size_t size;
    uint64_t digest;
};

char* AllocateBytes(int32_t size)
{
    return static_cast<char*>(std::malloc(static_cast<size_t>(size)));
}

void FreeBytes(void** block)
{
    std::free(*block);
    *block = nullptr;
}

} // namespace

TEST(StateBlockBytes, BlocksOfAFixedStateKeepTheirStoredBytes)
{
    const BlockCase cases[] = {
        {"plain", 0, 1.0, 5725, 0x7184606a9e6087f2ull},
        {"auxiliary values", 1, 1.0, 11269, 0x1f96f06252b742adull},
        {"stationarity groups", 0, 0.5, 17150, 0x200be21a7d47d726ull},
        {"both", 2, 0.5, 22694, 0xdadf8191abdea8d4ull},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto stack = FilledStack();
        stack->state().system.auxiliaryValues = c.auxiliary;
        stack->state().system.alphaMin = c.alphaMin;
        const std::vector<uint8_t> bytes = EncodeStateBlock(stack->state());
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Digest(bytes), c.digest);
    }
}

TEST(StateBlockBytes, TheHostKeepsTheEncodedBlockAndItsBlockIsReusedForTheSameSize)
{
    auto stack = FilledStack();
    HOSTSERVICES services{};
    services.pfnAllocData = AllocateBytes;
    services.pfnFree = FreeBytes;
    WriteStateBlock(stack->state(), services);
    const std::vector<uint8_t> bytes = EncodeStateBlock(stack->state());
    ASSERT_NE(services.pState, nullptr);
    ASSERT_EQ(static_cast<size_t>(services.stateSize), bytes.size());
    EXPECT_EQ(std::memcmp(services.pState, bytes.data(), bytes.size()), 0);

    void* const first = services.pState;
    stack->state().stepCount += 1;
    WriteStateBlock(stack->state(), services);
    EXPECT_EQ(services.pState, first);
    const std::vector<uint8_t> next = EncodeStateBlock(stack->state());
    EXPECT_EQ(std::memcmp(services.pState, next.data(), next.size()), 0);
    FreeBytes(&services.pState);
}
