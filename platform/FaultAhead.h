#pragma once
// Fresh memory that a reader fills in order costs the reader a page fault,
// and the system's clearing of the page, at every page it comes to. A
// FaultAhead has a helper thread fault the pages in ahead of the reader, so
// that the clearing runs on another processor while the reader copies into
// pages cleared before. The helper only asks the system to fault pages in
// (MADV_POPULATE_WRITE): it writes no byte, so what the reader wrote stays.
// Where the system cannot do that, or no thread can be started, nothing is
// done and the reader faults its pages in itself.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace platform {

class FaultAhead {
public:
    FaultAhead() = default;
    ~FaultAhead() { Stop(); }
    FaultAhead(const FaultAhead&) = delete;
    FaultAhead& operator=(const FaultAhead&) = delete;

    // Starts faulting in the whole pages of [begin, begin + bytes), which the
    // caller owns until Stop(), from its start on; a running helper is
    // stopped first.
    void Start(void* begin, size_t bytes);
    // The reader has come to `at`: the helper keeps off the huge page of
    // `at` and goes on after it if it is behind (the pages the reader comes
    // to first it faults in itself).
    void Follow(const void* at) { m_readerAt.store(reinterpret_cast<uintptr_t>(at), std::memory_order_relaxed); }
    // Stops the helper after the piece it is faulting in and waits for it.
    // After Stop the memory may be released.
    void Stop();

private:
    void FaultIn(uintptr_t begin, uintptr_t end);

    std::thread m_helper;
    std::atomic<uintptr_t> m_readerAt{0};
    std::atomic<bool> m_stop{false};
};

} // namespace platform
