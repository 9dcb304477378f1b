#pragma once
// The two sides of the project file layout (internal to the project file
// code): the section templates describe each section once, in file order,
// and run with a ProjectWriteArchive to write it or with a
// ProjectReadArchive to read it. The reader holds the items of the file's
// version and checks every count against its capacity and the bytes left;
// the writer holds the items of the current version and refuses what its
// reader would refuse.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/project/ProjectReadContext.h"
#include "core/project/ProjectStreams.h"
#include "core/project/ProjectVersion.h"

namespace project_layout {

// Buffers of the reader's lines, by what they hold.
inline constexpr size_t kLineBuffer = 1000;
inline constexpr size_t kTitleBuffer = 200;
inline constexpr size_t kNumberFormatBuffer = 30;
inline constexpr size_t kDelimiterBuffer = 99;
inline constexpr size_t kFormalListBuffer = 5000;

class ProjectReadArchive {
public:
    static constexpr bool kReading = true;

    ProjectReadArchive(ProjectInput& input, const ProjectFileWriter& writer, const ProjectReadContext& context)
        : m_in(input)
        , m_writer(writer)
        , m_context(context)
    {
    }

    bool Holds(ProjectItem item) const { return FileHolds(m_writer, item); }
    const ProjectFileWriter& writer() const { return m_writer; }
    // Files before 1.21 carry their build date and revision in their body.
    void SetBuildStamp(int32_t date, int32_t revision)
    {
        m_writer.buildDate = date;
        m_writer.buildRevision = revision;
    }
    const ProjectReadContext& context() const { return m_context; }

    void Int32(int32_t& value) { m_in.ReadInt32(value); }
    void Double(double& value) { m_in.ReadDouble(value); }
    void Float(float& value) { m_in.ReadFloat(value); }
    void Line(std::string& line, size_t buffer) { m_in.ReadLine(line, buffer); }
    void CountedText(std::string& text) { m_in.ReadCountedText(text); }
    void TerminatedText(std::string& text) { m_in.ReadTerminatedText(text); }
    template <typename R> void Block(R& record) { m_in.ReadRecord(record); }
    template <size_t Size> void Image(ByteImage<Size>& image) { m_in.ReadImage(image); }
    template <size_t Size> void Raw(std::array<uint8_t, Size>& bytes) { m_in.ReadBytes(bytes.data(), Size); }
    // `count` bytes, checked against the bytes left before they are made room for.
    void Bytes(std::vector<uint8_t>& bytes, uint64_t count)
    {
        bytes.clear();
        if (!Check(count <= m_in.remaining()))
            return;
        bytes.resize(static_cast<size_t>(count));
        m_in.ReadBytes(bytes.data(), bytes.size());
    }
    void Skip(uint64_t count) { m_in.Skip(count); }

    // A count within 0..capacity whose items of at least `leastBytes` each
    // fit into the bytes left.
    bool Count(int32_t count, int64_t capacity, uint64_t leastBytes)
    {
        return Check(count >= 0 && count <= capacity &&
                     (leastBytes == 0 || static_cast<uint64_t>(count) <= m_in.remaining() / leastBytes));
    }
    bool Check(bool condition) { return (condition || m_in.Fail()) && ok(); }
    bool ok() const { return m_in.ok(); }

private:
    ProjectInput& m_in;
    ProjectFileWriter m_writer;
    const ProjectReadContext& m_context;
};

class ProjectWriteArchive {
public:
    static constexpr bool kReading = false;

    ProjectWriteArchive(ProjectOutput& output, const ProjectFileWriter& writer)
        : m_out(output)
        , m_writer(writer)
    {
    }

    bool Holds(ProjectItem item) const { return FileHolds(m_writer, item); }
    const ProjectFileWriter& writer() const { return m_writer; }

    void Int32(const int32_t& value) { m_out.WriteInt32(value); }
    void Double(const double& value) { m_out.WriteDouble(value); }
    void Line(const std::string& line, size_t buffer) { m_out.WriteLine(line, buffer); }
    void CountedText(const std::string& text)
    {
        if (Check(text.size() <= INT32_MAX))
            m_out.WriteCountedText(text);
    }
    void TerminatedText(const std::string& text) { m_out.WriteTerminatedText(text); }
    template <typename R> void Block(const R& record) { m_out.WriteRecord(record); }
    template <size_t Size> void Image(const ByteImage<Size>& image) { m_out.WriteImage(image); }
    template <size_t Size> void Raw(const std::array<uint8_t, Size>& bytes) { m_out.WriteBytes(bytes.data(), Size); }
    void Bytes(const std::vector<uint8_t>& bytes, uint64_t count)
    {
        if (Check(bytes.size() == count))
            m_out.WriteBytes(bytes.data(), bytes.size());
    }

    bool Count(int32_t count, int64_t capacity, uint64_t /*leastBytes*/)
    {
        return Check(count >= 0 && count <= capacity);
    }
    bool Check(bool condition)
    {
        if (!condition)
            m_out.Fail(ProjectOutput::Failure::Unreadable);
        return ok();
    }
    bool ok() const { return m_out.ok(); }

private:
    ProjectOutput& m_out;
    ProjectFileWriter m_writer;
};

// A list of items after its int32 count. The reader appends the items as it
// reads them, so nothing is made ahead of what the file holds.
template <typename Archive, typename Vector, typename Visit>
bool VisitList(Archive& ar, Vector& items, int64_t capacity, uint64_t leastBytes, Visit visit)
{
    int32_t count = items.size() <= INT32_MAX ? static_cast<int32_t>(items.size()) : -1;
    ar.Int32(count);
    if (!ar.Count(count, capacity, leastBytes))
        return false;
    if constexpr (Archive::kReading) {
        items.clear();
        for (int32_t i = 0; i < count && ar.ok(); ++i)
            visit(items.emplace_back(), i);
    } else {
        for (size_t i = 0; i < items.size() && ar.ok(); ++i)
            visit(items[i], static_cast<int32_t>(i));
    }
    return ar.ok();
}

} // namespace project_layout
