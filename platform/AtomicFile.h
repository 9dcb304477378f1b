#pragma once
// Replaces a file as a whole or not at all: the new contents go to a
// temporary file in the same folder, every write is checked, the data are
// flushed to the disk and the temporary file is renamed over the old one.
// Until then the old file stays as it was; a failure removes the temporary
// file and leaves the old one untouched.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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
    // Writes all of `data`; false (and every later write and the commit
    // fail) when the system takes less.
    bool write(const void* data, size_t count);
    // Flushes and closes the temporary file and puts it in the old file's
    // place with the old file's permissions; false when any step failed, and
    // then the temporary file is gone.
    bool commit();
    // The system's error number of the first failure, 0 when none.
    int error() const { return m_error; }

private:
    bool fail(int error);
    void discard();

    std::string m_target; // the file replaced (a link's target)
    std::string m_temporary;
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

} // namespace platform
