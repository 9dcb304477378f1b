#pragma once
// The two sides of a block layout: one visitor function describes the fields
// of a block in order, and runs with a BlockWriter to make the bytes or with
// a BlockReader to take them apart. All integers are little-endian and
// unaligned, texts end with one zero byte.
//
// The reader checks every field as it goes: a count against its capacity and
// against the bytes left, a text against its capacity and its zero byte, a
// counted value against its stated length. The first failure stops it (every
// later read fails too) and remembers where it happened.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "blocks/ParameterRecord.h"
#include "platform/RecordIO.h"

namespace editor {

class BlockWriter {
public:
    static constexpr bool kReading = false;

    void Int16(const int16_t& value) { m_w.writeInt16(value); }
    void Int32(const int32_t& value) { m_w.writeInt32(value); }
    void Double(const double& value) { m_w.writeDouble(value); }
    void Text(const std::string& text, size_t /*capacity*/) { m_w.writeBytes(text.c_str(), text.size() + 1); }
    // The value of `parameter` by the magnitude of `type`.
    void Value(const Parameter& parameter, int kind)
    {
        switch (kind) {
        case PARM_DOUBLE: Double(parameter.number); break;
        case PARM_INT: Int32(parameter.integer); break;
        case PARM_TEXT: Text(parameter.text, kMaxTextBytes); break;
        case PARM_BYTES: m_w.writeBytes(parameter.bytes.data(), parameter.bytes.size()); break;
        default: break;
        }
    }
    void Bytes(const std::vector<uint8_t>& bytes) { m_w.writeBytes(bytes.data(), bytes.size()); }
    bool Count(int /*value*/, int /*limit*/, size_t /*leastBytesEach*/ = 0) { return true; }
    bool Check(bool) { return true; }
    template <typename Vector> void Resize(const Vector&, size_t) { }

    bool ok() const { return true; }
    std::vector<uint8_t> Take() { return m_w.take(); }

private:
    platform::RecordWriter m_w;
};

class BlockReader {
public:
    static constexpr bool kReading = true;

    explicit BlockReader(std::span<const uint8_t> bytes)
        : m_bytes(bytes)
        , m_r(bytes.data(), bytes.size())
    {
    }

    void Int16(int16_t& value) { Note(m_r.readInt16(value)); }
    void Int32(int32_t& value) { Note(m_r.readInt32(value)); }
    void Double(double& value) { Note(m_r.readDouble(value)); }
    // A text of at most `capacity` bytes with its zero byte.
    void Text(std::string& text, size_t capacity)
    {
        text.clear();
        if (!ok())
            return;
        const uint8_t* start = m_bytes.data() + m_r.offset();
        const void* end = m_r.remaining() ? std::memchr(start, 0, std::min(m_r.remaining(), capacity)) : nullptr;
        if (!end)
            return Fail();
        const size_t length = static_cast<const uint8_t*>(end) - start;
        text.assign(reinterpret_cast<const char*>(start), length);
        m_r.skip(length + 1);
    }
    void Value(Parameter& parameter, int kind)
    {
        switch (kind) {
        case PARM_DOUBLE: Double(parameter.number); break;
        case PARM_INT: Int32(parameter.integer); break;
        case PARM_TEXT: Text(parameter.text, kMaxTextBytes); break;
        case PARM_BYTES: CountedBytes(parameter.bytes); break;
        default: break;
        }
    }
    // A count read from the block: within 0..limit, and no more items than
    // the bytes left can hold at `leastBytesEach` bytes per item.
    bool Count(int value, int limit, size_t leastBytesEach = 0)
    {
        const bool fits = value >= 0 && value <= limit &&
            (leastBytesEach == 0 || static_cast<size_t>(value) <= m_r.remaining() / leastBytesEach);
        return Check(fits);
    }
    bool Check(bool condition)
    {
        if (!condition)
            Fail();
        return ok();
    }
    template <typename Vector> void Resize(Vector& vector, size_t size)
    {
        if (ok())
            vector.resize(size);
    }

    bool ok() const { return !m_failed; }
    bool AtEnd() const { return m_r.remaining() == 0; }
    size_t Remaining() const { return m_r.remaining(); }
    // Where reading stopped: the offset of the first field that failed.
    size_t Offset() const { return m_failed ? m_failedAt : m_r.offset(); }

private:
    void CountedBytes(std::vector<uint8_t>& bytes)
    {
        const size_t start = m_r.offset();
        int32_t length = 0;
        Int32(length);
        if (!Check(length >= 4 && length <= kMaxCountedBytes && static_cast<size_t>(length - 4) <= m_r.remaining()))
            return;
        m_r.seek(start);
        bytes.resize(static_cast<size_t>(length));
        m_r.readBytes(bytes.data(), bytes.size());
    }
    void Note(bool read)
    {
        if (!read)
            Fail();
    }
    void Fail()
    {
        if (!m_failed)
            m_failedAt = m_r.offset();
        m_failed = true;
    }

    std::span<const uint8_t> m_bytes;
    platform::RecordReader m_r;
    bool m_failed = false;
    size_t m_failedAt = 0;
};

// One parameter: type, value by the type's magnitude, name and (when the
// block carries them) description.
template <typename Archive, typename P> void VisitParameter(Archive& ar, P& parameter, bool description)
{
    ar.Int16(parameter.type);
    ar.Value(parameter, std::abs(static_cast<int>(parameter.type)));
    ar.Text(parameter.name, kMaxTextBytes);
    if (description)
        ar.Text(parameter.description, kMaxTextBytes);
}

// A record's parameter list: its int16 count, then the parameters.
template <typename Archive, typename Parameters>
void VisitParameters(Archive& ar, Parameters& parameters, bool description)
{
    int16_t count = static_cast<int16_t>(parameters.size());
    ar.Int16(count);
    if (!ar.Count(count, kMaxParameters, description ? 4 : 3))
        return;
    ar.Resize(parameters, count);
    for (auto& parameter : parameters)
        VisitParameter(ar, parameter, description);
}

// A list of names: its int16 count, then the texts.
template <typename Archive, typename Names> void VisitNames(Archive& ar, Names& names, int limit)
{
    int16_t count = static_cast<int16_t>(names.size());
    ar.Int16(count);
    if (!ar.Count(count, limit, 1))
        return;
    ar.Resize(names, count);
    for (auto& name : names)
        ar.Text(name, kMaxTextBytes);
}

// The most bytes one parameter can take in a block.
constexpr size_t LargestParameterBytes(bool description)
{
    return 2 + kMaxCountedBytes + (description ? 2 : 1) * kMaxTextBytes;
}

} // namespace editor
