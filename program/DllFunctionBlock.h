#pragma once
// The clipboard block of user library function declarations
// (CF_CURVIDORDLLFUNCTIONS): an int32 count, then per declaration the
// library path, the exported name and the name in programs, each ending in a
// NUL, and the int32 argument count directly after the third NUL, all
// little-endian and unaligned.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace program {

// The limits of a declaration's fields.
constexpr size_t kMaxDllPathLength = 500;
constexpr size_t kMaxDllExportLength = 500;
constexpr size_t kMaxDllProgramNameLength = 50;
constexpr int32_t kMaxDllArgumentCount = 20;

struct DllDeclaration {
    std::string path;          // the library file, as typed or browsed
    std::string exportName;    // the function's name in the library
    std::string programName;   // the name programs call it by
    int32_t argumentCount = 1; // n >= 0: n values; n < 0: -n addresses

    bool operator==(const DllDeclaration&) const = default;
};

// The block of `declarations`, its size 4 + the sum of (the three lengths +
// 3 + 4).
std::vector<uint8_t> WriteDllFunctionBlock(std::span<const DllDeclaration> declarations);

// The declarations of a block; nothing when the block is not one: shorter
// than its count says, a text that does not end inside it, a field beyond
// its limit, an argument count outside -20 to 20, or bytes left over.
std::optional<std::vector<DllDeclaration>> ReadDllFunctionBlock(std::span<const uint8_t> block);

} // namespace program
