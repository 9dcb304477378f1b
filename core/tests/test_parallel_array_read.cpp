#include "core/project/ParallelArrayRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/testing/FailingSource.h"

namespace {

constexpr size_t kPiece = 64;

// A source of numbered bytes that notes every read, from any thread.
class RecordingSource : public ByteSource {
public:
    explicit RecordingSource(size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<uint8_t>(i * 7 + i / 251));
    }
    uint64_t size() const override { return m_bytes.size(); }
    using ByteSource::readAt;
    size_t readAt(uint64_t offset, void* target, size_t count) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reads.emplace_back(offset, count);
        }
        const size_t n = offset >= m_bytes.size() ? 0 : std::min<size_t>(count, m_bytes.size() - offset);
        std::copy_n(m_bytes.begin() + static_cast<ptrdiff_t>(offset), n, static_cast<uint8_t*>(target));
        return n;
    }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::pair<uint64_t, size_t>> reads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reads;
    }
    uint64_t bytesRead()
    {
        uint64_t sum = 0;
        for (const auto& read : reads())
            sum += read.second;
        return sum;
    }

private:
    std::vector<uint8_t> m_bytes;
    std::mutex m_mutex;
    std::vector<std::pair<uint64_t, size_t>> m_reads;
};

// Arrays of a file with items between them: none, short ones, some across
// several pieces, one of a piece's size, and one at the file's end.
struct Arrays {
    std::vector<ArrayPlace> places;
    std::vector<uint8_t> run; // their targets, one after another as a block run lays them out
    size_t fileBytes = 0;

    Arrays()
    {
        const std::vector<uint64_t> sizes = {5, 0, 1, 3 * kPiece + 9, kPiece, 17, 2 * kPiece, 40};
        uint64_t offset = 3, runBytes = 0;
        for (const uint64_t bytes : sizes) {
            places.push_back({offset, bytes, nullptr});
            offset += bytes + 12; // the small items after an array
            runBytes += bytes + 8;
        }
        fileBytes = places.back().offset + places.back().bytes;
        run.assign(runBytes, 0);
        size_t at = 0;
        for (ArrayPlace& place : places) {
            place.target = run.data() + at;
            at += place.bytes + 8;
        }
    }
};

TEST(ParallelArrayRead, ReadsEveryByteOfEveryArrayOnceIntoItsPlace)
{
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        Arrays arrays;
        RecordingSource source(arrays.fileBytes);
        int reports = 0;
        const auto progress = [&](int64_t, int64_t) { return ++reports > 0; };
        ASSERT_EQ(ReadArraysInParallel(source, arrays.places, threads, progress, kPiece), ParallelReadResult::Read);
        EXPECT_GT(reports, 0);
        for (const ArrayPlace& place : arrays.places) {
            const auto* target = static_cast<const uint8_t*>(place.target);
            EXPECT_TRUE(
                std::equal(target, target + place.bytes, source.bytes().begin() + static_cast<ptrdiff_t>(place.offset)))
                << place.offset;
        }
        // The reads in file order lay the arrays' bytes end to end, none twice
        // and nothing between them.
        std::vector<std::pair<uint64_t, size_t>> reads = source.reads();
        std::sort(reads.begin(), reads.end());
        std::vector<std::pair<uint64_t, size_t>> covered;
        for (const auto& read : reads) {
            EXPECT_GT(read.second, 0u);
            EXPECT_LE(read.second, kPiece);
            if (!covered.empty() && covered.back().first + covered.back().second == read.first)
                covered.back().second += read.second;
            else
                covered.push_back(read);
        }
        std::vector<std::pair<uint64_t, size_t>> expected;
        for (const ArrayPlace& place : arrays.places)
            if (place.bytes > 0)
                expected.emplace_back(place.offset, static_cast<size_t>(place.bytes));
        EXPECT_EQ(covered, expected);
    }
}

TEST(ParallelArrayRead, AReadThatFailsInAnyPieceFailsTheWholeRead)
{
    const Arrays layout;
    const ArrayPlace& split = layout.places[3];
    const ArrayPlace& last = layout.places.back();
    const struct {
        const char* where;
        uint64_t failAt;
    } cases[] = {
        {"the first array", layout.places[0].offset + 2},
        {"the second piece of an array", split.offset + kPiece + 5},
        {"the file's last byte", last.offset + last.bytes - 1},
    };
    for (const auto& c : cases)
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.where << ", threads " << threads);
            Arrays arrays;
            RecordingSource file(arrays.fileBytes);
            FailingSource source(file, c.failAt);
            EXPECT_EQ(ReadArraysInParallel(source, arrays.places, threads, {}, kPiece), ParallelReadResult::Failed);
        }
}

// Holds the reads of every thread but one for a while: long enough for a
// stop that the free thread hears to be published to all of them, which a
// gate opened from inside the progress call could not wait for.
class GatedSource : public RecordingSource {
public:
    GatedSource(size_t size, std::thread::id freeThread)
        : RecordingSource(size)
        , m_freeThread(freeThread)
    {
    }
    using ByteSource::readAt;
    size_t readAt(uint64_t offset, void* target, size_t count) override
    {
        if (std::this_thread::get_id() != m_freeThread)
            std::this_thread::sleep_until(m_opens);
        return RecordingSource::readAt(offset, target, count);
    }

private:
    std::thread::id m_freeThread;
    std::chrono::steady_clock::time_point m_opens = std::chrono::steady_clock::now() + std::chrono::seconds(1);
};

TEST(ParallelArrayRead, AStopHeardOnTheCallingThreadEndsEveryPiece)
{
    constexpr int kThreads = 4;
    // Many pieces: far more than the threads have in hand when the stop comes.
    std::vector<uint8_t> run(200 * kPiece);
    const std::vector<ArrayPlace> places = {{0, run.size(), run.data()}};
    GatedSource source(run.size(), std::this_thread::get_id());
    std::vector<std::thread::id> heardOn;
    const auto progress = [&](int64_t, int64_t) {
        heardOn.push_back(std::this_thread::get_id());
        return false;
    };
    EXPECT_EQ(ReadArraysInParallel(source, places, kThreads, progress, kPiece), ParallelReadResult::Stopped);
    ASSERT_EQ(heardOn.size(), 1u) << "not heard again after the stop";
    EXPECT_EQ(heardOn[0], std::this_thread::get_id());
    // The calling thread's piece and at most one read of each other thread.
    EXPECT_LE(source.bytesRead(), kThreads * kPiece);
}

} // namespace
