// The host callbacks and the model data store, filled by the test plug-in.
#include <cmath>
#include <span>
#include <vector>

#include "core/HostAppendCallbacks.h"
#include "core/HostCallbacks.h"
#include "core/ModelHostStrings.h"
#include "core/testing/ModelHostFixture.h"
#include "formula/Opcodes.h"
#include "platform/BlockRuns.h"

using namespace formula;

namespace {

// One row of the table below. The lambdas there capture nothing, so they convert to this plain
// function pointer, and the casts to void* give the differently typed allocators one signature.
struct RefusedAllocation {
    const char* what;
    void* (*allocate)();
};

} // namespace

TEST(HostCallbacks, RefusesSizesBeyondThirtyTwoBitsAsExhaustedMemory)
{
    // The large counts sit right at the limit: 2^29 doubles of 8 bytes or 2^30 floats of 4 bytes
    // make 2^32 bytes, one more than a 32-bit size can hold. The count -1 must be refused as well,
    // not be converted into some other size.
    const RefusedAllocation cases[] = {
        {"doubles", [] { return static_cast<void*>(HostAllocDoubles(1u << 29)); }},
        {"floats", [] { return static_cast<void*>(HostAllocFloats(1u << 30)); }},
        {"words", [] { return HostAllocWords(1u << 30); }},
        {"shorts", [] { return static_cast<void*>(HostAllocShorts(-1)); }},
        {"bytes", [] { return static_cast<void*>(HostAllocBytes(-1)); }},
        {"descriptors", [] { return static_cast<void*>(HostAllocDescriptors(1u << 27)); }},
        {"pointers", [] { return static_cast<void*>(HostAllocPointers(1u << 29)); }},
    };
    for (const RefusedAllocation& c : cases) {
        // Takes away a flag left by the row before, so that the one checked after the allocation
        // can come from this row alone.
        TakeHostMemoryExhausted();
        EXPECT_EQ(c.allocate(), nullptr) << c.what;
        EXPECT_TRUE(TakeHostMemoryExhausted()) << c.what;
    }
}

TEST(HostCallbacks, FreeReleasesClearsAndIgnoresNull)
{
    // The count covers the whole process, so the test compares with its value at the start rather
    // than with zero.
    const long before = HostLiveBlocks();
    void* block = HostAllocBytes(0);
    ASSERT_NE(block, nullptr); // an empty block is still a block of its own
    EXPECT_EQ(HostLiveBlocks(), before + 1);
    HostFree(&block);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(HostLiveBlocks(), before);
    // The first call has set the pointer to null, so freeing it again must change nothing. A null
    // address instead of a pointer variable is accepted too.
    HostFree(&block);
    HostFree(nullptr);
    EXPECT_EQ(HostLiveBlocks(), before);
}

TEST(HostCallbacks, BlocksOfARunAreFreedOneByOneAndRefusedBeyondThirtyTwoBits)
{
    const long before = HostLiveBlocks();
    // 8000 bytes hold 1000 doubles and 160 bytes hold 20, so the writes to indices 999 and 19
    // below touch the last element of their blocks. The empty middle block still counts as a live
    // block, hence three more.
    const std::vector<uint64_t> bytes{8000, 0, 160};
    std::vector<void*> blocks(bytes.size());
    ASSERT_TRUE(HostAllocBlocks(bytes, blocks));
    EXPECT_EQ(HostLiveBlocks(), before + 3);
    static_cast<double*>(blocks[0])[999] = 1.5;
    static_cast<double*>(blocks[2])[19] = 2.5;
    // Taken by reference, so that HostFree sets the vector's own entries to null. The vector is
    // used again below.
    for (void*& block : blocks)
        HostFree(&block);
    EXPECT_EQ(HostLiveBlocks(), before);

    TakeHostMemoryExhausted();
    // The first size could be met, the second is 2^32 bytes. The call has to fail as a whole, and
    // the unchanged block count shows that the first block is not left behind.
    const std::vector<uint64_t> tooLarge{80, uint64_t{1} << 32};
    EXPECT_FALSE(HostAllocBlocks(tooLarge, std::span<void*>(blocks).first(2)));
    EXPECT_TRUE(TakeHostMemoryExhausted());
    EXPECT_EQ(HostLiveBlocks(), before);
}

