#include "core/project/StoreModelData.h"

#include <cstring>
#include <vector>

#include "core/HostCallbacks.h"
#include "core/project/ProjectRestore.h"
#include "core/project/ProjectStreams.h"
#include "core/testing/MemoryModelData.h"
#include "core/testing/ModelHostFixture.h"

namespace {

class ProjectStoreDataTest : public ModelHostTest { };

// The store's model data as a file holds them.
std::vector<uint8_t> WrittenModelData(const ModelDataLayout& layout, const ModelDataSource& source)
{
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

    ASSERT_EQ(read.timeValues.size(), 3u);
    EXPECT_EQ(read.timeValues[2][0], Services().times.data[2]);
    EXPECT_EQ(read.timeValues[2][3], Model().records[1].ftValues[1].data[2]);
    const LAYERRECORD& layer = Model().records[1];
    const int32_t nodes = layer.nodeCounts.data[1];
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
    const std::vector<float> last(layer.fxFloat[0].data[2], layer.fxFloat[0].data[2] + nodes);
    const ModelStoreSource source(Model(), app->host().store().gridSharing());
    const ModelDataLayout layout = source.Layout();
    const std::vector<uint8_t> file = WrittenModelData(layout, source);
    MemorySource bytes(file.data(), file.size());
    ProjectInput check(bytes);
    ModelDataSurvey sizes;
    ASSERT_TRUE(ReadModelData(check, layout, sizes));
    ASSERT_GT(sizes.bytes().size(), 3u);

    // The file changed between the passes: its second array has another size
    // now, and it holds one array more than was planned.
    std::vector<uint64_t> planned = sizes.bytes();
    planned[1] += 4;
    planned.pop_back();
    for (const bool plan : {false, true}) {
        SCOPED_TRACE(plan);
        app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
        const long before = HostLiveBlocks();
        {
            StoreModelDataConsumer consumer(app->host(), false);
            if (plan)
                consumer.PlanBlocks(planned);
            ProjectInput input(bytes);
            ASSERT_TRUE(ReadModelData(input, layout, consumer));
        }
        EXPECT_EQ(HostLiveBlocks(), before + static_cast<long>(sizes.bytes().size()));
        ASSERT_EQ(Model().records[1].fxFloat[0].count, 3);
        EXPECT_EQ(std::memcmp(Model().records[1].fxFloat[0].data[2], last.data(), last.size() * sizeof(float)), 0);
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
    EXPECT_EQ(output.failure(), ProjectOutput::Failure::Unreadable);
    Model().records[1].fxFloat[1].count = 2;
}

} // namespace
