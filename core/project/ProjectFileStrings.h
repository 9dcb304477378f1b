#pragma once
#include <cstdint>

// Identifiers of the messages about project files.
namespace projectString {
constexpr uint32_t CannotOpen = 2157;
constexpr uint32_t Empty = 2179;
constexpr uint32_t Newer = 2181;
constexpr uint32_t Different = 2182;
constexpr uint32_t Foreign = 2185;
constexpr uint32_t IncorrectFormat = 2189;
constexpr uint32_t Unwritable = 2190;
constexpr uint32_t WriteFailed = 2191;
} // namespace projectString

// Registers the English texts with the module's built-in string table.
// Repeating it is harmless.
void RegisterProjectFileStrings();
