// Thread-count rules, the search of the optimize mode, the division of
// profile work among threads, and the edge nodes the main thread takes.
#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "model/PhaseNodes.h"
#include "model/RunDialog.h"
#include "model/ThreadOptimizer.h"
#include "model/ThreadSetup.h"
#include "model/WorkPartition.h"

using namespace drift;
using testhost::FakeHost;

TEST(ThreadPlan, ProcessorCountIsMadeValid)
{
    EXPECT_EQ(ValidProcessorCount(128), 64);
    EXPECT_EQ(ValidProcessorCount(0), 1);
    EXPECT_EQ(ValidProcessorCount(-4), 1);
    EXPECT_EQ(ValidProcessorCount(20000), 1);
    EXPECT_EQ(ValidProcessorCount(8), 8);
}

TEST(ThreadPlan, FixedAndOptimizeModes)
{
    struct Case {
        int nThreads;
        long processors;
        double ticks;
        int threadCount, threadsCreated, capacity, firstTrials, period;
        bool timing, question;
    };
    const Case cases[] = {
        {100, 4, 1.0, 64, 64, 64, 1, -1, false, true}, {64, 128, 1.0, 64, 64, 64, 1, -1, false, false},
        {2, 8, 1.0, 2, 2, 2, 1, -1, false, false},     {0, 1, 1.0, 1, 1, 1, 1, -1, false, false},
        {-3, 8, 1.0, 1, 2, 8, 3, 5000, true, false},   {-1, 2, 1.0, 1, 2, 2, 2, 5000, true, false},
        {-1, 8, 0.0, 1, 2, 8, 3, -1, false, false}, // no performance counter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nThreads << " on " << c.processors);
        const ThreadPlan plan = PlanThreads(c.nThreads, c.processors, c.ticks);
        EXPECT_EQ(plan.threadCount, c.threadCount);
        EXPECT_EQ(plan.threadsCreated, c.threadsCreated);
        EXPECT_EQ(plan.threadCapacity, c.capacity);
        EXPECT_EQ(plan.reoptimizePeriod, c.period);
        EXPECT_EQ(plan.phaseTimingOn, c.timing);
        if (c.nThreads <= 0) {
            EXPECT_EQ(plan.firstTrialCount, c.firstTrials);
        }
        EXPECT_EQ(FixedCountExceedsProcessors(plan, c.processors), c.question);
    }
}

TEST(ThreadPlan, QuestionCarriesTheClampedCountAndNoEndsTheRun)
{
    for (const int answer : {6, 7}) {
        FakeHost host;
        auto state = std::make_unique<SimulatorState>();
        state->system.nThreads = 100;
        RunDialog dialog(host.Model().services);
        dialog.EnterLock();
        FakeHost::ScriptedAnswers() = {answer};
        EXPECT_EQ(ChooseThreads(*state, dialog, 4), answer == 6 ? ReadOutcome::Continue : ReadOutcome::End);
        EXPECT_TRUE(dialog.HoldsLock());
        ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
        const auto& call = FakeHost::MessageBoxCalls()[0];
        EXPECT_EQ(call.text,
                  "Number of simulation threads (64) exceeds the number of logical processors in the "
                  "system (4). A system slowdown is therefore possible. Do you want to continue?");
        EXPECT_EQ(call.caption, "Attention!");
        EXPECT_EQ(call.style, 0x34u);
        EXPECT_TRUE(call.dataLockFree);
        EXPECT_EQ(state->system.nThreads, 64);
    }
    FakeHost host;
    host.Model().services.questionsAllowed = 0;
    auto state = std::make_unique<SimulatorState>();
    state->system.nThreads = 100;
    RunDialog dialog(host.Model().services);
    EXPECT_EQ(ChooseThreads(*state, dialog, 4), ReadOutcome::Continue);
    EXPECT_TRUE(FakeHost::MessageBoxCalls().empty());
}

