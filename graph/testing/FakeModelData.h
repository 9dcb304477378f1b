/*
 * Keeps a whole model in public vectors that a test fills directly, and answers the GraphModelData
 * queries from them. The index of a stored time ties the vectors together: the same index picks a
 * time, a function value, a grid and a profile. Queries hand out pointers into the vectors, so
 * resizing a vector invalidates what was handed out before. An index out of range yields an empty
 * result, a null pointer, -1 or false instead of an error.
 */
#pragma once
// A model data store in plain vectors for tests and benchmarks of the graph
// logic: stored times, f(t) functions, node grids per record and f(x,t)
// profiles, all in double precision.
#include "graph/GraphModelData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class FakeModelData : public GraphModelData {
public:
    struct CoordinateFunction {
        int record = 0;
        std::string name;
        // A profile is served only if it has as many values as the record's grid has nodes at that
        // time.
        std::vector<std::vector<double>> profiles; // one per stored time
    };

    std::vector<double> times;
    std::vector<std::vector<double>> timeFunctions; // one value per stored time each
    std::vector<std::string> timeFunctionNames;
    std::vector<std::vector<std::vector<double>>> grids; // per record, per stored time
    std::vector<CoordinateFunction> coordinateFunctions;
    std::vector<std::string> recordNames;
    // While set, record 0 has no grid of its own: grid queries and node edits for it go to record
    // 1.
    bool gridSharing = false;
    bool modelLoaded = true;
    bool importRunning = false;
    ModelLimits limits;

    // The same grid for `record` at every stored time.
    void SetGrid(int record, const std::vector<double>& nodes)
    {
        // Grows only, so records set earlier survive; setting record 2 first leaves records 0 and
        // 1 without grids.
        if (grids.size() <= static_cast<size_t>(record))
            grids.resize(static_cast<size_t>(record) + 1);
        // Makes one copy per stored time, so `times` must be filled first; with no times the
        // record stays without a grid.
        grids[static_cast<size_t>(record)].assign(times.size(), nodes);
    }

    platform::RecursiveLock& dataLock() override { return *m_lock; }
    int32_t TimeCount() const override { return static_cast<int32_t>(times.size()); }
    const double* Times() const override { return times.data(); }
    formula::TimeFunctionData TimeFunction(int ft) const override
    {
        if (ft < 0 || ft >= FtTotal())
            return {};
        const std::vector<double>& values = timeFunctions[static_cast<size_t>(ft)];
        // Both lengths are passed, since a function's values are not forced to match the number of
        // times.
        return {TimeCount(), times.data(), static_cast<int32_t>(values.size()), values.data()};
    }
    formula::NodeProfileData Grid(int record, int32_t timeIndex) const override
    {
        const int owner = record == 0 && gridSharing ? 1 : record;
        if (owner < 0 || static_cast<size_t>(owner) >= grids.size())
            return {};
        const auto& perTime = grids[static_cast<size_t>(owner)];
        // An empty grid at this time counts as no grid, so a returned view has at least one node.
        if (timeIndex < 0 || static_cast<size_t>(timeIndex) >= perTime.size() || perTime[timeIndex].empty())
            return {};
        formula::NodeProfileData view;
        view.nodeCount = static_cast<int32_t>(perTime[static_cast<size_t>(timeIndex)].size());
        view.nodesDouble = perTime[static_cast<size_t>(timeIndex)].data();
        return view;
    }
    formula::NodeProfileData Profile(int fx, int32_t timeIndex) const override
    {
        if (fx < 0 || fx >= FxTotal())
            return {};
        const CoordinateFunction& f = coordinateFunctions[static_cast<size_t>(fx)];
        formula::NodeProfileData view = Grid(f.record, timeIndex);
        // Grid has already refused a negative time index by returning no nodes, and that test
        // comes first, so the cast below it is reached only with a valid index.
        if (view.nodeCount == 0 || static_cast<size_t>(timeIndex) >= f.profiles.size() ||
            f.profiles[static_cast<size_t>(timeIndex)].size() != static_cast<size_t>(view.nodeCount))
            return {};
        view.valuesDouble = f.profiles[static_cast<size_t>(timeIndex)].data();
        return view;
    }
    double* TimeFunctionValues(int ft) override
    {
        return ft >= 0 && ft < FtTotal() ? timeFunctions[static_cast<size_t>(ft)].data() : nullptr;
    }
    void* ProfileValues(int fx, int32_t timeIndex) override
    {
        // Profile checks the function, the time and the node count, so the indexing below needs no
        // checks of its own.
        if (!Profile(fx, timeIndex).valuesDouble)
            return nullptr;
        return coordinateFunctions[static_cast<size_t>(fx)].profiles[static_cast<size_t>(timeIndex)].data();
    }
    int FxRecord(int fx) const override
    {
        return fx >= 0 && fx < FxTotal() ? coordinateFunctions[static_cast<size_t>(fx)].record : -1;
    }
    // At least one record is reported, even before a grid is set.
    int RecordCount() const override { return std::max<int>(static_cast<int>(grids.size()), 1); }
    std::string RecordName(int record) const override
    {
        return record >= 0 && static_cast<size_t>(record) < recordNames.size() ? recordNames[record] : std::string();
    }
    int FxCountOf(int record) const override
    {
        // Counts by the function's own record number; grid sharing does not move functions of
        // record 0 to record 1.
        return static_cast<int>(std::count_if(coordinateFunctions.begin(), coordinateFunctions.end(),
                                              [record](const CoordinateFunction& f) { return f.record == record; }));
    }
    // The range of the record's grid over every stored time.
    bool LayerRange(int record, double& low, double& high) const override
    {
        const int owner = record == 0 && gridSharing ? 1 : record;
        if (owner < 0 || static_cast<size_t>(owner) >= grids.size())
            return false;
        // Starts as an inverted range that the first node replaces. If no node is found, low stays
        // above high and the result is false.
        low = HUGE_VAL;
        high = -HUGE_VAL;
        for (const std::vector<double>& nodes : grids[static_cast<size_t>(owner)]) {
            for (double x : nodes) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
        return low <= high;
    }
    bool GridSharing() const override { return gridSharing; }
    bool ModelLoaded() const override { return modelLoaded; }
    bool ImportRunning() const override { return importRunning; }
    int FtTotal() const override { return static_cast<int>(timeFunctions.size()); }
    int FxTotal() const override { return static_cast<int>(coordinateFunctions.size()); }
    std::string FtName(int ft) const override
    {
        // Bounded by the list of names, not of functions: a function without an entry there gets
        // an empty name.
        return ft >= 0 && static_cast<size_t>(ft) < timeFunctionNames.size() ? timeFunctionNames[ft] : std::string();
    }
    std::string FxName(int fx) const override
    {
        return fx >= 0 && fx < FxTotal() ? coordinateFunctions[static_cast<size_t>(fx)].name : std::string();
    }
    bool RenameFunction(bool timeFunction, int f, const std::string& name) override
    {
        if (timeFunction) {
            // Needs an existing name entry: with three functions but two names, renaming function
            // 2 returns false.
            if (f < 0 || static_cast<size_t>(f) >= timeFunctionNames.size())
                return false;
            timeFunctionNames[static_cast<size_t>(f)] = name;
            return true;
        }
        if (f < 0 || f >= FxTotal())
            return false;
        coordinateFunctions[static_cast<size_t>(f)].name = name;
        return true;
    }
    ModelLimits Limits() const override { return limits; }
    void GetModelTimeRange(double& low, double& high, bool withLimits) override
    {
        // Without stored times the model limits are the only source, so they are used whatever
        // `withLimits` and `modelLoaded` say; min and max also order a run whose final time lies
        // before its initial one.
        if (times.empty()) {
            low = std::min(limits.initialTime, limits.finalTime);
            high = std::max(limits.initialTime, limits.finalTime);
        } else {
            const bool withModel = withLimits && modelLoaded;
            // Takes the first and last stored times as the ends without scanning those between, so
            // `times` is expected in rising order.
            low = withModel ? std::min(times.front(), limits.initialTime) : times.front();
            high = withModel ? std::max(times.back(), limits.finalTime) : times.back();
        }
        // A range of zero width is widened by its own size: 5 becomes 0..10, -3 becomes -6..0, and
        // 0, which has no size, becomes -1..1.
        if (low == high) {
            const double a = low;
            low = a == 0 ? -1 : a - std::abs(a);
            high = a == 0 ? 1 : a + std::abs(a);
        }
    }

    bool ReplaceTime(int32_t index, double t) override
    {
        if (index < 0 || index >= TimeCount())
            return false;
        // The entry keeps its place; the list is not sorted again.
        times[static_cast<size_t>(index)] = t;
        return true;
    }
    bool ReplaceNode(int record, int32_t timeIndex, int32_t node, double x) override
    {
        // With sharing, an edit of record 0 changes the nodes that record 1 shows too.
        const int owner = record == 0 && gridSharing ? 1 : record;
        const formula::NodeProfileData grid = Grid(owner, timeIndex);
        // A wrong record or time gives a grid with no nodes, so this test refuses those as well as
        // a wrong node.
        if (node < 0 || node >= grid.nodeCount)
            return false;
        grids[static_cast<size_t>(owner)][static_cast<size_t>(timeIndex)][static_cast<size_t>(node)] = x;
        return true;
    }

private:
    // Copies of a store share its lock.
    std::shared_ptr<platform::RecursiveLock> m_lock = std::make_shared<platform::RecursiveLock>();
};