// Appending must not copy the array each time, and cutting it to a window must leave the elements
// asked for at its start.
TEST(HostArrays, GrowthIsAmortisedAndWindowsMove)
{
    DynArray<int32_t> array = {};
    int reallocations = 0;
    for (int32_t i = 0; i < 100000; ++i) {
        const int32_t* before = array.data;
        const int32_t capacity = array.capacity;
        ASSERT_TRUE(DynArrayAppend(array, i));
        // Counts a step when the capacity changes or the data move. The check for null keeps the
        // first allocation from counting as a move.
        reallocations += array.capacity != capacity || (before && array.data != before);
    }
    // Doubling from one element passes 100000 after 17 steps (2^17 = 131072), so 20 leaves a
    // little room, while growth by a fixed small amount would exceed it.
    EXPECT_LE(reallocations, 20);
    EXPECT_LE(array.capacity, 2 * array.count);
    // The window asks for 100 elements from index 99990, but just 10 follow it, so the count is
    // cut to 10 instead of reading past the end.
    DynArrayKeepWindow(array, 99990, 100);
    ASSERT_EQ(array.count, 10);
    EXPECT_EQ(array.data[0], 99990);
    EXPECT_EQ(array.data[9], 99999);
    DynArrayFree(array);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.count, 0);
}

class ModelStoreTest : public ModelHostTest { };