namespace {

// A machine whose other programs keep the simulation thread waiting for a
// processor `queueShare` of its time (a negative share: the system does not
// tell), and leave `spare` processors free, look after look in turn (none:
// the system does not tell).
struct FakeMachine {
    double queueShare = 0.0;
    std::vector<int> spare = {7};
    int64_t delay = 0;
    size_t looks = 0;
    RunQueueDelayClock Clock()
    {
        return [this] { return queueShare < 0.0 ? int64_t(-1) : delay; };
    }
    SpareProcessorsProbe Spare()
    {
        return [this]() -> std::optional<int> {
            if (spare.empty())
                return std::nullopt;
            return spare[looks++ % spare.size()];
        };
    }
    void Ran(double microseconds) { delay += static_cast<int64_t>(queueShare * microseconds * 1000.0); }
};

struct SearchResult {
    std::vector<int> measured; // the counts in the order the search used them
    int chosen = 0;
    std::array<double, kMaxThreads + 1> time{}; // µs stepped with each count
};

// Runs one search from `start` threads until it ends, on a grid whose
// shares keep at most `usefulThreads` threads working.
SearchResult Search(int processors, std::function<double(int)> stepTime, int start = 1, FakeMachine machine = {},
                    int usefulThreads = kMaxThreads)
{
    ThreadPlan plan = PlanThreads(0, processors, 1.0);
    plan.threadCount = start;
    ThreadOptimizer optimizer(plan, usefulThreads, machine.Clock(), machine.Spare());
    SearchResult result;
    int count = start;
    for (int step = 0; step < 10000 && optimizer.Searching(); ++step) {
        if (result.measured.empty() || result.measured.back() != count)
            result.measured.push_back(count);
        const double microseconds = stepTime(count);
        machine.Ran(microseconds);
        result.time[count] += microseconds;
        count = optimizer.OnStep(microseconds, count);
    }
    result.chosen = count;
    return result;
}

} // namespace

TEST(ThreadOptimizer, SearchesNeighboursAndKeepsTheFastest)
{
    const auto fasterWithMore = [](int n) { return 100.0 - 10.0 * n; };
    const auto slowerWithMore = [](int n) { return 100.0 * n; };
    struct Case {
        const char* what;
        int processors, start;
        std::function<double(int)> stepTime;
        std::vector<int> measured;
        int chosen;
    } cases[] = {
        {"two processors", 2, 1, [](int n) { return n == 2 ? 50.0 : 100.0; }, {1, 2}, 2},
        {"more is faster", 8, 1, fasterWithMore, {1, 2, 3}, 3},
        {"two slower than one ends with one", 8, 1, slowerWithMore, {1, 2}, 1},
        {"from four: fewer, then more", 8, 4, fasterWithMore, {4, 3, 5}, 5},
        {"from four: falls two counts", 8, 4, slowerWithMore, {4, 3, 2}, 2},
        // Each extra thread must save 5 per cent of the step time.
        {"two threads 3 % faster keep one", 8, 1, [](int n) { return n == 2 ? 97.0 : 100.0; }, {1, 2}, 1},
        {"three threads 4 % faster than two keep two",
         8,
         1,
         [](int n) { return n == 1 ? 100.0
                         : n == 2  ? 80.0
                                   : 76.8; },
         {1, 2, 3},
         2},
    };
    for (const Case& c : cases) {
        const SearchResult result = Search(c.processors, c.stepTime, c.start);
        EXPECT_EQ(result.measured, c.measured) << c.what;
        EXPECT_EQ(result.chosen, c.chosen) << c.what;
    }
}

// A count beyond the threads the grid keeps working only cuts the main
// thread's work into more pieces: it is never tried, and a grid too small
// for a second working thread is never searched (nor its phases timed).
TEST(ThreadOptimizer, TriesNoCountTheGridCannotKeepWorking)
{
    const auto fasterWithMore = [](int n) { return 100.0 - 10.0 * n; };
    EXPECT_EQ(Search(8, fasterWithMore, 1, {}, 2).measured, (std::vector<int>{1, 2}));
    EXPECT_EQ(Search(8, fasterWithMore, 1, {}, 2).chosen, 2);
    EXPECT_EQ(Search(8, fasterWithMore, 1, {}, 3).measured, (std::vector<int>{1, 2, 3}));

    FakeMachine quiet;
    ThreadOptimizer optimizer(PlanThreads(0, 8, 1.0), 1, quiet.Clock(), quiet.Spare());
    bool searched = optimizer.Searching();
    std::set<int> counts;
    for (int step = 0; step < 2 * kReoptimizePeriod; ++step) {
        counts.insert(optimizer.OnStep(fasterWithMore(1), 1));
        searched = searched || optimizer.Searching();
    }
    EXPECT_FALSE(searched);
    EXPECT_EQ(counts, std::set<int>{1});
}

