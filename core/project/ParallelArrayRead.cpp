/*
 * Plans all reads first, then carries them out on several threads. CutIntoPieces lays out the
 * pieces before any thread starts, and after that the plan is only read; the threads share just
 * the byte count and the two flags. ParallelFor runs readPiece for each piece and calls report for
 * the progress, and the flags decide the result once it returns.
 */
#include "core/project/ParallelArrayRead.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/ParallelFor.h"

namespace {

// One read of a piece: `bytes` at `offset` of the source into `target`.
struct PieceRead {
    uint64_t offset = 0;
    size_t bytes = 0;
    uint8_t* target = nullptr;
};

// The reads of all pieces in order; piece i is reads [starts[i], starts[i + 1]).
struct Pieces {
    std::vector<PieceRead> reads;
    // Holds one entry more than there are pieces and begins with 0, so count() is 0 when there is
    // nothing to read.
    std::vector<size_t> starts;
    uint64_t bytes = 0;

    size_t count() const { return starts.size() - 1; }
    std::span<const PieceRead> of(size_t piece) const
    {
        return std::span(reads).subspan(starts[piece], starts[piece + 1] - starts[piece]);
    }
};

// Cuts the arrays into reads that end where a target reaches a multiple of
// `pieceBytes`, and into pieces at those ends.
Pieces CutIntoPieces(std::span<const ArrayPlace> arrays, size_t pieceBytes)
{
    Pieces pieces;
    pieces.starts.push_back(0);
    for (const ArrayPlace& array : arrays) {
        uint8_t* target = static_cast<uint8_t*>(array.target);
        for (uint64_t done = 0; done < array.bytes;) {
            const uintptr_t at = reinterpret_cast<uintptr_t>(target + done);
            // With pieces of 100 bytes, a target at address 250 and 120 bytes to read, the first
            // read takes 50 and closes a piece. The other 70 end short of the next multiple, so
            // the piece stays open and the next array's reads join it.
            const uintptr_t toEnd = pieceBytes - at % pieceBytes;
            const size_t bytes = static_cast<size_t>(std::min<uint64_t>(array.bytes - done, toEnd));
            pieces.reads.push_back({array.offset + done, bytes, target + done});
            done += bytes;
            if (bytes == toEnd)
                pieces.starts.push_back(pieces.reads.size());
        }
        pieces.bytes += array.bytes;
    }
    // Closes a last piece that ended before a multiple; without this its reads would belong to no
    // piece.
    if (pieces.starts.back() != pieces.reads.size())
        pieces.starts.push_back(pieces.reads.size());
    return pieces;
}

} // namespace

ParallelReadResult ReadArraysInParallel(ByteSource& source, std::span<const ArrayPlace> arrays, int threads,
                                        const ProjectProgress& progress, size_t pieceBytes)
{
    // At least 1, since the cutting takes addresses modulo this size.
    const Pieces pieces = CutIntoPieces(arrays, std::max<size_t>(pieceBytes, 1));
    std::atomic<uint64_t> done{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false}; // written by the calling thread only
    const auto readPiece = [&](int32_t piece) {
        for (const PieceRead& read : pieces.of(static_cast<size_t>(piece))) {
            // Relaxed order is enough because the flags only cut work short; they do not announce
            // that target bytes are ready.
            if (failed.load(std::memory_order_relaxed) || stopped.load(std::memory_order_relaxed))
                return;
            // Runs on several threads at once, so the source's readAt must allow concurrent calls.
            // Any short read counts as a failure.
            if (source.readAt(read.offset, read.target, read.bytes) != read.bytes) {
                failed.store(true, std::memory_order_relaxed);
                return;
            }
            done.fetch_add(read.bytes, std::memory_order_relaxed);
        }
    };
    // Needs no atomic, as only the calling thread runs report.
    uint64_t reported = 0;
    const auto report = [&] {
        const uint64_t now = done.load(std::memory_order_relaxed);
        if (!progress || stopped.load(std::memory_order_relaxed) || now == reported)
            return; // nothing new
        reported = now;
        if (!progress(static_cast<int64_t>(now), static_cast<int64_t>(pieces.bytes)))
            stopped.store(true, std::memory_order_relaxed);
    };
    platform::ParallelFor(static_cast<int32_t>(pieces.count()), threads, readPiece, report);
    // A stop takes precedence when a read failed as well.
    if (stopped.load())
        return ParallelReadResult::Stopped;
    return failed.load() ? ParallelReadResult::Failed : ParallelReadResult::Read;
}
