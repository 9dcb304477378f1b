/*
 * Streams the stored times of a model between a project file and a consumer or source, one array
 * at a time. ReadModelData and WriteModelData walk the same sequence, derived from the layout
 * alone: the time's doubles, the records in ProfileOrder with their node counts and arrays, then
 * the optional flag and computing time. A change to one loop therefore needs the same change in
 * the other. Readable has to hold before either loop runs, since a record without nodes of its own
 * relies on the count record 1 left in sharedCount.
 */
#include "core/project/ModelDataStream.h"

#include <numeric>

#include "core/project/ProjectStreams.h"

namespace {

// Bytes per node of a record: its node and one value of each f(x,t) function.
uint64_t BytesPerNode(const ModelDataLayout::Record& record, bool ownsNodes)
{
    // With double nodes, one float and one double function this gives 8 + 4 + 8 = 20. For a record
    // that owns its nodes the sum is at least 4, so it can serve as a divisor.
    uint64_t bytes = ownsNodes ? (record.nodesPrecise ? 8 : 4) : 0;
    for (bool precise : record.fxPrecise)
        bytes += precise ? 8 : 4;
    return bytes;
}

// The least bytes one stored time takes.
uint64_t LeastTimeBytes(const ModelDataLayout& layout)
{
    // Arrays may be empty, so a record that owns its nodes adds only its four-byte count. Two f(t)
    // functions, two such records, a flag and a computing time give 24 + 8 + 4 + 8 = 44.
    uint64_t bytes = 8 * (1 + static_cast<uint64_t>(layout.FtTotal()));
    for (size_t r : layout.ProfileOrder())
        bytes += layout.OwnsNodes(r) ? 4 : 0;
    return bytes + (layout.pointFlags ? 4 : 0) + (layout.computeTimes ? 8 : 0);
}

bool ReadArray(ProjectInput& input, ModelArray array, ModelDataConsumer& consumer)
{
    // Taken before any byte of the array is consumed, as the consumer is given this offset along
    // with the array.
    array.offset = input.position();
    void* buffer = consumer.ArrayBuffer(array);
    // A null buffer is never passed to HoldsValues. Skipping moves over the same number of bytes
    // as reading, so the next array starts at the right place either way.
    const bool read = buffer && !consumer.HoldsValues(array, buffer)
        ? input.ReadBytes(buffer, static_cast<size_t>(array.Bytes()))
        : input.Skip(array.Bytes());
    consumer.ArrayFilled(array, buffer);
    return read;
}

} // namespace

int32_t ModelDataLayout::FtTotal() const
{
    return std::accumulate(records.begin(), records.end(), 0,
                           [](int32_t sum, const Record& r) { return sum + r.ftCount; });
}

std::vector<size_t> ModelDataLayout::ProfileOrder() const
{
    std::vector<size_t> order;
    for (size_t i = 0; i < records.size(); ++i) {
        // Three records with record 1 first come out as 1, 2, 0; a single record maps to itself,
        // as (0 + 1) % 1 is 0.
        const size_t r = recordOneFirst ? (i + 1) % records.size() : i;
        if (records[r].fxCount > 0)
            order.push_back(r);
    }
    return order;
}

bool ModelDataLayout::Readable() const
{
    for (const Record& record : records)
        if (record.ftCount < 0 || record.fxCount < 0 || record.fxPrecise.size() != static_cast<size_t>(record.fxCount))
            return false;
    // A record 0 without f(x,t) functions is left out of ProfileOrder, so it never asks for a
    // shared count.
    if (!gridSharing || records.empty() || records[0].fxCount == 0)
        return true;
    // Record 1 needs an f(x,t) function of its own, or ProfileOrder would drop it and its node
    // count would not be read.
    return recordOneFirst && records.size() >= 2 && records[1].fxCount > 0;
}

