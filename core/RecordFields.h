#pragma once
// Fixed-size records whose layout is described once. A record lists its
// fields in their stored order in a static member template
//
//     template <typename Fields, typename Self> static void VisitFields(Fields& f, Self& r)
//     {
//         f(r.count);     // the field's C++ type gives its width
//         f(r.alignment); // std::array<uint8_t, 4>: bytes kept as they are
//         f(r.name);      // a fixed text: its N bytes
//     }
//
// and that one description writes the record's little-endian image, reads it
// back and gives its size, whatever this machine's alignment. Fields are
// int16, int32 and double values, fixed texts (std::array<char, N>), raw
// bytes (std::array<uint8_t, N>), arrays of these and nested records. Every
// byte of an image belongs to a field, alignment and the bytes after a text's
// NUL included, so an image read and written again is the same image.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/RecordIO.h"

template <typename Record, typename Fields>
concept VisitableRecord = requires(Fields& fields, Record& record)
{
    Record::VisitFields(fields, record);
};

// Appends the fields to an image.
class RecordFieldWriter {
public:
    explicit RecordFieldWriter(platform::RecordWriter& out)
        : m_out(out)
    {
    }

    void operator()(int16_t value) { m_out.writeInt16(value); }
    void operator()(int32_t value) { m_out.writeInt32(value); }
    void operator()(double value) { m_out.writeDouble(value); }
    template <size_t N> void operator()(const std::array<char, N>& text) { m_out.writeBytes(text.data(), N); }
    template <size_t N> void operator()(const std::array<uint8_t, N>& bytes) { m_out.writeBytes(bytes.data(), N); }
    template <typename T, size_t N> void operator()(const T (&items)[N])
    {
        for (const T& item : items)
            (*this)(item);
    }
    template <typename Record>
    requires VisitableRecord<const Record, RecordFieldWriter>
    void operator()(const Record& record) { Record::VisitFields(*this, record); }

private:
    platform::RecordWriter& m_out;
};

// Reads the fields from an image; a short image fails the read (see ok()).
// Texts are taken as they stand: a text without its NUL is for the caller to
// refuse.
class RecordFieldReader {
public:
    explicit RecordFieldReader(platform::RecordReader& in)
        : m_in(in)
    {
    }

    void operator()(int16_t& value) { m_in.readInt16(value); }
    void operator()(int32_t& value) { m_in.readInt32(value); }
    void operator()(double& value) { m_in.readDouble(value); }
    template <size_t N> void operator()(std::array<char, N>& text) { m_in.readBytes(text.data(), N); }
    template <size_t N> void operator()(std::array<uint8_t, N>& bytes) { m_in.readBytes(bytes.data(), N); }
    template <typename T, size_t N> void operator()(T (&items)[N])
    {
        for (T& item : items)
            (*this)(item);
    }
    template <typename Record>
    requires VisitableRecord<Record, RecordFieldReader>
    void operator()(Record& record) { Record::VisitFields(*this, record); }
    bool ok() const { return m_in.ok(); }

private:
    platform::RecordReader& m_in;
};

template <typename Record> void WriteRecord(platform::RecordWriter& out, const Record& record)
{
    RecordFieldWriter fields(out);
    fields(record);
}

// Reads `record` from `in`; false when the image is short (the record is
// then only partly read).
template <typename Record> bool ReadRecord(platform::RecordReader& in, Record& record)
{
    RecordFieldReader fields(in);
    fields(record);
    return fields.ok();
}

// The little-endian image of `record`.
template <typename Record> std::vector<uint8_t> RecordImage(const Record& record)
{
    platform::RecordWriter out;
    WriteRecord(out, record);
    return out.take();
}
