/*
 * Moves numbers, raw bytes and fixed text fields between a byte image and program values, low byte
 * first whatever the machine's own order. The reader runs a cursor, m_offset, over the image, and
 * a failure stays in m_failed; numbers and raw bytes go through take(), while text, skip and seek
 * make the same kind of check themselves. The writer appends to m_bytes, and patchInt32 goes back
 * to fill in a value that was not known earlier.
 */
#include "RecordIO.h"

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Each byte is widened before it is shifted; promoted to int alone, it would be too narrow for the
// upper bytes of a 64-bit value. The bytes 34 12 give 0x1234.
template <typename Unsigned> Unsigned fromLittleEndian(const uint8_t* bytes)
{
    Unsigned value = 0;
    for (size_t i = 0; i < sizeof(Unsigned); ++i)
        value |= static_cast<Unsigned>(bytes[i]) << (8 * i);
    return value;
}

} // namespace

// Only the pointer is kept, so the bytes must outlive the reader. A null pointer counts as an
// empty image, whatever size is given.
RecordReader::RecordReader(const void* data, size_t size)
    : m_data(static_cast<const uint8_t*>(data))
    , m_size(data ? size : 0)
{
}

// Comparing with remaining(), instead of adding `count` to the offset, keeps a huge count from
// wrapping around. It relies on m_offset staying at or below m_size, which each method that moves
// it must preserve.
bool RecordReader::take(void* target, size_t count)
{
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    std::memcpy(target, m_data + m_offset, count);
    m_offset += count;
    return true;
}

// The zeroed bytes are what makes `value` 0 when take() fails. Signed types are put together
// unsigned and then cast, so FF FF read as int16_t gives -1.
#define CURVIDOR_READ_INTEGER(Name, Type, Unsigned)                                                                    \
    bool RecordReader::Name(Type& value)                                                                               \
    {                                                                                                                  \
        uint8_t bytes[sizeof(Type)] = {};                                                                              \
        bool ok = take(bytes, sizeof(bytes));                                                                          \
        value = static_cast<Type>(fromLittleEndian<Unsigned>(bytes));                                                  \
        return ok;                                                                                                     \
    }

CURVIDOR_READ_INTEGER(readInt8, int8_t, uint8_t)
CURVIDOR_READ_INTEGER(readUInt8, uint8_t, uint8_t)
CURVIDOR_READ_INTEGER(readInt16, int16_t, uint16_t)
CURVIDOR_READ_INTEGER(readUInt16, uint16_t, uint16_t)
CURVIDOR_READ_INTEGER(readInt32, int32_t, uint32_t)
CURVIDOR_READ_INTEGER(readUInt32, uint32_t, uint32_t)
CURVIDOR_READ_INTEGER(readInt64, int64_t, uint64_t)
#undef CURVIDOR_READ_INTEGER

bool RecordReader::readFloat(float& value)
{
    uint32_t bits = 0;
    bool ok = readUInt32(bits);
    value = std::bit_cast<float>(bits);
    return ok;
}

bool RecordReader::readDouble(double& value)
{
    uint8_t bytes[8] = {};
    bool ok = take(bytes, sizeof(bytes));
    value = std::bit_cast<double>(fromLittleEndian<uint64_t>(bytes));
    return ok;
}

bool RecordReader::readBytes(void* target, size_t count)
{
    return take(target, count);
}

bool RecordReader::readFixedText(std::string& text, size_t count)
{
    text.clear();
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    const char* start = reinterpret_cast<const char*>(m_data + m_offset);
    text.assign(start, strnlen(start, count));
    // The cursor passes the whole field, not just its text: "AB" in a field of 8 bytes gives 2
    // characters and moves on by 8.
    m_offset += count;
    return true;
}

bool RecordReader::skip(size_t count)
{
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    m_offset += count;
    return true;
}

bool RecordReader::seek(size_t offset)
{
    // The end itself is a valid target, with nothing left to read there. Seeking does not clear an
    // earlier failure.
    if (m_failed || offset > m_size) {
        m_failed = true;
        return false;
    }
    m_offset = offset;
    return true;
}

// The cast keeps the low 8 bits of each shifted value, so 0x01020304 is appended as 04 03 02 01.
template <typename Unsigned> void RecordWriter::writeUnsigned(Unsigned value)
{
    for (size_t i = 0; i < sizeof(Unsigned); ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void RecordWriter::writeInt8(int8_t value)
{
    writeUnsigned(static_cast<uint8_t>(value));
}
void RecordWriter::writeUInt8(uint8_t value)
{
    writeUnsigned(value);
}
void RecordWriter::writeInt16(int16_t value)
{
    writeUnsigned(static_cast<uint16_t>(value));
}
void RecordWriter::writeUInt16(uint16_t value)
{
    writeUnsigned(value);
}
void RecordWriter::writeInt32(int32_t value)
{
    writeUnsigned(static_cast<uint32_t>(value));
}
void RecordWriter::writeUInt32(uint32_t value)
{
    writeUnsigned(value);
}
void RecordWriter::writeInt64(int64_t value)
{
    writeUnsigned(static_cast<uint64_t>(value));
}
void RecordWriter::writeFloat(float value)
{
    writeUnsigned(std::bit_cast<uint32_t>(value));
}
void RecordWriter::writeDouble(double value)
{
    writeUnsigned(std::bit_cast<uint64_t>(value));
}

void RecordWriter::writeBytes(const void* source, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void RecordWriter::writeFixedText(std::string_view text, size_t count)
{
    if (count == 0)
        return;
    // One byte is kept for the NUL, and a count of 0 had to leave above because count - 1 would
    // wrap. "ABCDEF" in a field of 4 becomes "ABC" and one zero.
    size_t length = std::min(text.size(), count - 1);
    // Text behind an embedded NUL is dropped and its place zeroed; readFixedText would stop at
    // that NUL anyway.
    length = std::min(length, text.find('\0') == std::string_view::npos ? length : text.find('\0'));
    writeBytes(text.data(), length);
    writeZeros(count - length);
}

void RecordWriter::writeZeros(size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
}

void RecordWriter::patchInt32(size_t offset, int32_t value)
{
    // The four bytes must have been written before, for example as a zero: with 10 bytes present,
    // offset 6 is the last that can be patched, and 7 changes nothing.
    if (offset + 4 > m_bytes.size())
        return;
    for (size_t i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

} // namespace platform
