#pragma once
// Opening files that come from outside: only regular files (links followed)
// are read, and opening never waits, as it would on a FIFO without a writer.
// A FIFO, a device or a folder is refused like a file that cannot be opened,
// so no reader hangs on it or reads it without end.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A descriptor of `path` open for reading, or -1 when it cannot be opened or
// is no regular file; its size goes to `size` when given. The caller closes it.
int OpenRegularFile(const std::string& path, uint64_t* size = nullptr);

enum class TextFileRead {
    Ok,
    CannotOpen,  // missing, unreadable, or no regular file
    LineTooLong, // a line runs past the limit; the rest is not read
    OutOfMemory, // `text` is left empty
};

// The whole of a regular text file, read only as long as no line (ended by
// CR or LF) runs past `maxLineLength` characters.
TextFileRead ReadTextFile(const std::string& path, size_t maxLineLength, std::string& text);

} // namespace platform
