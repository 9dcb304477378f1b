// Converting the stored profiles and node arrays between single and double
// precision, on the store the test plug-in fills: record 0 has one f(x,t)
// function on layer 1's grid (grid sharing), layer 1 two functions and a grid
// of five nodes; profile k at time t holds t + k + i at node i.
#include "core/HostCallbacks.h"
#include "core/testing/ModelHostFixture.h"
#include "formula/Opcodes.h"

using namespace formula;

namespace {

constexpr int kNodes = 5;
constexpr int kTimes = 3;

class StorePrecisionTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        LoadTestModel();
        RunToEnd(kTimes);
        store().UpdateStoredDataSize(true);
    }
    ModelDataStore& store() { return app->host().store(); }
    LAYERRECORD& layer(int r) { return Model().records[r]; }
    void* row(int which, int index) { return static_cast<void**>(Array(which).data)[index]; }
};

TEST_F(StorePrecisionTest, FloatsBecomeTheirDecimalValuesAndComeBackWithTheBytesCounted)
{
    const uint32_t floatBytes = store().storedBytes();
    const long blocks = HostLiveBlocks();
    ModelPrecision wanted = store().StoredPrecision();
    ASSERT_EQ(wanted[1].functions, (std::vector<int32_t>{0, 0}));
    wanted[0].functions[0] = 1;
    wanted[1].functions[0] = 1;
    wanted[1].nodes = 1;
    // Three lists of 5 nodes x 3 times grow by 4 bytes a value; record 0's
    // node flag changes nothing, it has no grid of its own.
    wanted[0].nodes = 1;
    EXPECT_EQ(store().PrecisionChangeBytes(wanted), 3 * kNodes * kTimes * 4);

    std::vector<int> percents;
    ASSERT_TRUE(store().ConvertPrecision(wanted, [&](int percent) { percents.push_back(percent); }));
    EXPECT_EQ(store().storedBytes(), floatBytes + 3 * kNodes * kTimes * 4);
    EXPECT_EQ(Services().bytesStored, static_cast<int32_t>(store().storedBytes()));
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(HostLiveBlocks(), blocks);

    // The float 0.1f (time 0.1, function 0, node 0) reads 0.1, not 0.100000001490116.
    const LAYERRECORD& r1 = layer(1);
    ASSERT_EQ(r1.fxDouble[0].count, kTimes);
    EXPECT_EQ(r1.fxFloat[0].count, 0);
    EXPECT_EQ(r1.fxDouble[0].data[1][0], 0.1);
    EXPECT_EQ(r1.fxDouble[0].data[2][3], 3.2);
    EXPECT_EQ(layer(0).fxDouble[0].data[1][0], 0.1);
    EXPECT_EQ(r1.nodesDouble.data[2][4], 8.0);
    EXPECT_EQ(r1.fxFloat[1].count, kTimes); // unchanged
    EXPECT_EQ(r1.nFxDouble, 1);
    EXPECT_EQ(r1.nFxFloat, 1);
    EXPECT_EQ(layer(0).nodesDoublePrecision, 1);
    EXPECT_EQ(row(ArrXL, 0), r1.nodesDouble.data);
    EXPECT_EQ(row(ArrXL, 1), r1.nodesDouble.data);
    EXPECT_EQ(row(ArrFX, 0), layer(0).fxDouble[0].data);
    EXPECT_EQ(row(ArrFX, 1), r1.fxDouble[0].data);

    // Back to single precision: the same floats and the same count.
    ModelPrecision single = store().StoredPrecision();
    single[0] = {0, {0}};
    single[1] = {0, {0, 0}};
    EXPECT_EQ(store().PrecisionChangeBytes(single), -3 * kNodes * kTimes * 4);
    ASSERT_TRUE(store().ConvertPrecision(single, {}));
    EXPECT_EQ(store().storedBytes(), floatBytes);
    EXPECT_EQ(r1.fxFloat[0].data[1][0], 0.1f);
    EXPECT_EQ(r1.nodesFloat.data[2][4], 8.0f);
    EXPECT_EQ(r1.fxDouble[0].count, 0);
    EXPECT_EQ(layer(0).nodesDoublePrecision, 0);
    EXPECT_EQ(row(ArrFX, 1), r1.fxFloat[0].data);
    EXPECT_EQ(HostLiveBlocks(), blocks);
}

TEST_F(StorePrecisionTest, MemoryRunningOutKeepsTheListInItsOldPrecision)
{
    LAYERRECORD& r1 = layer(1);
    const long blocks = HostLiveBlocks();
    const uint32_t bytes = store().storedBytes();
    float* const* profiles = r1.fxFloat[0].data;
    // The third profile claims more nodes than a block may hold, so its new
    // block is refused after two were made.
    r1.nodeCounts.data[2] = 1 << 29;
    ModelPrecision wanted = store().StoredPrecision();
    wanted[1].functions[0] = 1;
    const bool converted = store().ConvertPrecision(wanted, {});
    r1.nodeCounts.data[2] = kNodes;

    EXPECT_FALSE(converted);
    EXPECT_FALSE(HostMemoryExhausted());
    EXPECT_EQ(r1.fxDoublePrecision[0], 0);
    EXPECT_EQ(r1.fxFloat[0].data, profiles);
    ASSERT_EQ(r1.fxFloat[0].count, kTimes);
    EXPECT_EQ(r1.fxFloat[0].data[2][1], static_cast<float>(0.2 + 1));
    EXPECT_EQ(r1.fxDouble[0].count, 0);
    EXPECT_EQ(HostLiveBlocks(), blocks);
    store().UpdateStoredDataSize(true);
    EXPECT_EQ(store().storedBytes(), bytes);
}

} // namespace