TEST_F(ModelStoreTest, RunFillsTheStoreTheNumberingAndTheBuiltInArrays)
{
    LoadTestModel();
    RunToEnd(3);
    ASSERT_EQ(Services().nTimes, 3);
    EXPECT_EQ(app->host().simulationExitCode(), 0);

    // Global numbering: record 0 has 1 f(t) and 1 f(x,t), layer 1 two each.
    EXPECT_EQ(app->host().store().ftTotal(), 3);
    EXPECT_EQ(app->host().store().fxTotal(), 3);
    EXPECT_EQ(app->host().store().firstFt(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(app->host().store().firstFx(), (std::vector<int32_t>{0, 1}));
    // The way back from a global number: f(t) number 2 lies in record 1, whose numbers start at 1,
    // so its index there is 2 - 1 = 1.
    EXPECT_EQ(app->host().store().curveIds().ftRecord[2], 1);
    EXPECT_EQ(app->host().store().curveIds().ftIndex[2], 1);

    // The built-in array points at the stored times themselves and holds no copy, so its pointer
    // and extent have to be brought up to date whenever the store changes.
    ARRAYDATA& ta = Array(ArrTA);
    EXPECT_EQ(ta.data, Services().times.data);
    EXPECT_EQ(ta.extents[0], 3u);
    EXPECT_DOUBLE_EQ(Services().times.data[2], 0.2);

    // Grid sharing: record 0 stores no grid and XL row 0 is layer 1's list.
    EXPECT_TRUE(app->host().store().gridSharing());
    EXPECT_EQ(Model().records[0].nodeCounts.count, 0);
    void** xl = static_cast<void**>(Array(ArrXL).data);
    EXPECT_EQ(xl[0], Model().records[1].nodesFloat.data);
    EXPECT_EQ(xl[1], Model().records[1].nodesFloat.data);
    EXPECT_EQ(Array(ArrXL).extents[1], 3u);

    // A table of row pointers, one row per global f(t) number. Row 2 is layer 1's second function,
    // and its value at time index 1 (t = 0.1) is 1 + 100 + 1 = 102.
    double** ft = static_cast<double**>(Array(ArrFT).data);
    EXPECT_EQ(ft[2], Model().records[1].ftValues[1].data);
    EXPECT_DOUBLE_EQ(ft[2][1], 0.1 * 10.0 + 100.0 + 1.0);
    void** fx = static_cast<void**>(Array(ArrFX).data);
    EXPECT_EQ(fx[1], Model().records[1].fxFloat[0].data);

    auto doubles = [&](int which, size_t count) {
        const double* data = static_cast<const double*>(Array(which).data);
        return std::vector<double>(data, data + count);
    };
    // For each global f(t) number the first array gives the record, counted from 0, and the second
    // the function within the record, counted from 1.
    EXPECT_EQ(doubles(ArrLFT, 3), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(doubles(ArrIFT, 3), (std::vector<double>{1, 1, 2}));
    // One row of two entries per record, holding global numbers counted from 1: record 0 has
    // number 1 and, for the second function it lacks, 0; layer 1 has 2 and 3.
    EXPECT_EQ(doubles(ArrI2FT, 4), (std::vector<double>{1, 0, 2, 3}));
    EXPECT_EQ(doubles(ArrNLFX, 2), (std::vector<double>{1, 2}));
}

// Per time: 20 + 8 x 3 f(t); record 0 (shared grid): one float profile of 5
// nodes; layer 1: its grid 5 x 4 + 4 and two float profiles.
constexpr uint32_t kBytesPerTime = 20 + 24 + 20 + 24 + 40;

TEST_F(ModelStoreTest, StoredBytesCountEveryTimeValueOnce)
{
    LoadTestModel();
    RunToEnd(3);
    app->host().store().UpdateStoredDataSize(false);
    EXPECT_EQ(app->host().store().storedBytes(), 3 * kBytesPerTime);
    // A second update without new points must add nothing: the total stays at 3 x 128 = 384 bytes.
    app->host().store().UpdateStoredDataSize(false);
    EXPECT_EQ(app->host().store().storedBytes(), 3 * kBytesPerTime);
    EXPECT_EQ(Services().bytesStored, static_cast<int32_t>(3 * kBytesPerTime));
    // A recount starts from nothing: a count that still holds a point that is
    // gone gives way to the points there are.
    Services().nTimes = 2;
    // With true the total is built anew from nTimes, here 2 x 128 = 256 bytes.
    app->host().store().UpdateStoredDataSize(true);
    EXPECT_EQ(app->host().store().storedBytes(), 2 * kBytesPerTime);
}

// Each limit is tried just inside and just outside the tolerance: a relative deviation of 5e-14
// still keeps the time at the limit, one of 1e-12 drops it.
TEST_F(ModelStoreTest, TrimmingKeepsTimesWithinTheRelativeTolerance)
{
    struct Case {
        double tLow, tHigh;
        std::vector<double> kept;
    };
    const double t2 = 0.2; // 2 x 0.1 as the model computes it
    const Case cases[] = {
        {0.0, t2 * (1 - 5e-14), {0.0, 0.1, t2}},
        {0.0, t2 * (1 - 1e-12), {0.0, 0.1}},
        {0.1 * (1 + 5e-14), 1.0, {0.1, t2}},
        {0.1 * (1 + 1e-12), 1.0, {t2}},
    };
    LoadTestModel();
    for (const Case& c : cases) {
        // Empties the store, so that each case trims the same three fresh points and not what the
        // case before left.
        app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
        RunToEnd(3);
        app->host().store().UpdateStoredDataSize(true);
        // With false for both flags the call keeps the times between the two limits instead of
        // deleting everything.
        app->host().store().InitModelDataStore(false, false, c.tLow, c.tHigh);
        const HOSTSERVICES& s = Services();
        ASSERT_EQ(s.nTimes, static_cast<int32_t>(c.kept.size())) << c.tLow << " " << c.tHigh;
        EXPECT_EQ(std::vector<double>(s.times.data, s.times.data + s.nTimes), c.kept);
        const LAYERRECORD& layer = Model().records[1];
        EXPECT_EQ(layer.nodesFloat.count, s.nTimes);
        EXPECT_EQ(layer.fxFloat[1].count, s.nTimes);
        // Entry 0 must now belong to the first time kept. If 0.2 alone remains, the profile starts
        // with 1.2 and the f(t) value is 0.2 x 10 + 100 = 102, so a profile or value left behind
        // by the trim would show.
        EXPECT_FLOAT_EQ(layer.fxFloat[1].data[0][0], static_cast<float>(c.kept[0] + 1));
        EXPECT_DOUBLE_EQ(layer.ftValues[0].data[0], c.kept[0] * 10.0 + 100.0);
        EXPECT_EQ(app->host().store().storedBytes(), s.nTimes * kBytesPerTime);
        // Trimming may change where the row's data lie, so the pointer table must agree with the
        // store afterwards.
        EXPECT_EQ(static_cast<void**>(Array(ArrXL).data)[1], layer.nodesFloat.data);
    }
}

// The range 5 to 6 lies behind all stored times. The points go, but the state block and the
// current time stay, which a continued run needs.
TEST_F(ModelStoreTest, TrimmingEverythingFromTheFrontKeepsStateAndCurrentTime)
{
    LoadTestModel();
    RunToEnd(3);
    HOSTSERVICES& s = Services();
    s.pState = HostAllocBytes(16);
    s.stateSize = 16;
    // Not zero, so that the reset checked below can be seen.
    s.computeTime = 4.0;
    const double current = s.tCurrent;
    app->host().store().InitModelDataStore(false, false, 5.0, 6.0);
    EXPECT_EQ(s.nTimes, 0);
    EXPECT_NE(s.pState, nullptr);
    EXPECT_EQ(s.tCurrent, current);
    EXPECT_EQ(s.computeTime, 0.0);
    EXPECT_EQ(app->host().store().storedBytes(), 0u);
}

TEST_F(ModelStoreTest, DeletingAllDataReleasesEveryBlockAndTheState)
{
    LoadTestModel();
    // Taken after loading and before the run: these blocks belong to the model itself and must
    // outlive its data.
    const long definitions = HostLiveBlocks();
    RunToEnd(4);
    Services().pState = HostAllocBytes(16);
    Services().stateSize = 16;
    EXPECT_GT(HostLiveBlocks(), definitions);
    app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
    EXPECT_EQ(Services().nTimes, 0);
    EXPECT_EQ(Services().pState, nullptr);
    // Equality covers both directions: no block of the run or the state is left, and none of the
    // model's definitions was freed with them.
    EXPECT_EQ(HostLiveBlocks(), definitions);
    EXPECT_EQ(Array(ArrTA).extents[0], 0u);
}

TEST_F(ModelStoreTest, DiscardingAllDataKeepsTheModelAndTellsTheGraphs)
{
    LoadTestModel();
    const long definitions = HostLiveBlocks();
    int resets = 0;
    // No possible number of records, so a hook that was not called cannot pass for one that
    // reported.
    int allocated = -1;
    app->host().hooks().modelDataReset = [&resets] { ++resets; };
    app->host().hooks().modelDataAllocated = [&allocated](int records) { allocated = records; };
    RunToEnd(3);
    app->host().store().DiscardAllModelData();
    EXPECT_EQ(Services().nTimes, 0);
    EXPECT_EQ(Services().computeTime, 0.0);
    EXPECT_EQ(HostLiveBlocks(), definitions);
    EXPECT_EQ(app->host().store().storedBytes(), 0u);
    EXPECT_EQ(Array(ArrTA).extents[0], 0u);
    EXPECT_EQ(Model().nRecords, 2);
    EXPECT_EQ(app->host().store().fxTotal(), 3);
    EXPECT_EQ(resets, 1);
    app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
    // The reset is reported even though the store was already empty.
    EXPECT_EQ(resets, 2);
    app->host().store().AllocateModelDataStorage(false);
    EXPECT_EQ(allocated, 2);
}

TEST_F(ModelStoreTest, AStoreReadIntoOneRunGivesItsPagesBackInAFewStretches)
{
    // The store as a project read leaves it: every array of every time in
    // one run, time after time (record 0 takes layer 1's nodes).
    LoadTestModel();
    const long definitions = HostLiveBlocks();
    constexpr int32_t kTimes = 96, kNodes = 16384; // 24 MB: past one batch of returned pages
    // Four blocks per time: record 0's profile, layer 1's nodes and its two profiles. That makes
    // 96 x 4 x 65536 bytes, the 24 MB named above.
    const std::vector<uint64_t> bytes(4 * kTimes, kNodes * sizeof(float));
    std::vector<void*> blocks(bytes.size());
    ASSERT_TRUE(HostAllocBlocks(bytes, blocks));
    ModelDataStore& store = app->host().store();
    ASSERT_TRUE(store.gridSharing());
    for (int32_t t = 0; t < kTimes; ++t) {
        float** block = reinterpret_cast<float**>(&blocks[4 * static_cast<size_t>(t)]);
        // Index -1 appends, while an index from 0 up overwrites a stored entry.
        store.StoreModelTimeValue(t, -1);
        // The block goes in the single precision place and null in the double precision one. From
        // here on the store owns the block; the test frees none itself.
        store.AppendProfile(0, 0, block[0], nullptr);
        store.AppendNodeCount(&Model().records[1], kNodes);
        store.AppendNodeArray(1, block[1], nullptr);
        store.AppendProfile(1, 0, block[2], nullptr);
        store.AppendProfile(1, 1, block[3], nullptr);
        store.AppendPointFlag(0);
        store.AppendComputeTime(0.0);
        // Raised last, once every array has its entry for this time.
        ++Services().nTimes;
    }

    // Function after function, each released block would be a stretch of its own.
    const size_t returnsBefore = platform::ReleasedPageReturns();
    store.DiscardAllModelData();
    EXPECT_LE(platform::ReleasedPageReturns() - returnsBefore, 2u);
    EXPECT_EQ(HostLiveBlocks(), definitions);
}

// Memory the host refused the model, or memory the model could not get for
// itself: either way the run ends with the message, once.
TEST_F(ModelStoreTest, RunOutOfMemoryEndsWithTheMemoryMessage)
{
    LoadTestModel();
    for (const int32_t points : {999999, 999998}) {
        // Cleared for each run, so that a size of 1 means one message per run.
        boxes.clear();
        RunToEnd(points);
        EXPECT_EQ(app->host().simulationExitCode(), kFuncOutOfMemory) << points;
        ASSERT_EQ(boxes.size(), 1u) << points;
        EXPECT_EQ(boxes.back().text, platform::loadString(hostString::MemoryExhausted));
        // The flag has been taken along with the message; left set, it would carry over into the
        // next run.
        EXPECT_FALSE(HostMemoryExhausted());
    }
}

TEST_F(ModelStoreTest, ModelTimeRangeWidensASinglePoint)
{
    double low = 0, high = 0;
    app->host().GetModelTimeRange(low, high, true);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);
    LoadTestModel();
    RunToEnd(1);
    app->host().GetModelTimeRange(low, high, false);
    // The only stored time is 0. A range from 0 to 0 would have no width, so it is widened by 1 on
    // both sides.
    EXPECT_EQ(low, -1.0);
    EXPECT_EQ(high, 1.0);
}

TEST_F(ModelStoreTest, PrecisionOptionsAllWinsOverPrimary)
{
    LoadTestModel();
    app->host().store().setPrecisionOptions(true, true);
    app->host().store().MarkModelFunctionsUpdated();
    // The first option asks for the primary function in double precision, the second for all of
    // them. With both set layer 1 has two double profiles; with the first alone it has one double
    // and one float.
    EXPECT_EQ(Model().records[1].nFxDouble, 2);
    EXPECT_EQ(Model().records[1].nodesDoublePrecision, 1);
    app->host().store().setPrecisionOptions(true, false);
    app->host().store().MarkModelFunctionsUpdated();
    EXPECT_EQ(Model().records[1].nFxDouble, 1);
    EXPECT_EQ(Model().records[1].nFxFloat, 1);
    EXPECT_EQ(Model().records[1].fxDoublePrecision[0], 1);
    EXPECT_EQ(Model().records[0].nodesDoublePrecision, 1); // grid sharing
}

// An append takes over the block handed to it even when it refuses to store it. The caller keeps
// no pointer, so a refused block that was not freed here would be lost.
TEST_F(ModelStoreTest, AppendsForUnknownRecordsOrFunctionsReleaseTheirBlocks)
{
    LoadTestModel();
    // A record outside the model's own array, which the callbacks have to recognise by its
    // address.
    LAYERRECORD stranger = {};
    LAYERRECORD& layer = Model().records[1];
    const long before = HostLiveBlocks();
    HostAppendGridSingle(&stranger, HostAllocFloats(4));
    HostAppendGridDouble(nullptr, HostAllocDoubles(4));
    HostAppendLayerBlockPrimary(&layer, 2, HostAllocFloats(4)); // layer 1 has two f(x,t) functions
    HostAppendLayerBlockSecondary(&layer, -1, HostAllocDoubles(4));
    HostAppendGridSingle(&Model().records[5], HostAllocFloats(4)); // beyond nRecords
    HostAppendTimeFunctionValue(&layer, 7, 1.0);
    HostAppendNodeCount(&stranger, 3);
    EXPECT_EQ(HostLiveBlocks(), before);
    EXPECT_EQ(layer.nodesFloat.count, 0);
    EXPECT_EQ(layer.fxFloat[1].count, 0);
    EXPECT_EQ(stranger.nodeCounts.count, 0);
}

TEST_F(ModelStoreTest, StoringAtAnIndexOverwritesWithoutGrowing)
{
    LoadTestModel();
    RunToEnd(2);
    LAYERRECORD& layer = Model().records[1];
    app->host().store().StoreModelTimeValue(5.0, 1);
    app->host().store().StoreTimeFunctionValue(&layer, 0, -3.0, 0);
    // Index 2 equals the count of entries. It is not taken as an append, so the count stays at 2.
    app->host().store().StoreModelTimeValue(6.0, 2); // no such entry: refused
    EXPECT_EQ(Services().times.count, 2);
    EXPECT_EQ(Services().times.data[1], 5.0);
    EXPECT_EQ(layer.ftValues[0].data[0], -3.0);
    EXPECT_EQ(layer.ftValues[0].count, 2);
}

TEST_F(ModelStoreTest, TypedTimesAndNodesReplaceStoredValues)
{
    LoadTestModel();
    RunToEnd(3); // times 0, 0.1, 0.2; layer 1's nodes 0, 2, 4, 6, 8
    HOSTSERVICES& s = Services();
    ModelDataStore& store = app->host().store();
    s.pState = HostAllocBytes(16);
    s.stateSize = 16;
    // Equal to the first stored time, so that the initial time can be seen to follow it.
    s.tMin = 0.0;

    // A lower first time takes the initial time with it; the run may still
    // continue from its last step.
    EXPECT_TRUE(store.ReplaceStoredTime(0, -1.0));
    EXPECT_EQ(s.times.data[0], -1.0);
    EXPECT_EQ(s.tMin, -1.0);
    EXPECT_NE(s.pState, nullptr);
    // A changed last time is the latest one, and the run cannot continue.
    EXPECT_TRUE(store.ReplaceStoredTime(2, 0.5));
    EXPECT_EQ(s.pState, nullptr);
    EXPECT_EQ(s.tCurrent, 0.5);
    EXPECT_EQ(s.tCurrentInc, 0.0);

    // Record 1, time index 1, node 4: the last node moves from 8 to 20. The same node at time 0
    // keeps its 8, and the upper bounds of both the layer and the model rise to 20.
    EXPECT_TRUE(store.ReplaceNodeCoordinate(1, 1, 4, 20.0));
    EXPECT_EQ(Model().records[1].nodesFloat.data[1][4], 20.0f);
    EXPECT_EQ(Model().records[1].nodesFloat.data[0][4], 8.0f);
    EXPECT_EQ(Model().records[1].xMax, 20.0);
    EXPECT_EQ(s.xMax, 20.0);

    struct Refused {
        int record;
        int32_t timeIndex;
        int32_t node;
    };
    // Each row breaks one bound: time index 3 with three times stored, node 5 with five nodes, a
    // negative time index, and a record just past the end of the array.
    const Refused refused[] = {{1, 3, 0}, {1, 0, 5}, {1, -1, 0}, {kModelRecordCount, 0, 0}};
    for (const Refused& r : refused)
        EXPECT_FALSE(store.ReplaceNodeCoordinate(r.record, r.timeIndex, r.node, 1.0)) << r.record << r.timeIndex;
    EXPECT_FALSE(store.ReplaceStoredTime(3, 1.0));
    EXPECT_FALSE(store.ReplaceStoredTime(-1, 1.0));
}
