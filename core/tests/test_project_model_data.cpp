/*
 * Checks the stream of computed model data both ways: a store built in memory is written through a
 * ProjectOutput into a VectorSink, and the bytes are read back through a ProjectInput into a
 * second store. MemoryModelData is the source of the writing and the consumer of the reading, so
 * whole stores can be compared. The layout is not part of the stream, so a reader must be given
 * the one the writer used. Other tests alter the bytes, the layout or the consumer and expect the
 * pass to fail.
 */
#include "core/project/ModelDataStream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/project/ProjectStreams.h"
#include "core/testing/MemoryModelData.h"

namespace {

// Gives count consecutive numbers from start as raw bytes, 8 each when precise and 4 each
// otherwise: Values(3, false, 9.0) is the 12 bytes of the floats 9, 10 and 11. A count of 0 gives
// no bytes.
std::vector<uint8_t> Values(int32_t count, bool precise, double start)
{
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < count; ++i) {
        const double d = start + i;
        const float f = static_cast<float>(d);
        const uint8_t* p = precise ? reinterpret_cast<const uint8_t*>(&d) : reinterpret_cast<const uint8_t*>(&f);
        bytes.insert(bytes.end(), p, p + (precise ? 8 : 4));
    }
    return bytes;
}

// Record 0 shares record 1's grid; record 1 keeps double nodes, a float and a
// double profile; record 2 has f(t) functions only.
MemoryModelData RichData()
{
    MemoryModelData data;
    // A record lists its number of f(t) functions, its number of profiles, whether its nodes are
    // doubles, and the same for each profile. The f(t) counts 1, 2 and 3 add up to the six values
    // after the time in each row of timeValues.
    data.layout.records = {{1, 2, false, {true, false}}, {2, 2, true, {false, true}}, {3, 0, false, {}}};
    data.layout.gridSharing = true;
    for (int32_t t = 0; t < 3; ++t) {
        data.timeValues.push_back({0.5 * t, 1, 2, 3, 4, 5, 6});
        const int32_t k = t == 1 ? 0 : 4 + t; // a time without nodes too
        // Array keys are time, record and profile, with -1 for the nodes. The counts come out as
        // 4, 0 and 6 and are kept under record 1 only; record 0 has profiles of that length but no
        // nodes.
        data.nodeCounts[{t, 1}] = k;
        data.arrays[{t, 1, -1}] = Values(k, true, 0.0);
        data.arrays[{t, 1, 0}] = Values(k, false, 10.0);
        data.arrays[{t, 1, 1}] = Values(k, true, 20.0);
        data.arrays[{t, 0, 0}] = Values(k, true, 30.0);
        data.arrays[{t, 0, 1}] = Values(k, false, 40.0);
        data.pointEnds.emplace_back(t, 0.25 * t);
    }
    return data;
}

// Runs one writing pass and returns what reached the sink. Success is taken from Flush, which must
// come before the bytes are copied; without ok a failed pass is not reported.
std::vector<uint8_t> Write(const ModelDataSource& source, const ModelDataLayout& layout, bool* ok = nullptr)
{
    VectorSink sink;
    ProjectOutput output(sink);
    WriteModelData(output, layout, source);
    const bool flushed = output.Flush();
    if (ok)
        *ok = flushed;
    return sink.bytes();
}

// Succeeds only when the reader accepts the stream and has used all of it, so surplus bytes fail
// too. Of into only the layout is replaced beforehand; a stopAfter set by the caller stays in
// force.
bool Read(const std::vector<uint8_t>& bytes, const ModelDataLayout& layout, MemoryModelData& into)
{
    MemorySource source(bytes.data(), bytes.size());
    ProjectInput input(source);
    into.layout = layout;
    return ReadModelData(input, layout, into) && input.remaining() == 0;
}

TEST(ProjectModelData, RoundTripKeepsEveryArrayInItsPrecision)
{
    const MemoryModelData data = RichData();
    bool written = false;
    const std::vector<uint8_t> bytes = Write(data, data.layout, &written);
    ASSERT_TRUE(written);
    MemoryModelData read;
    ASSERT_TRUE(Read(bytes, data.layout, read));
    EXPECT_EQ(read.timeValues, data.timeValues);
    EXPECT_EQ(read.arrays, data.arrays);
    EXPECT_EQ(read.pointEnds, data.pointEnds);
    EXPECT_EQ(Write(read, data.layout), bytes);
}

