#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the section named `name` of the 64-bit little-endian ELF file
// at `path`, read from the file as data: the file is never loaded or run.
// Nothing when the file is no such ELF file, has no section of that name, or
// the section is larger than `maxBytes` or reaches beyond the file; every
// offset and size of the file is checked against the file before it is used.
std::optional<std::vector<uint8_t>> ReadElfSection(const std::string& path, std::string_view name, size_t maxBytes);

// Whether `path` is a regular file that begins as an ELF file does.
bool IsElfFile(const std::string& path);

} // namespace platform
