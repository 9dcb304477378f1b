#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

// A fixed, NUL-terminated text buffer of N bytes, as the settings and the
// project file keep texts.
template <size_t N> using FixedText = std::array<char, N>;

// Stores `text` cut to N - 1 bytes and clears the rest of the buffer.
template <size_t N> void SetFixedText(FixedText<N>& buffer, std::string_view text)
{
    buffer.fill('\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), N - 1));
}

// The text as a write keeps it: a text that fills the buffer without its
// NUL (a hand-made or damaged file) reads as its first N - 1 bytes, which
// SetFixedText stores back.
template <size_t N> std::string_view FixedTextView(const FixedText<N>& buffer)
{
    return std::string_view(buffer.data(), strnlen(buffer.data(), N - 1));
}
