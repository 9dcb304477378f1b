#pragma once
// Reads many arrays of a source into their places on several threads at
// once. Copying a file's bytes into fresh memory costs the system a copy out
// of its cache and the clearing of every fresh page, on the thread that
// reads; one thread reading a large project spends most of its time there.
// Here the arrays are cut into pieces, each a run of reads at its own
// offsets, and the threads take one piece after another, so the copies and
// the clearing run side by side. The calling thread reads pieces too and is
// the only one that reports progress.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/project/ProjectStreams.h"

// Where the values of an array lie in the source and where they go.
struct ArrayPlace {
    uint64_t offset = 0; // of the first byte in the source
    uint64_t bytes = 0;
    void* target = nullptr;
};

enum class ParallelReadResult {
    Read,    // every array whole
    Failed,  // a read came back short (the source ends early or failed)
    Stopped, // the progress said so
};

// The bytes of a piece: a piece ends where its targets reach a multiple of
// this, so that two threads never fill the same huge page.
inline constexpr size_t kReadPieceBytes = size_t{4} << 20;

// Reads every array of `arrays` from `source` into its target on up to
// `threads` threads, the calling one among them. `progress` hears the bytes
// read of all on the calling thread between its pieces, when more were read
// since it last heard; once it says stop,
// or a read fails, no thread starts another read, and the progress is not
// heard again. Returns when every thread has ended; after a failure or a
// stop the targets hold what was read, in no particular part.
ParallelReadResult ReadArraysInParallel(ByteSource& source, std::span<const ArrayPlace> arrays, int threads,
                                        const ProjectProgress& progress, size_t pieceBytes = kReadPieceBytes);
