// Thread-count rules, the search of the optimize mode, and the division of
// profile work among threads.
#include <algorithm>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "FakeHost.h"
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

// Runs the search with step times per thread count until it ends; returns the
// counts measured in order and the final count.
std::pair<std::vector<int>, int> Search(int processors, std::function<double(int)> stepTime)
{
    ThreadOptimizer optimizer(PlanThreads(0, processors, 1.0));
    std::vector<int> measured;
    int count = 1;
    for (int step = 0; step < 10000 && optimizer.Searching(); ++step) {
        if (measured.empty() || measured.back() != count)
            measured.push_back(count);
        count = optimizer.OnStep(stepTime(count), count);
    }
    return {measured, count};
}

} // namespace

TEST(ThreadOptimizer, SearchesNeighboursAndKeepsTheFastest)
{
    auto [measured, chosen] = Search(2, [](int n) { return n == 2 ? 50.0 : 100.0; });
    EXPECT_EQ(measured, (std::vector<int>{1, 2}));
    EXPECT_EQ(chosen, 2);

    std::tie(measured, chosen) = Search(8, [](int n) { return 100.0 - 10.0 * n; });
    EXPECT_EQ(measured, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(chosen, 3);

    // Two threads slower than one: the search ends with one thread.
    std::tie(measured, chosen) = Search(8, [](int n) { return 100.0 * n; });
    EXPECT_EQ(measured, (std::vector<int>{1, 2}));
    EXPECT_EQ(chosen, 1);
}

TEST(ThreadOptimizer, ARoundEndsAfterItsTimeAndSearchesAgainAfterThePeriod)
{
    ThreadOptimizer optimizer(PlanThreads(0, 2, 1.0));
    EXPECT_EQ(optimizer.OnStep(250000.0, 1), 2); // one long step ends the round
    EXPECT_EQ(optimizer.OnStep(300000.0, 2), 1);
    EXPECT_FALSE(optimizer.Searching());
    for (int step = 0; step < kReoptimizePeriod; ++step)
        optimizer.OnStep(1.0, 1);
    EXPECT_TRUE(optimizer.Searching());
    ThreadOptimizer fixed(PlanThreads(4, 8, 1.0));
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
