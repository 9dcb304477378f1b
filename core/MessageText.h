#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/TextFormat.h"

// Size of each of the application's message buffers, NUL included.
constexpr size_t kMessageBufferSize = 2000;

// Copies `text` into `buffer`, cut where it must be so that it fits with its
// NUL, never inside a UTF-8 character. Returns the buffer.
char* CopyToMessageBuffer(std::span<char> buffer, std::string_view text);

// Loads text `id` of the active language and, when arguments are given,
// formats it with them through the safe formatter (a translated text cannot
// make it read what was not passed), then copies it into `buffer`.
// Returns the buffer.
char* FormatMessageText(std::span<char> buffer, uint32_t id,
                        std::initializer_list<platform::FormatArgument> arguments = {});
