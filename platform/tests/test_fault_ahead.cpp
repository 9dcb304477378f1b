#include "platform/FaultAhead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

// A fresh anonymous mapping, none of its pages faulted in yet.
class FreshMemory {
public:
    explicit FreshMemory(size_t bytes)
        : m_bytes(bytes)
        , m_at(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
    }
    ~FreshMemory()
    {
        if (m_at != MAP_FAILED)
            munmap(m_at, m_bytes);
    }
    bool ok() const { return m_at != MAP_FAILED; }
    uint8_t* at(size_t offset) const { return static_cast<uint8_t*>(m_at) + offset; }

private:
    size_t m_bytes;
    void* m_at;
};

bool Resident(const uint8_t* address)
{
    unsigned char state = 0;
    void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) / kPage * kPage);
    return mincore(page, kPage, &state) == 0 && (state & 1) != 0;
}

// Waits up to ten seconds for the page of `address` to be faulted in.
bool BecomesResident(const uint8_t* address)
{
    for (int i = 0; i < 1000 && !Resident(address); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Resident(address);
}

bool SystemFaultsAhead()
{
#ifdef MADV_POPULATE_WRITE
    FreshMemory probe(kPage);
    return probe.ok() && madvise(probe.at(0), kPage, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

TEST(FaultAhead, FaultsInThePagesAheadAndLeavesWhatTheReaderWrote)
{
    if (!SystemFaultsAhead())
        GTEST_SKIP() << "the system cannot fault pages in ahead";
    constexpr size_t kBytes = size_t{32} << 20, kWritten = size_t{1} << 20;
    FreshMemory memory(kBytes);
    ASSERT_TRUE(memory.ok());
    std::memset(memory.at(0), 7, kWritten); // the reader was there first

    // The helper keeps off the huge page where the reader starts.
    platform::FaultAhead ahead;
    ahead.Start(memory.at(0), kBytes);
    ASSERT_TRUE(BecomesResident(memory.at(kBytes - 1)));
    ahead.Stop();
    const uintptr_t nextHugePage = (reinterpret_cast<uintptr_t>(memory.at(0)) / kHugePage + 1) * kHugePage;
    const size_t helpersPart = nextHugePage - reinterpret_cast<uintptr_t>(memory.at(0));
    std::vector<unsigned char> states((kBytes - helpersPart) / kPage);
    ASSERT_EQ(mincore(memory.at(helpersPart), kBytes - helpersPart, states.data()), 0);
    for (size_t page = 0; page < states.size(); ++page)
        ASSERT_TRUE(states[page] & 1) << page;
    EXPECT_EQ(memory.at(0)[0], 7);
    EXPECT_EQ(memory.at(0)[kWritten - 1], 7);
    EXPECT_EQ(memory.at(0)[kWritten], 0);
    EXPECT_EQ(memory.at(0)[kBytes - 1], 0);
}

TEST(FaultAhead, PassesOverWhatTheReaderPassedAndStopsWhenTold)
{
    if (!SystemFaultsAhead())
        GTEST_SKIP() << "the system cannot fault pages in ahead";
    constexpr size_t kBytes = size_t{1} << 30, kTail = size_t{8} << 20;
    FreshMemory memory(kBytes);
    ASSERT_TRUE(memory.ok());

    // The reader comes near the end at once: the helper goes on from there.
    platform::FaultAhead ahead;
    ahead.Start(memory.at(0), kBytes);
    ahead.Follow(memory.at(kBytes - kTail));
    ASSERT_TRUE(BecomesResident(memory.at(kBytes - 1)));
    ahead.Stop();
    EXPECT_FALSE(Resident(memory.at(kBytes / 2)));

    // Stopped at once, it faults in no more than a piece or two.
    FreshMemory more(kBytes);
    ASSERT_TRUE(more.ok());
    ahead.Start(more.at(0), kBytes);
    ahead.Stop();
    EXPECT_FALSE(Resident(more.at(kBytes / 2)));
    EXPECT_FALSE(Resident(more.at(kBytes - 1)));
}

} // namespace