TEST(ProjectModelData, BothWaysReportEachStoredTimeAndStopWhenTheReportSaysSo)
{
    using Reports = std::vector<std::pair<int32_t, int32_t>>;
    const Reports expected = {{1, 3}, {2, 3}, {3, 3}};
    const MemoryModelData data = RichData();
    Reports written;
    VectorSink sink;
    ProjectOutput output(sink);
    WriteModelData(output, data.layout, data, [&](int32_t done, int32_t total) {
        written.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(output.Flush());
    EXPECT_EQ(written, expected);

    Reports read;
    MemoryModelData into;
    into.layout = data.layout;
    MemorySource source(sink.bytes().data(), sink.bytes().size());
    ProjectInput input(source);
    ASSERT_TRUE(ReadModelData(input, data.layout, into, [&](int32_t done, int32_t total) {
        read.emplace_back(done, total);
        return true;
    }));
    EXPECT_EQ(read, expected);

    // A report that says stop ends the pass after that time.
    const auto stopAtTwo = [](int32_t done, int32_t) { return done < 2; };
    VectorSink stoppedSink;
    ProjectOutput stoppedOutput(stoppedSink);
    WriteModelData(stoppedOutput, data.layout, data, stopAtTwo);
    EXPECT_EQ(stoppedOutput.failure(), ProjectOutput::Failure::Stopped);
    MemoryModelData stoppedRead;
    stoppedRead.layout = data.layout;
    // A fresh ProjectInput starts again at the beginning of the same source. The report after the
    // second time returns false, but that time's values have been handed over by then, hence two
    // rows.
    ProjectInput again(source);
    EXPECT_FALSE(ReadModelData(again, data.layout, stoppedRead, stopAtTwo));
    EXPECT_EQ(stoppedRead.timeValues.size(), 2u);
}

TEST(ProjectModelData, ByteLayoutOfOneTime)
{
    // Two records: record 0 shares record 1's three float nodes.
    MemoryModelData data;
    data.layout.records = {{1, 1, false, {false}}, {0, 1, false, {true}}};
    data.layout.gridSharing = true;
    data.timeValues = {{2.0, 7.0}};
    data.nodeCounts[{0, 1}] = 3;
    data.arrays[{0, 1, -1}] = Values(3, false, 0.0);
    data.arrays[{0, 1, 0}] = Values(3, true, 5.0);
    data.arrays[{0, 0, 0}] = Values(3, false, 9.0);
    data.pointEnds = {{1, 0.5}};
    // The expected stream is put together by hand, 84 bytes in all: 4 + 8 + 8 for the count, time
    // and f(t), 4 + 12 + 24 for record 1, 12 for record 0 and 4 + 8 for the end of the time.
    std::vector<uint8_t> expected;
    auto add = [&](const std::vector<uint8_t>& b) { expected.insert(expected.end(), b.begin(), b.end()); };
    auto addInt = [&](int32_t v) {
        add(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4));
    };
    addInt(1);                 // one stored time
    add(Values(1, true, 2.0)); // time
    add(Values(1, true, 7.0)); // f(t) of record 0
    addInt(3);                 // record 1 first: its nodes
    add(Values(3, false, 0.0));
    add(Values(3, true, 5.0));
    add(Values(3, false, 9.0)); // record 0: no nodes, record 1's count
    addInt(1);                  // point flag
    add(Values(1, true, 0.5));  // computing time
    EXPECT_EQ(Write(data, data.layout), expected);
}

TEST(ProjectModelData, EveryTruncationIsRefused)
{
    const MemoryModelData data = RichData();
    const std::vector<uint8_t> bytes = Write(data, data.layout);
    for (size_t n = 0; n < bytes.size(); ++n) {
        MemoryModelData read;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_FALSE(Read(cut, data.layout, read)) << n;
    }
}

TEST(ProjectModelData, BadCountsAreRefusedBeforeAnythingIsAsked)
{
    const MemoryModelData data = RichData();
    const std::vector<uint8_t> bytes = Write(data, data.layout);
    // The first node count follows the 4-byte number of times and one row of seven doubles, so it
    // sits at byte 60.
    const size_t firstNodeCount = 4 + 8 * 7;
    for (auto [offset, value] : {std::pair<size_t, int32_t>{0, -1},
                                 {0, INT32_MAX},
                                 {firstNodeCount, -3},
                                 {firstNodeCount, INT32_MAX},
                                 {firstNodeCount, 1 << 28}}) {
        std::vector<uint8_t> bad = bytes;
        // Overwriting in place keeps the length of the stream, so only the count is wrong. For 1
        // << 28 nodes of 8 bytes the size is 2147483648, one more than an int32_t holds.
        std::memcpy(bad.data() + offset, &value, 4);
        MemoryModelData read;
        EXPECT_FALSE(Read(bad, data.layout, read)) << offset << ": " << value;
        EXPECT_TRUE(read.arrays.empty());
    }
}

TEST(ProjectModelData, LayoutsThatCannotBeReadOrWrittenFail)
{
    MemoryModelData data = RichData();
    ModelDataLayout order = data.layout;
    order.recordOneFirst = false; // record 0 would need record 1's count before it was read
    EXPECT_FALSE(order.Readable());
    bool written = true;
    Write(data, order, &written);
    EXPECT_FALSE(written);

    data.arrays.erase({2, 0, 1}); // a profile the store lacks
    Write(data, data.layout, &written);
    EXPECT_FALSE(written);
}

// Bytes in memory that count the reads made of them, as a file would count
// its system calls.
class CountingSource : public ByteSource {
public:
    explicit CountingSource(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
        , m_memory(m_bytes.data(), m_bytes.size())
    {
    }
    uint64_t size() const override { return m_bytes.size(); }
    size_t readAt(uint64_t offset, void* target, size_t count) override
    {
        ++reads;
        return m_memory.readAt(offset, target, count);
    }
    // Fills two targets from one stretch of the source and counts as one read. The second is
    // touched only when the first is full: with 100 bytes asked for and 60 left, the result is 60.
    size_t readAt(uint64_t offset, void* target, size_t count, void* then, size_t thenCount) override
    {
        ++reads;
        const size_t n = m_memory.readAt(offset, target, count);
        return n < count ? n : n + m_memory.readAt(offset + count, then, thenCount);
    }

    int reads = 0;

private:
    // Must stay declared before m_memory: members are initialised in this order, and m_memory
    // points into these bytes.
    std::vector<uint8_t> m_bytes;
    MemorySource m_memory;
};

// Arrays too large to pass through the reader's buffer come straight from
// the file, each with the small items after it in the same read; a file cut
// inside an array or inside the items after it is still refused.
TEST(ProjectModelData, LargeArraysComeInOneReadEachWithTheItemsAfterThem)
{
    MemoryModelData data;
    data.layout.records = {{1, 2, true, {false, true}}};
    constexpr int32_t kTimes = 5, kNodes = 1500;
    for (int32_t t = 0; t < kTimes; ++t) {
        data.timeValues.push_back({0.5 * t, 1.0 * t});
        data.nodeCounts[{t, 0}] = kNodes;
        data.arrays[{t, 0, -1}] = Values(kNodes, true, t);
        data.arrays[{t, 0, 0}] = Values(kNodes, false, 10.0 + t);
        data.arrays[{t, 0, 1}] = Values(kNodes, true, 20.0 + t);
        data.pointEnds.emplace_back(t, 0.25 * t);
    }
    const std::vector<uint8_t> bytes = Write(data, data.layout);

    CountingSource source(bytes);
    ProjectInput input(source);
    MemoryModelData read;
    read.layout = data.layout;
    ASSERT_TRUE(ReadModelData(input, data.layout, read));
    EXPECT_EQ(input.remaining(), 0u);
    EXPECT_EQ(read.timeValues, data.timeValues);
    EXPECT_EQ(read.arrays, data.arrays);
    EXPECT_EQ(read.pointEnds, data.pointEnds);
    // The read of a time's last array also brings its flag and computing time and the next time's
    // value, f(t) and node count, 32 bytes together, so the total is 1 + 3 * 5 = 16.
    EXPECT_EQ(source.reads, 1 + 3 * kTimes); // the first items, then one per array

    const size_t firstArray = 4 + 2 * 8 + 4;
    // The cuts fall 100 bytes into the first nodes, 2 bytes into the profile behind them, and one
    // byte before the end of the last computing time.
    for (const size_t cut : {firstArray + 100, firstArray + 8 * kNodes + 2, bytes.size() - 1}) {
        MemoryModelData refused;
        const std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_FALSE(Read(shorter, data.layout, refused)) << cut;
    }
}

TEST(ProjectModelData, AConsumerThatStopsEndsTheRead)
{
    const MemoryModelData data = RichData();
    MemoryModelData read;
    // With 0 the first time is still handed over up to its point end, and the read fails before
    // the second.
    read.stopAfter = 0;
    EXPECT_FALSE(Read(Write(data, data.layout), data.layout, read));
    EXPECT_EQ(read.pointEnds.size(), 1u);
}

} // namespace
