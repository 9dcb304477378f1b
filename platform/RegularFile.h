#pragma once
// Opening files that come from outside: only regular files (links followed)
// are read, and opening never waits, as it would on a FIFO without a writer.
// A FIFO, a device or a folder is refused like a file that cannot be opened,
// so no reader hangs on it or reads it without end.
//
// Every text file from outside is read through `TextFileReader` (or
// `ReadTextFile`, which uses it): a UTF-8 byte-order mark at the start of the
// file, as some editors write one, is no part of the text and is skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace platform {

// A descriptor of `path` open for reading, or -1 when it cannot be opened or
// is no regular file; its size goes to `size` when given. The caller closes it.
int OpenRegularFile(const std::string& path, uint64_t* size = nullptr);

// A regular text file read from its start in pieces, without the byte-order
// mark it may begin with.
class TextFileReader {
public:
    explicit TextFileReader(const std::string& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False when the file cannot be opened or is no regular file.
    bool opened() const { return m_fd >= 0; }
    // The file's size when it was opened, the mark included.
    uint64_t size() const { return m_size; }
    // Reads up to `count` bytes of the text into `buffer`: how many, 0 at the
    // end of the file, -1 when reading fails.
    ssize_t Read(char* buffer, size_t count);

private:
    int m_fd;
    uint64_t m_size = 0;
    bool m_started = false;
    // Bytes read at the start that were no mark, handed out first.
    std::string m_head;
};

enum class TextFileRead {
    Ok,
    CannotOpen,  // missing, unreadable, or no regular file
    LineTooLong, // a line runs past the limit; the rest is not read
    OutOfMemory, // `text` is left empty
};

// The whole of a regular text file (without its byte-order mark), read only
// as long as no line (ended by CR or LF) runs past `maxLineLength` characters.
TextFileRead ReadTextFile(const std::string& path, size_t maxLineLength, std::string& text);

} // namespace platform
