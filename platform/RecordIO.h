#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads little-endian fields from a byte image. Every read is checked against
// the bytes left: a short read sets the failed state, zeroes a number or text
// target (readBytes leaves its target untouched) and makes every later read fail too, so a caller may read a whole
// record and check ok() once.
class RecordReader {
public:
    RecordReader(const void* data, size_t size);
    explicit RecordReader(const std::vector<uint8_t>& bytes)
        : RecordReader(bytes.data(), bytes.size())
    {
    }

    bool readInt8(int8_t& value);
    bool readUInt8(uint8_t& value);
    bool readInt16(int16_t& value);
    bool readUInt16(uint16_t& value);
    bool readInt32(int32_t& value);
    bool readUInt32(uint32_t& value);
    bool readInt64(int64_t& value);
    bool readFloat(float& value);
    bool readDouble(double& value);
    bool readBytes(void* target, size_t count);
    // A fixed text field of `count` bytes; the text ends at its first NUL.
    bool readFixedText(std::string& text, size_t count);
    bool skip(size_t count);
    bool seek(size_t offset);

    bool ok() const { return !m_failed; }
    size_t offset() const { return m_offset; }
    size_t remaining() const { return m_size - m_offset; }
    size_t size() const { return m_size; }

private:
    bool take(void* target, size_t count);
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_failed = false;
};

// Appends little-endian fields to a byte image.
class RecordWriter {
public:
    void writeInt8(int8_t value);
    void writeUInt8(uint8_t value);
    void writeInt16(int16_t value);
    void writeUInt16(uint16_t value);
    void writeInt32(int32_t value);
    void writeUInt32(uint32_t value);
    void writeInt64(int64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeBytes(const void* source, size_t count);
    // `text` cut to count-1 bytes, NUL-terminated and zero-padded to `count` bytes.
    void writeFixedText(std::string_view text, size_t count);
    void writeZeros(size_t count);
    // Overwrites 4 bytes at `offset` (for counts and sizes known only later).
    void patchInt32(size_t offset, int32_t value);

    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    template <typename Unsigned> void writeUnsigned(Unsigned value);
    std::vector<uint8_t> m_bytes;
};

} // namespace platform