bool ReadModelData(ProjectInput& input, const ModelDataLayout& layout, ModelDataConsumer& consumer,
                   const ModelDataProgress& progress)
{
    int32_t timeCount = 0;
    // The order matters: Readable rules out negative function counts before LeastTimeBytes adds
    // them up. Dividing the bytes left, instead of multiplying the count, cannot overflow.
    if (!layout.Readable() || !input.ReadInt32(timeCount) || timeCount < 0 ||
        static_cast<uint64_t>(timeCount) > input.remaining() / LeastTimeBytes(layout))
        return input.Fail();
    consumer.BeginModelData(layout, timeCount);
    std::vector<double> values(1 + static_cast<size_t>(layout.FtTotal()));
    const std::vector<size_t> order = layout.ProfileOrder();
    int32_t sharedCount = 0; // record 1's node count of the time being read
    for (int32_t t = 0; t < timeCount; ++t) {
        if (!input.ReadBytes(values.data(), values.size() * sizeof(double)))
            return false;
        consumer.TimeValues(values);
        for (size_t r : order) {
            const ModelDataLayout::Record& record = layout.records[r];
            const int32_t rec = static_cast<int32_t>(r);
            int32_t count = sharedCount;
            if (layout.OwnsNodes(r)) {
                // Bounds the count before the consumer is asked for a buffer: with 100 bytes left
                // and 20 per node, 5 nodes pass and 6 fail.
                if (!input.ReadInt32(count) || count < 0 ||
                    static_cast<uint64_t>(count) > input.remaining() / BytesPerNode(record, true))
                    return input.Fail();
                if (!ReadArray(input, {t, rec, -1, count, record.nodesPrecise}, consumer))
                    return false;
                // Later records with nodes of their own must not replace this count, as record 0
                // comes last when it shares.
                if (r == 1)
                    sharedCount = count;
            }
            for (int32_t j = 0; j < record.fxCount; ++j)
                if (!ReadArray(input, {t, rec, j, count, record.fxPrecise[static_cast<size_t>(j)]}, consumer))
                    return false;
        }
        int32_t flag = 0;
        double computeTime = 0.0;
        if ((layout.pointFlags && !input.ReadInt32(flag)) || (layout.computeTimes && !input.ReadDouble(computeTime)))
            return false;
        consumer.PointEnd(flag, computeTime);
        if (consumer.Stopped())
            return input.Fail();
        // Unlike a consumer's stop above, a stop by the progress returns false without calling
        // Fail on the input.
        if (progress && !progress(t + 1, timeCount))
            return false;
    }
    return true;
}

void WriteModelData(ProjectOutput& output, const ModelDataLayout& layout, const ModelDataSource& source,
                    const ModelDataProgress& progress)
{
    const int32_t timeCount = source.TimeCount();
    if (!layout.Readable() || timeCount < 0 || !(source.Layout() == layout))
        return output.Fail(ProjectOutput::Failure::Unreadable);
    output.WriteInt32(timeCount);
    std::vector<double> values(1 + static_cast<size_t>(layout.FtTotal()));
    const std::vector<size_t> order = layout.ProfileOrder();
    // A return in here leaves only the lambda, so the remaining arrays of the time are still
    // visited and the ok() test of the time loop ends the pass. Null data are accepted for an
    // array of no values.
    auto writeArray = [&](const ModelArray& array) {
        const void* data = source.ArrayData(array);
        if (!data && array.count > 0)
            return output.Fail(ProjectOutput::Failure::Unreadable);
        output.WriteInPlace(data, static_cast<size_t>(array.Bytes()));
    };
    for (int32_t t = 0; t < timeCount && output.ok(); ++t) {
        if (!source.TimeValues(t, values))
            return output.Fail(ProjectOutput::Failure::Unreadable);
        output.WriteBytes(values.data(), values.size() * sizeof(double));
        int32_t sharedCount = 0;
        for (size_t r : order) {
            const ModelDataLayout::Record& record = layout.records[r];
            const int32_t rec = static_cast<int32_t>(r);
            int32_t count = sharedCount;
            if (layout.OwnsNodes(r)) {
                count = source.NodeCount(t, rec);
                if (count < 0)
                    return output.Fail(ProjectOutput::Failure::Unreadable);
                output.WriteInt32(count);
                writeArray({t, rec, -1, count, record.nodesPrecise});
                if (r == 1)
                    sharedCount = count;
            }
            for (int32_t j = 0; j < record.fxCount; ++j)
                writeArray({t, rec, j, count, record.fxPrecise[static_cast<size_t>(j)]});
        }
        if (layout.pointFlags)
            output.WriteInt32(source.PointFlag(t));
        if (layout.computeTimes)
            output.WriteDouble(source.ComputeTime(t));
        // Stopped keeps a cancelled pass apart from the Unreadable failures of a source that does
        // not fit.
        if (progress && !progress(t + 1, timeCount))
            return output.Fail(ProjectOutput::Failure::Stopped);
    }
}
