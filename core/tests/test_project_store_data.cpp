/*
 * Takes a model store's arrays out to project-file bytes and back, and checks that the values and
 * the host memory blocks come out right. The tests fill the store by loading the test model and
 * running it, then write it through a ModelStoreSource into a byte vector. A ModelDataLayout taken
 * from the store before any reset must go with the bytes when they are read. Reading for the store
 * takes two passes: a survey collects each array's size and offset, and a second pass fills the
 * store. Two of the tests make the survey disagree with what the second pass finds, and others cut
 * the reading short or leave the store incomplete.
 */
#include "core/project/StoreModelData.h"

#include <cstring>
#include <tuple>
#include <vector>

#include "core/HostCallbacks.h"
#include "core/project/ProjectRestore.h"
#include "core/project/ProjectStreams.h"
#include "core/testing/FailingSource.h"
#include "core/testing/MemoryModelData.h"
#include "core/testing/ModelHostFixture.h"

namespace {

class ProjectStoreDataTest : public ModelHostTest { };

// The store's model data as a file holds them.
std::vector<uint8_t> WrittenModelData(const ModelDataLayout& layout, const ModelDataSource& source)
{
    // The flush comes before the bytes are taken, so nothing still held by the output is left out
    // of the result.
    VectorSink sink;
    ProjectOutput output(sink);
    WriteModelData(output, layout, source);
    EXPECT_TRUE(output.Flush());
    return sink.bytes();
}

TEST_F(ProjectStoreDataTest, WriterTakesEveryArrayFromTheStore)
{
    LoadTestModel();
    RunToEnd(3);
    const ModelStoreSource source(Model(), app->host().store().gridSharing());
    const ModelDataLayout layout = source.Layout();
    ASSERT_TRUE(layout.gridSharing);
    ASSERT_EQ(layout.records.size(), 2u);
    ASSERT_EQ(PrecisionOfModelRecords(Model()).size(), 2u);

    const std::vector<uint8_t> file = WrittenModelData(layout, source);
    MemorySource bytes(file.data(), file.size());
    ProjectInput input(bytes);
    MemoryModelData read;
    ASSERT_TRUE(ReadModelData(input, layout, read));
    EXPECT_EQ(input.remaining(), 0u);

    // One entry for each of the three stored times; slot 0 of an entry is the time itself.
    ASSERT_EQ(read.timeValues.size(), 3u);
    EXPECT_EQ(read.timeValues[2][0], Services().times.data[2]);
    EXPECT_EQ(read.timeValues[2][3], Model().records[1].ftValues[1].data[2]);
    const LAYERRECORD& layer = Model().records[1];
    const int32_t nodes = layer.nodeCounts.data[1];
    // The key is time index, record and function, with -1 in the last place for the grid. {1, 1,
    // 0} is thus record 1's first profile at the second time, held as floats of 4 bytes, one for
    // each node.
    const std::vector<uint8_t>& profile = read.arrays.at({1, 1, 0});
    ASSERT_EQ(profile.size(), static_cast<size_t>(nodes) * 4);
    EXPECT_EQ(std::memcmp(profile.data(), layer.fxFloat[0].data[1], profile.size()), 0);
    // Record 0 holds no grid of its own; its profile has the layer's length.
    EXPECT_EQ(read.arrays.count({1, 0, -1}), 0u);
    EXPECT_EQ(read.arrays.at({1, 0, 0}).size(), static_cast<size_t>(nodes) * 4);
}

TEST_F(ProjectStoreDataTest, ArraysReadIntoPlannedBlocksAsIntoBlocksOfTheirOwn)
{
    LoadTestModel();
    RunToEnd(3);
    const LAYERRECORD& layer = Model().records[1];
    const int32_t nodes = layer.nodeCounts.data[2];
    // The values are copied, not pointed to, because the store is reset in the loop below and its
    // profiles go with it.
    const std::vector<float> last(layer.fxFloat[0].data[2], layer.fxFloat[0].data[2] + nodes);
    const ModelStoreSource source(Model(), app->host().store().gridSharing());
    const ModelDataLayout layout = source.Layout();
    const std::vector<uint8_t> file = WrittenModelData(layout, source);
    MemorySource bytes(file.data(), file.size());
    ProjectInput check(bytes);
    ModelDataSurvey sizes;
    ASSERT_TRUE(ReadModelData(check, layout, sizes));
    // With more than three arrays, at least two keep a planned block of the right size after the
    // plan is altered below.
    ASSERT_GT(sizes.bytes().size(), 3u);

    // The file changed between the passes: its second array has another size
    // now, and it holds one array more than was planned.
    std::vector<uint64_t> planned = sizes.bytes();
    // The plan is altered in place of the file: 4 bytes make the second block one float too large,
    // and dropping the last entry leaves the last array with no block waiting for it.
    planned[1] += 4;
    planned.pop_back();
    for (const bool plan : {false, true}) {
        SCOPED_TRACE(plan);
        // The reset comes before the count, so the blocks of the run or of the previous round are
        // not in the base figure.
        app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
        const long before = HostLiveBlocks();
        {
            // The consumer lives in its own scope so that it is gone before the blocks are
            // counted; a planned block it failed to use or release would then show as one too
            // many.
            StoreModelDataConsumer consumer(app->host(), false);
            if (plan)
                consumer.PlanBlocks(planned);
            ProjectInput input(bytes);
            ASSERT_TRUE(ReadModelData(input, layout, consumer));
        }
        // With or without a plan, the count grows by exactly one block for each array in the file.
        EXPECT_EQ(HostLiveBlocks(), before + static_cast<long>(sizes.bytes().size()));
        ASSERT_EQ(Model().records[1].fxFloat[0].count, 3);
        EXPECT_EQ(std::memcmp(Model().records[1].fxFloat[0].data[2], last.data(), last.size() * sizeof(float)), 0);
    }
}

// The survey of the check pass over `file`.
ModelDataSurvey Survey(const std::vector<uint8_t>& file, const ModelDataLayout& layout)
{
    MemorySource bytes(file.data(), file.size());
    ProjectInput input(bytes);
    ModelDataSurvey survey;
    EXPECT_TRUE(ReadModelData(input, layout, survey));
    return survey;
}

// `data` with one node more at its first time, in every array of that time.
MemoryModelData WithANodeMoreAtFirst(MemoryModelData data)
{
    // Counts and array bytes have to grow together, or the written file would not match its own
    // node counts. With five nodes at time 0 the count becomes 6 and a float array grows from 20
    // to 24 bytes.
    for (auto& [key, count] : data.nodeCounts)
        count += std::get<0>(key) == 0 ? 1 : 0;
    for (auto& [key, bytes] : data.arrays)
        if (std::get<0>(key) == 0)
            bytes.insert(bytes.end(), {0, 0, 0x80, 0x3f}); // 1.0f
    return data;
}

// Pairs a survey of one file with the bytes of another, so the surveyed offsets are wrong for
// every array after the first time. Writing the store out again and comparing whole files covers
// the moved arrays and the lengthened ones alike.
TEST_F(ProjectStoreDataTest, ArraysMovedSinceTheCheckAreReadWhereTheyAreNow)
{
    LoadTestModel();
    RunToEnd(3);
    const ModelStoreSource stored(Model(), app->host().store().gridSharing());
    const ModelDataLayout layout = stored.Layout();
    const std::vector<uint8_t> checked = WrittenModelData(layout, stored);
    // The file changed between the passes: its first time holds a node more,
    // so every later array lies further on, where the arrays of the same
    // size lay at the check.
    MemoryModelData read;
    {
        MemorySource bytes(checked.data(), checked.size());
        ProjectInput input(bytes);
        ASSERT_TRUE(ReadModelData(input, layout, read));
    }
    const MemoryModelData changed = WithANodeMoreAtFirst(read);
    const std::vector<uint8_t> loaded = WrittenModelData(layout, changed);
    // Taken from the bytes before the change, on purpose; the source handed to StoreModelData
    // below holds the changed ones.
    const ModelDataSurvey survey = Survey(checked, layout);

    app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
    MemorySource source(loaded.data(), loaded.size());
    ASSERT_EQ(StoreModelData(app->host(), source, 0, layout, survey, GridFit::AsStored), ProjectFileProblem::None);
    const ModelStoreSource now(Model(), app->host().store().gridSharing());
    EXPECT_EQ(WrittenModelData(layout, now), loaded);
}

TEST_F(ProjectStoreDataTest, AReadFailingInsideAnyArrayRefusesTheDataAndKeepsNoBlock)
{
    LoadTestModel();
    RunToEnd(3);
    const ModelStoreSource stored(Model(), app->host().store().gridSharing());
    const ModelDataLayout layout = stored.Layout();
    const std::vector<uint8_t> file = WrittenModelData(layout, stored);
    const ModelDataSurvey survey = Survey(file, layout);
    const size_t last = survey.offsets().size() - 1;
    // The first, a middle and the last array, so the failure comes with nothing, some and nearly
    // all of the data already read.
    for (const size_t array : {size_t{0}, last / 2, last}) {
        SCOPED_TRACE(array);
        app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
        const long before = HostLiveBlocks();
        MemorySource bytes(file.data(), file.size());
        // The limit is one byte short of the array's end: an array of 20 bytes at offset 100 gives
        // 119, so the reading breaks inside that array and not between two.
        FailingSource source(bytes, survey.offsets()[array] + survey.bytes()[array] - 1);
        EXPECT_EQ(StoreModelData(app->host(), source, 0, layout, survey, GridFit::AsStored),
                  ProjectFileProblem::IncorrectFormat);
        // What was stored goes with the store's reset, as the open does after a failure.
        app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
        EXPECT_EQ(HostLiveBlocks(), before);
    }
}

TEST_F(ProjectStoreDataTest, AStoreThatLacksAnArrayIsNotWritten)
{
    LoadTestModel();
    RunToEnd(2);
    Model().records[1].fxFloat[1].count = 1; // the second time's profile is missing
    const ModelStoreSource source(Model(), app->host().store().gridSharing());
    VectorSink sink;
    ProjectOutput output(sink);
    WriteModelData(output, source.Layout(), source);
    // The failure is recorded by the output while writing, so it can be asked for without a flush.
    EXPECT_EQ(output.failure(), ProjectOutput::Failure::Unreadable);
    // Puts back the count the run left, so the list is whole again before the fixture is torn
    // down.
    Model().records[1].fxFloat[1].count = 2;
}

} // namespace