TEST(ThreadOptimizer, ABusyMachineGetsNoMoreThreads)
{
    const auto fasterWithMore = [](int n) { return 100.0 - 10.0 * n; };
    // Waiting for a processor 10 % of the time: one thread measures nothing
    // else, more threads try only fewer.
    EXPECT_EQ(Search(8, fasterWithMore, 1, {0.10}).measured, std::vector<int>{1});
    EXPECT_EQ(Search(8, fasterWithMore, 1, {0.10}).chosen, 1);
    EXPECT_EQ(Search(8, fasterWithMore, 4, {0.10}).measured, (std::vector<int>{4, 3}));
    EXPECT_EQ(Search(8, [](int n) { return 10.0 * n; }, 4, {0.10}).chosen, 2);
    // A little waiting, or a system that does not tell, changes nothing.
    EXPECT_EQ(Search(8, fasterWithMore, 1, {0.01}).measured, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Search(8, fasterWithMore, 1, {-1.0}).measured, (std::vector<int>{1, 2, 3}));
}

// The simulation thread may have a processor to itself while the other
// programs want all the others: a second thread would then share one. Only
// half a processor or more spare on the mean lets a search from one thread
// go on.
TEST(ThreadOptimizer, NoProcessorToSpareKeepsOneThread)
{
    const auto fasterWithMore = [](int n) { return 100.0 - 10.0 * n; };
    struct Case {
        const char* what;
        std::vector<int> spare;
        int start;
        std::vector<int> measured;
    } cases[] = {
        {"a busy loop on every processor", {-1}, 1, {1}},
        {"a processor free now and then", {0, 0, 1}, 1, {1}},
        {"one processor free", {1}, 1, {1, 2, 3}},
        {"every processor taken", {0}, 1, {1}},
        {"a processor free on the mean", {0, 3}, 1, {1, 2, 3}},
        {"the system does not tell", {}, 1, {1, 2, 3}},
        // Threads of its own that spin between phases take processors too.
        {"from four threads", {-1}, 4, {4, 3, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(8, fasterWithMore, c.start, {0.0, c.spare}).measured, c.measured) << c.what;
}

TEST(ThreadOptimizer, ALosingTrialCostsAtMostARoundOfTheBestCount)
{
    // A small grid whose workers stall: two threads take 100 times longer,
    // and the trial ends after the first step that passes a whole round of
    // one thread.
    const SearchResult stalled = Search(8, [](int n) { return n == 1 ? 30.0 : 3000.0; });
    EXPECT_EQ(stalled.measured, (std::vector<int>{1, 2}));
    EXPECT_EQ(stalled.chosen, 1);
    EXPECT_LE(stalled.time[2], ThreadOptimizer::kRoundSteps * 30.0 + 3000.0);
    // From four threads on a busy machine: three wins, two loses early.
    const SearchResult fromFour = Search(8, [](int n) { return n == 3 ? 100.0 : n == 4 ? 150.0 : 1000.0; }, 4, {0.10});
    EXPECT_EQ(fromFour.measured, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(fromFour.chosen, 3);
    EXPECT_LE(fromFour.time[2], ThreadOptimizer::kRoundSteps * 100.0 * 1.10 + 1000.0);
}

TEST(ThreadOptimizer, ARoundEndsAfterItsTimeAndSearchesAgainAfterThePeriod)
{
    const RunQueueDelayClock quiet = [] { return int64_t(0); };
    const SpareProcessorsProbe idle = [] { return std::optional<int>(1); };
    ThreadOptimizer optimizer(PlanThreads(0, 2, 1.0), kMaxThreads, quiet, idle);
    EXPECT_EQ(optimizer.OnStep(250000.0, 1), 2); // one long step ends the round
    EXPECT_EQ(optimizer.OnStep(300000.0, 2), 1);
    EXPECT_FALSE(optimizer.Searching());
    for (int step = 0; step < kReoptimizePeriod; ++step)
        optimizer.OnStep(1.0, 1);
    EXPECT_TRUE(optimizer.Searching());
    ThreadOptimizer fixed(PlanThreads(4, 8, 1.0), kMaxThreads, quiet, idle);
    EXPECT_FALSE(fixed.Searching());
    EXPECT_EQ(fixed.OnStep(1e9, 4), 4);
}

TEST(WorkPartition, QuickSortSortsAndCarriesTheValues)
{
    std::mt19937 random(7);
    for (const int n : {1, 2, 17, 1000}) {
        std::vector<int32_t> keys(n);
        for (int32_t& key : keys)
            key = static_cast<int32_t>(random() % 50);
        const std::vector<int32_t> original = keys;
        const std::vector<int32_t> order = IndexSort(keys);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(original[order[i]], keys[i]);
    }
    // A descending input (the first-element pivot's worst case) sorts
    // without recursing once per element.
    std::vector<int32_t> descending(20000);
    std::iota(descending.rbegin(), descending.rend(), 0);
    IndexSort(descending);
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end()));
}

namespace {

std::vector<int64_t> Loads(const std::vector<int32_t>& keys, const std::vector<std::vector<int32_t>>& lists)
{
    std::vector<int64_t> loads;
    for (const auto& list : lists) {
        int64_t load = 0;
        for (int32_t unit : list)
            load += keys[unit];
        loads.push_back(load);
    }
    return loads;
}

void ExpectEveryUnitOnce(size_t n, const std::vector<std::vector<int32_t>>& lists)
{
    std::vector<int> seen(n, 0);
    for (const auto& list : lists)
        for (int32_t unit : list)
            ++seen.at(unit);
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
}

} // namespace

TEST(WorkPartition, CasesOfTheDivision)
{
    struct Case {
        std::vector<int32_t> keys;
        int threads;
        std::vector<int64_t> loads; // sorted
    };
    const Case cases[] = {
        {{100, 100, 100, 100, 100, 100, 100, 100}, 2, {400, 400}},
        {{5, 5}, 3, {0, 5, 5}},
        {{10, 10, 10, 10}, 3, {10, 10, 20}},
        {{50, 20}, 2, {20, 50}}, // one unit alone exceeds the target
        {{100, 100, 20, 20}, 3, {40, 100, 100}},
        {{7, 3, 9}, 1, {19}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int32_t>> lists(c.threads);
        PartitionNodes(c.keys, lists);
        ExpectEveryUnitOnce(c.keys.size(), lists);
        std::vector<int64_t> loads = Loads(c.keys, lists);
        std::sort(loads.begin(), loads.end());
        EXPECT_EQ(loads, c.loads);
    }
    std::vector<std::vector<int32_t>> one(1);
    PartitionNodes({7, 3, 9}, one);
    EXPECT_EQ(one[0], (std::vector<int32_t>{0, 1, 2}));
}

TEST(WorkPartition, RandomDivisionsPlaceEveryUnitAndStayBalanced)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + static_cast<int>(random() % 40);
        const int threads = 1 + static_cast<int>(random() % 12);
        std::vector<int32_t> keys(n);
        for (int32_t& key : keys)
            key = 2 + static_cast<int32_t>(random() % 500);
        std::vector<std::vector<int32_t>> lists(threads);
        PartitionNodes(keys, lists);
        ExpectEveryUnitOnce(keys.size(), lists);
        const std::vector<int64_t> loads = Loads(keys, lists);
        const auto [least, most] = std::minmax_element(loads.begin(), loads.end());
        EXPECT_LE(*most - *least, *std::max_element(keys.begin(), keys.end()));
    }
}

TEST(PhaseNodes, EdgeNodesAreTheNonInteriorOnesInOrder)
{
    for (int n = 1; n <= 9; ++n)
        for (const auto& [begin, end] : {std::pair{0, n}, std::pair{1, n - 1}}) {
            std::vector<int> expected, visited;
            for (int j = begin; j < end; ++j)
                if (!IsInteriorNode(j, n))
                    expected.push_back(j);
            ForEachEdgeNode(begin, end, n, [&](int j) { visited.push_back(j); });
            EXPECT_EQ(visited, expected) << n << " nodes from " << begin << " to " << end;
        }
}
