#pragma once
// The one message that a later start of the program sends to the program
// already running for the same user and display: the absolute path of a
// project file to open there. One message per connection: a length (4 bytes,
// little-endian), then the path's bytes; the receiver answers with one
// receipt byte, and for a path it took, with a second one once it begins to
// open the project.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr size_t kHandOffPathLimit = 4096;
inline constexpr size_t kHandOffLengthSize = 4;

enum class HandOffReceipt : uint8_t {
    Accepted = 1, // the path is taken, to be opened as a project
    Refused = 2,
    Opening = 3, // after Accepted: the project is being opened now
};

enum class HandOffRead {
    Incomplete, // more bytes are to come
    Complete,   // `path` holds the message
    Refused,    // not a message this program takes; the connection ends
};

struct HandOffMessage {
    HandOffRead state = HandOffRead::Incomplete;
    std::string path;
};

std::vector<uint8_t> EncodeHandOffMessage(std::string_view path);

// Reads the bytes that a connection has brought so far. A message is refused
// as soon as its length is out of bounds, when more bytes follow it, and when
// its path is not absolute or holds a NUL. Whether the path names a file is
// not checked here.
HandOffMessage ReadHandOffMessage(std::span<const uint8_t> bytes);

} // namespace platform
