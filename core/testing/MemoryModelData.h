/*
 * Holds model data in vectors and maps, filled through the consumer calls and handed out again
 * through the source calls, so one object can take a reader's output and then feed a writer. Time
 * values and point ends are appended, so their position is the time index, while arrays and node
 * counts are looked up by key.
 */
#pragma once
// Model data of a project file held in memory: the source the writer takes
// them from and the consumer the reader gives them to. For tests, benchmarks
// and the file dump tool.
#include <algorithm>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "core/project/ModelDataStream.h"

struct MemoryModelData : ModelDataSource, ModelDataConsumer {
    using Key = std::tuple<int32_t, int32_t, int32_t>; // time, record, function (-1: nodes)

    ModelDataLayout layout;
    std::vector<std::vector<double>> timeValues;
    std::map<Key, std::vector<uint8_t>> arrays;
    std::map<std::pair<int32_t, int32_t>, int32_t> nodeCounts;
    std::vector<std::pair<int32_t, double>> pointEnds;
    int32_t stopAfter = -1; // stop after this many points, -1: never

    // Leaves out layout, nodeCounts and stopAfter, so data laid out differently can still compare
    // equal.
    bool operator==(const MemoryModelData& other) const
    {
        return timeValues == other.timeValues && arrays == other.arrays && pointEnds == other.pointEnds;
    }

    ModelDataLayout Layout() const override { return layout; }
    int32_t TimeCount() const override { return static_cast<int32_t>(timeValues.size()); }
    bool TimeValues(int32_t time, std::span<double> values) const override
    {
        const std::vector<double>& stored = timeValues[static_cast<size_t>(time)];
        // The caller sizes the span; a different length is refused before anything is copied.
        if (stored.size() != values.size())
            return false;
        std::copy(stored.begin(), stored.end(), values.begin());
        return true;
    }
    int32_t NodeCount(int32_t time, int32_t record) const override
    {
        const auto it = nodeCounts.find({time, record});
        // -1 means no entry, which differs from a stored count of 0.
        return it == nodeCounts.end() ? -1 : it->second;
    }
    const void* ArrayData(const ModelArray& a) const override
    {
        const auto it = arrays.find({a.time, a.record, a.function});
        return it == arrays.end() || it->second.size() != a.Bytes() ? nullptr : it->second.data();
    }
    // Unchecked index: time must be below the number of PointEnd calls made.
    int32_t PointFlag(int32_t time) const override { return pointEnds[static_cast<size_t>(time)].first; }
    double ComputeTime(int32_t time) const override { return pointEnds[static_cast<size_t>(time)].second; }

    void BeginModelData(const ModelDataLayout& fileLayout, int32_t) override { layout = fileLayout; }
    void TimeValues(std::span<const double> values) override { timeValues.emplace_back(values.begin(), values.end()); }
    void* ArrayBuffer(const ModelArray& a) override
    {
        // Only the node array sets the count; function arrays leave it alone.
        if (a.function == -1)
            nodeCounts[{a.time, a.record}] = a.count;
        // Map entries stay put when others are added, so the returned pointer lasts until this
        // same key is requested again and resized.
        std::vector<uint8_t>& bytes = arrays[{a.time, a.record, a.function}];
        bytes.resize(static_cast<size_t>(a.Bytes()));
        return bytes.data();
    }
    void PointEnd(int32_t flag, double computeTime) override { pointEnds.emplace_back(flag, computeTime); }
    bool Stopped() const override { return stopAfter >= 0 && static_cast<int32_t>(pointEnds.size()) > stopAfter; }
};
