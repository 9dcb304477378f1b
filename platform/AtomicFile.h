#pragma once
// Replaces a file as a whole or not at all: the new contents go to a
// temporary file in the same folder, every write is checked, the data are
// flushed to the disk and the temporary file takes the old one's place in
// one rename. Until then the old file stays as it was; a failure removes the
// temporary file and leaves the old one untouched.
//
// Where the folder's file system has unnamed temporary files, the temporary
// file has no name until it is complete, so a save that is killed leaves
// nothing behind. Elsewhere it is named ".<file>.save-XXXXXX" and locked
// while it is written; every save clears the unlocked ones of its file, which
// saves that were killed left behind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

#include "platform/FileWrite.h"

namespace platform {

class AtomicFileWriter {
public:
    // Creates the temporary file beside `path`. A file at `path` that may not
    // be written (read-only) refuses, as does a folder without room for the
    // temporary file: isOpen() is false then.
    explicit AtomicFileWriter(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // True when the temporary file has no name until it is committed.
    bool writesUnnamed() const { return m_fd >= 0 && m_temporary.empty(); }
    // Writes all of `data`; false (and every later write and the commit
    // fail) when the system takes less.
    bool write(const void* data, size_t count);
    // The pieces in their order, many in one system call.
    bool write(std::span<const WritePiece> pieces);
    // Flushes the temporary file and puts it in the old file's place with the
    // old file's permissions; false when any step failed, and then the
    // temporary file is gone.
    bool commit();
    // The system's error number of the first failure, 0 when none.
    int error() const { return m_error; }

private:
    bool fail(int error);
    bool openUnnamed(mode_t mode);
    bool openNamed(mode_t mode);
    bool linkUnnamed(std::string& name);
    void discard();

    std::string m_target;    // the file replaced (a link's target)
    std::string m_temporary; // the named temporary file, empty for an unnamed one
    int m_fd = -1;
    int m_error = 0;
    bool m_failed = false;
};

// A failure that tests inject into the next writers: the write that would
// pass `failAfterBytes` in total fails, or else the step named.
struct AtomicWriteFault {
    enum class Step { Write, Flush, Rename };
    Step step = Step::Write;
    uint64_t failAfterBytes = 0;
};
// Null clears it.
void setAtomicWriteFault(std::optional<AtomicWriteFault> fault);
// False makes the next writers take named temporary files, as on a file
// system without unnamed ones (for tests).
void setUnnamedTemporaryFiles(bool allowed);

} // namespace platform
