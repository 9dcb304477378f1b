/*
 * Checks the memory figures shown to the user and the questions raised before a precision change.
 * Byte counts go into EvaluateMemory, which returns warning flags and padded kilobyte texts, and
 * into CheckPrecisionChange, which returns the size afterwards and whether to refuse or ask. Most
 * cases sit on or next to a threshold, so that a changed comparison shows up.
 */
#include "frame/MemoryWatch.h"
#include "frame/WorkingPrecision.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;
constexpr uint64_t kGiB = kMiB << 10;

TEST(MemoryWatch, WarningsAndQuestionsFollowTheFigures)
{
    struct Case {
        const char* what;
        MemoryFigures figures; // stored, amount, available, total, process
        bool memoryWarning, memoryCritical, dataWarning, dataCritical;
    };
    // The memory flags need available memory no larger than the stored amount: 101 MiB available
    // against 100 MiB stored raises nothing, although it is below both a quarter of the total and
    // 150 MiB. A total of zero also raises nothing. The data flags use the amount when the process
    // figure is 0, and exactly 1400 MiB does not warn yet.
    const Case cases[] = {
        {"plenty", {100 * kMiB, 120 * kMiB, 8 * kGiB, 16 * kGiB, 300 * kMiB}, false, false, false, false},
        {"short, but above a quarter", {5 * kGiB, 5 * kGiB, 5 * kGiB, 16 * kGiB, 0}, false, false, true, true},
        {"short", {3 * kGiB, 3 * kGiB, 3 * kGiB, 16 * kGiB, 0}, true, false, true, true},
        {"more than stored", {100 * kMiB, 100 * kMiB, 101 * kMiB, 16 * kGiB, 0}, false, false, false, false},
        {"very short", {200 * kMiB, 200 * kMiB, 150 * kMiB - 1, 16 * kGiB, 0}, true, true, false, false},
        {"at 150 MiB", {200 * kMiB, 200 * kMiB, 150 * kMiB, 16 * kGiB, 0}, true, false, false, false},
        {"unknown available",
         {200 * kMiB, 200 * kMiB, kUnknownAvailableMemory, 16 * kGiB, 0},
         false,
         false,
         false,
         false},
        {"process above 1400", {10 * kMiB, 10 * kMiB, 8 * kGiB, 16 * kGiB, 1401 * kMiB}, false, false, true, false},
        {"amount at 1400", {10 * kMiB, 1400 * kMiB, 8 * kGiB, 16 * kGiB, 20 * kMiB}, false, false, false, false},
        {"process above 1700", {10 * kMiB, 10 * kMiB, 8 * kGiB, 16 * kGiB, 1700 * kMiB + 1}, false, false, true, true},
        {"no total", {10 * kMiB, 10 * kMiB, 0, 0, 0}, false, false, false, false},
    };
    for (const Case& c : cases) {
        const MemoryDisplay display = EvaluateMemory(c.figures);
        EXPECT_EQ(display.memoryWarning, c.memoryWarning) << c.what;
        EXPECT_EQ(display.memoryCritical, c.memoryCritical) << c.what;
        EXPECT_EQ(display.dataWarning, c.dataWarning) << c.what;
        EXPECT_EQ(display.dataCritical, c.dataCritical) << c.what;
    }
}

TEST(MemoryWatch, FiguresAreRoundedKilobytesInTwentyColumns)
{
    // 1535 bytes are 1.499 KB and round to 1, while 1536 are exactly 1.5 and round up to 2. The
    // number is right-aligned in twenty columns and one blank follows.
    const MemoryDisplay display = EvaluateMemory({0, 1535, 2 * kMiB, 4 * kMiB, 0});
    EXPECT_EQ(display.amount, std::string(19, ' ') + "1 ");
    EXPECT_EQ(display.used, display.amount); // the process's memory is not known
    EXPECT_EQ(display.available, std::string(16, ' ') + "2048 ");
    EXPECT_EQ(EvaluateMemory({0, 1536, kUnknownAvailableMemory, 0, 4096}).amount, std::string(19, ' ') + "2 ");
    EXPECT_EQ(EvaluateMemory({0, 1536, kUnknownAvailableMemory, 0, 4096}).used, std::string(19, ' ') + "4 ");
    // Unknown memory gives a fixed text with a lower bound, one kilobyte short of 4 GiB, and is
    // not padded to twenty columns.
    EXPECT_EQ(EvaluateMemory({0, 0, kUnknownAvailableMemory, 0, 0}).available, "       > 4194303 ");
}

TEST(PrecisionChange, RefusedAtFourGiBAskedNearTwoAndWhenMemoryRunsShort)
{
    struct Case {
        const char* what;
        int64_t current, change;
        uint64_t available;
        int64_t afterMiB;
        bool refused, askNearTwoGiB, askLowMemory;
    };
    // The signed copy keeps -50 * mib negative; with the unsigned kMiB the product would wrap
    // around.
    const int64_t mib = static_cast<int64_t>(kMiB);
    // The size afterwards is cut to whole MiB: one byte under 4096 MiB reads 4095 and is asked
    // about, not refused. A refusal leaves both questions off. The low-memory question looks at
    // what would remain: 109 - 100 = 9 MiB asks, 110 - 100 = 10 does not.
    const Case cases[] = {
        {"small", 100 * mib, 100 * mib, 8 * kGiB, 200, false, false, false},
        {"4096 MiB", 3000 * mib, 1096 * mib, 8 * kGiB, 4096, true, false, false},
        {"just below 4096 MiB", 3000 * mib, 1096 * mib - 1, 8 * kGiB, 4095, false, true, false},
        {"1700 MiB", 1000 * mib, 700 * mib, 8 * kGiB, 1700, false, false, false},
        {"1701 MiB", 1000 * mib, 701 * mib, 8 * kGiB, 1701, false, true, false},
        {"9 MiB would be left", 100 * mib, 100 * mib, 109 * kMiB, 200, false, false, true},
        {"10 MiB would be left", 100 * mib, 100 * mib, 110 * kMiB, 200, false, false, false},
        {"shrinking never asks", 100 * mib, -50 * mib, 0, 50, false, false, false},
        {"unknown memory", 100 * mib, 100 * mib, kUnknownAvailableMemory, 200, false, false, false},
    };
    for (const Case& c : cases) {
        const PrecisionChangeCheck check = CheckPrecisionChange(c.current, c.change, c.available);
        EXPECT_EQ(check.afterMiB, c.afterMiB) << c.what;
        EXPECT_EQ(check.refused, c.refused) << c.what;
        EXPECT_EQ(check.askNearTwoGiB, c.askNearTwoGiB) << c.what;
        EXPECT_EQ(check.askLowMemory, c.askLowMemory) << c.what;
    }
}

} // namespace
