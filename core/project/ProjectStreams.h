#pragma once
// The byte streams of a project file: a reader that takes the file in order
// through a buffer of its own, so that a file of any size is read with
// little memory beside what it holds, and a writer that gathers small items
// in a buffer and passes large arrays straight through. Every read is checked
// against the bytes left in the file; every write against what the reader
// can take back (a line longer than the reader's buffer is not written).
// Large arrays go a stretch at a time, and a progress set on the stream
// hears each stretch: a read or write of any size answers it in short steps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteImage.h"
#include "core/RecordFields.h"
#include "platform/FileWrite.h"
#include "platform/RecordIO.h"

// Where the bytes come from: a file or a block in memory. Reads may come
// from several threads at once (ParallelArrayRead.h).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Reads up to `count` bytes at `offset`; the number read, short only at
    // the end or on a failure.
    virtual size_t readAt(uint64_t offset, void* target, size_t count) = 0;
    // Reads `count` bytes at `offset` into `target` and the `thenCount` bytes
    // after them into `then`, in one read where the source can (a read costs
    // a file a system call): the number read in all, short as above.
    virtual size_t readAt(uint64_t offset, void* target, size_t count, void* then, size_t thenCount);
};

class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data))
        , m_size(size)
    {
    }
    uint64_t size() const override { return m_size; }
    using ByteSource::readAt;
    size_t readAt(uint64_t offset, void* target, size_t count) override;

private:
    const uint8_t* m_data;
    size_t m_size;
};

// A regular file opened for reading; isOpen() is false when it cannot be
// opened or is no regular file.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    uint64_t size() const override { return m_size; }
    size_t readAt(uint64_t offset, void* target, size_t count) override;
    size_t readAt(uint64_t offset, void* target, size_t count, void* then, size_t thenCount) override;

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// The longest line a reader's buffer of `bufferSize` bytes takes whole: the
// buffer holds the line, its LF and a terminator.
constexpr size_t LongestLine(size_t bufferSize)
{
    return bufferSize - 2;
}

// Hears how far a long read or write of a project file has come: `done` of
// `total` (bytes of the file, or stored times of its model data). False stops
// the step: the program is closing.
using ProjectProgress = std::function<bool(int64_t done, int64_t total)>;

// The bytes a large array goes in between two reports to the progress.
inline constexpr size_t kProgressStretch = size_t{1} << 20;

class ProjectInput {
public:
    static constexpr size_t kBufferSize = size_t{1} << 20;

    explicit ProjectInput(ByteSource& source);

    uint64_t position() const { return m_position; }
    uint64_t size() const { return m_size; }
    uint64_t remaining() const { return m_size - m_position; }
    bool ok() const { return !m_failed; }
    // Marks the input as failed (every later read fails too); returns false.
    bool Fail();

    // `progress` hears the position against the size after every stretch of
    // a large read and at each Report(). A stop fails the input; stopped()
    // then tells it from a file that does not hold what is read.
    void SetProgress(ProjectProgress progress) { m_progress = std::move(progress); }
    bool Report();
    bool stopped() const { return m_stopped; }

    bool ReadBytes(void* target, size_t count);
    // `count` numbers into `values`, which grows a stretch at a time as they
    // come: a count the bytes left cannot hold is refused before anything is
    // made for it, and a large array takes its memory as it is read.
    template <typename Number> bool ReadNumbers(std::vector<Number>& values, size_t count)
    {
        values.clear();
        if (m_failed || count > remaining() / sizeof(Number))
            return Fail();
        values.reserve(count);
        while (values.size() < count) {
            const size_t from = values.size();
            values.resize(std::min(count, from + kProgressStretch / sizeof(Number)));
            if (!ReadBytes(values.data() + from, (values.size() - from) * sizeof(Number)))
                return false;
        }
        return true;
    }
    bool Skip(uint64_t count);
    bool Seek(uint64_t position);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    // A line: its bytes up to the LF, at most LongestLine(bufferSize) of them.
    bool ReadLine(std::string& line, size_t bufferSize);
    // An int32 byte count, then the bytes.
    bool ReadCountedText(std::string& text);
    // The bytes up to a zero byte, which is read too; the text keeps the
    // first `keep` of them.
    bool ReadTerminatedText(std::string& text, size_t keep = SIZE_MAX);

    template <typename Record> bool ReadRecord(Record& record)
    {
        return ParseItem([&record](platform::RecordReader& reader) { return ::ReadRecord(reader, record); });
    }
    template <size_t Size> bool ReadImage(ByteImage<Size>& image) { return ReadBytes(image.data(), Size); }

