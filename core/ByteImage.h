#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A fixed-size record kept as its little-endian byte image, its fields set by
// byte offset. Only records whose owners have not defined their fields yet
// are held this way (SettingsRecords.h); typed records describe their layout
// with RecordFields.h instead.
template <size_t Size> class ByteImage {
public:
    static constexpr size_t size() { return Size; }

    // The NUL-terminated text that starts at `offset` (at most up to the end of the image).
    std::string_view textAt(size_t offset) const
    {
        const char* start = reinterpret_cast<const char*>(m_bytes.data() + offset);
        return std::string_view(start, strnlen(start, Size - offset));
    }

    void setInt16(size_t offset, int16_t value) { setUnsigned(offset, 2, static_cast<uint16_t>(value)); }
    void setInt32(size_t offset, int32_t value) { setUnsigned(offset, 4, static_cast<uint32_t>(value)); }
    void setDouble(size_t offset, double value) { setUnsigned(offset, 8, std::bit_cast<uint64_t>(value)); }
    // Writes `text` and its NUL into a field of `fieldSize` bytes, cutting the text
    // to fieldSize - 1 bytes; the rest of the field is cleared.
    void setText(size_t offset, std::string_view text, size_t fieldSize)
    {
        std::memset(m_bytes.data() + offset, 0, fieldSize);
        std::memcpy(m_bytes.data() + offset, text.data(), std::min(text.size(), fieldSize - 1));
    }

    const uint8_t* data() const { return m_bytes.data(); }
    uint8_t* data() { return m_bytes.data(); }
    const std::array<uint8_t, Size>& bytes() const { return m_bytes; }
    std::array<uint8_t, Size>& bytes() { return m_bytes; }

    bool operator==(const ByteImage&) const = default;

private:
    void setUnsigned(size_t offset, size_t width, uint64_t value)
    {
        for (size_t i = 0; i < width; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    std::array<uint8_t, Size> m_bytes{};
};
