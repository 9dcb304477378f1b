#include "platform/FaultAhead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {

namespace {

// The helper faults in this much at a time (two huge pages), and a stop
// waits for at most one such piece.
constexpr uintptr_t kHugePageBytes = uintptr_t{2} << 20;
constexpr uintptr_t kPiece = 2 * kHugePageBytes;

} // namespace

void FaultAhead::Start(void* begin, size_t bytes)
{
    Stop();
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(begin);
    if (bytes == 0 || start > UINTPTR_MAX - bytes - page)
        return;
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t end = (start + bytes) / page * page;
    if (first >= end)
        return;
    m_stop.store(false, std::memory_order_relaxed);
    m_readerAt.store(first, std::memory_order_relaxed);
    try {
        m_helper = std::thread([this, first, end] { FaultIn(first, end); });
    } catch (const std::system_error&) {
        // The reader faults its pages in itself.
    }
#else
    (void)begin;
    (void)bytes;
#endif
}

void FaultAhead::Stop()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_helper.joinable())
        m_helper.join();
}

void FaultAhead::FaultIn(uintptr_t begin, uintptr_t end)
{
#ifdef MADV_POPULATE_WRITE
    for (uintptr_t at = begin; at < end && !m_stop.load(std::memory_order_relaxed);) {
        // Not the huge page the reader is in: two threads faulting in the
        // same huge page each clear one, and one is thrown away.
        const uintptr_t reader = m_readerAt.load(std::memory_order_relaxed);
        at = std::max(at, (reader / kHugePageBytes + 1) * kHugePageBytes);
        // Pieces end on their size's boundaries, where huge pages end too.
        const uintptr_t to = std::min(end, (at / kPiece + 1) * kPiece);
        if (at >= to)
            break;
        if (madvise(reinterpret_cast<void*>(at), to - at, MADV_POPULATE_WRITE) != 0 && errno != EINTR &&
            errno != EAGAIN)
            return; // the system cannot, or the memory is short: the reader finds out
        at = to;
    }
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace platform