    // Reads an item whose length shows only while it is read: `parse` takes
    // it from a reader over the bytes ahead and returns false when they do
    // not hold it. The bytes ahead grow until it succeeds or reach the end of
    // the file.
    template <typename Parse> bool ParseItem(Parse parse)
    {
        for (uint64_t want = kFirstWindow;; want *= 2) {
            const size_t window = static_cast<size_t>(std::min(want, remaining()));
            if (!Ensure(window))
                return false;
            platform::RecordReader reader(Current(), window);
            if (parse(reader)) {
                m_position += reader.offset();
                ReleaseLargeBuffer();
                return true;
            }
            if (window == remaining()) {
                ReleaseLargeBuffer();
                return Fail();
            }
        }
    }

private:
    static constexpr uint64_t kFirstWindow = uint64_t{1} << 16;

    // The buffer holds the `count` bytes at the position (false past the end).
    bool Ensure(size_t count);
    const uint8_t* Current() const { return m_buffer.data() + (m_position - m_bufferStart); }
    void ReleaseLargeBuffer();

    ByteSource& m_source;
    uint64_t m_size;
    uint64_t m_position = 0;
    std::vector<uint8_t> m_buffer;
    uint64_t m_bufferStart = 0; // file offset of m_buffer[0]
    size_t m_buffered = 0;      // valid bytes in m_buffer
    bool m_failed = false;
    ProjectProgress m_progress;
    bool m_stopped = false;
};

// Where the bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const void* data, size_t count) = 0;
    // The pieces in their order: sinks that can take many at once do.
    virtual bool write(std::span<const platform::WritePiece> pieces);
    // False for a sink that only counts what it is given: nothing need be
    // copied for it.
    virtual bool keepsBytes() const { return true; }
};

// Takes every byte and keeps none: for the size of what would be written.
class ByteCounter : public ByteSink {
public:
    using ByteSink::write;
    bool write(const void*, size_t) override { return true; }
    bool keepsBytes() const override { return false; }
};

class VectorSink : public ByteSink {
public:
    using ByteSink::write;
    bool write(const void* data, size_t count) override;
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Writes to an open file descriptor, which stays open.
class FileSink : public ByteSink {
public:
    explicit FileSink(int fd)
        : m_fd(fd)
    {
    }
    bool write(const void* data, size_t count) override;
    bool write(std::span<const platform::WritePiece> pieces) override;

private:
    int m_fd;
};

class ProjectOutput {
public:
    enum class Failure {
        None,
        Unreadable, // an item the reader could not take back (a line too long, a text with its terminator)
        Io,         // the sink refused bytes
        Stopped,    // the writer's caller stopped it
    };

    explicit ProjectOutput(ByteSink& sink);

    // The bytes taken so far, those not yet handed to the sink included.
    uint64_t position() const { return m_written + m_pending; }
    // `progress` hears the position against `total` after every stretch of a
    // large write and at each Report(); a stop fails the output as Stopped.
    void SetProgress(ProjectProgress progress, uint64_t total);
    bool Report();

    void WriteBytes(const void* data, size_t count);
    // Bytes that stay where they are until the output is flushed (the arrays
    // of the model data): they go to the sink from their place, together
    // with the bytes around them.
    void WriteInPlace(const void* data, size_t count);
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    // The first `count` of `values`, and zeros for any they lack.
    template <typename Number> void WriteNumbers(const std::vector<Number>& values, size_t count)
    {
        const size_t held = std::min(count, values.size());
        WriteBytes(values.data(), held * sizeof(Number));
        for (size_t i = held; i < count && ok(); ++i)
            WriteBytes(&kZero<Number>, sizeof(Number));
    }
    // A line the reader of `bufferSize` bytes takes back whole: no LF in it
    // and at most LongestLine(bufferSize) bytes.
    void WriteLine(std::string_view line, size_t bufferSize);
    void WriteCountedText(std::string_view text);
    // The text and a zero byte; the text holds none.
    void WriteTerminatedText(std::string_view text);
    template <typename Record> void WriteRecord(const Record& record)
    {
        platform::RecordWriter writer;
        ::WriteRecord(writer, record);
        WriteBytes(writer.bytes().data(), writer.size());
    }
    template <size_t Size> void WriteImage(const ByteImage<Size>& image) { WriteBytes(image.data(), Size); }

    // Hands the bytes taken to the sink; false when anything failed.
    bool Flush();
    void Fail(Failure failure);
    Failure failure() const { return m_failure; }
    bool ok() const { return m_failure == Failure::None; }

private:
    template <typename Number> static constexpr Number kZero{};

    // Takes `count` bytes at `data` as the next piece for the sink, and hands
    // the pieces over once they make a write of their own.
    void Add(const void* data, size_t count);

    ByteSink& m_sink;
    std::vector<uint8_t> m_buffer;              // copies of small items; never moves
    std::vector<platform::WritePiece> m_pieces; // not yet handed over: parts of m_buffer and arrays in place
    uint64_t m_pending = 0;                     // their bytes
    uint64_t m_written = 0;                     // bytes handed to the sink
    Failure m_failure = Failure::None;
    ProjectProgress m_progress;
    uint64_t m_total = 0;
};
