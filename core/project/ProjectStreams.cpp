/*
 * Moves the bytes of project files between storage and the typed items of the format. On the way
 * in, ProjectInput keeps a window of the source in a buffer for small items and lets arrays pass
 * straight to their target. On the way out, ProjectOutput gathers pieces, which point into its own
 * buffer or into the caller's memory, and hands them to the sink together in large writes. Both
 * remember a failure, after which further reads fail and further writes do nothing, so a caller
 * may check once after several calls.
 */
#include "core/project/ProjectStreams.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/FileWrite.h"
#include "platform/RegularFile.h"

// Numbers are copied byte for byte between memory and file, with no swapping anywhere below.
static_assert(std::endian::native == std::endian::little, "project files are read and written as little-endian");

namespace {

// What a read fetches beyond the bytes an item needs: the small items that
// follow one another come in one read, while an array after them comes
// mostly straight into its place (and a pass that passes over it reads
// little of it).
constexpr size_t kReadAhead = size_t{1} << 12;

// Items read at least this large go from the file straight into their
// place, and arrays written in place at least this large go to the file
// from theirs: a copy costs more.
constexpr size_t kDirectBytes = size_t{1} << 12;

// Items written at least this large go to the file at once, a stretch at a
// time, each heard by the progress.
constexpr size_t kLargeWrite = size_t{1} << 18;

// The bytes the output hands to the sink in one write: the file system
// keeps a file written in pieces this large in large pages, which makes
// writing it and reading it back several times faster than small writes.
constexpr size_t kWriteBytes = size_t{1} << 20;
constexpr size_t kMostPieces = 256; // and the pieces of one write at most

} // namespace

// Fills `target` and goes on into `then` only when `target` is full, so the one sum returned tells
// both parts: with 100 and 50 asked, 120 means a full target and 20 bytes in `then`.
size_t ByteSource::readAt(uint64_t offset, void* target, size_t count, void* then, size_t thenCount)
{
    const size_t n = readAt(offset, target, count);
    return n < count ? n : n + readAt(offset + count, then, thenCount);
}

size_t MemorySource::readAt(uint64_t offset, void* target, size_t count)
{
    // Tested first because the subtraction below would wrap for an offset past the end.
    if (offset >= m_size)
        return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_size - offset));
    std::memcpy(target, m_data + offset, n);
    return n;
}

FileSource::FileSource(const std::string& path)
{
    m_fd = platform::OpenRegularFile(path, &m_size);
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

size_t FileSource::readAt(uint64_t offset, void* target, size_t count)
{
    return readAt(offset, target, count, nullptr, 0);
}

// Reads both parts with one system call where it can. preadv takes its offset as an argument and
// leaves the descriptor's own position alone, so calls don't disturb one another. An error and the
// end of the file both show as a short count, and a file that did not open gives 0.
size_t FileSource::readAt(uint64_t offset, void* target, size_t count, void* then, size_t thenCount)
{
    const size_t total = count + thenCount;
    size_t done = 0;
    // A call may deliver less than asked, so the pieces are built anew from `done` each time. With
    // count 100, thenCount 50 and done 120, the first piece is left out and the second starts 20
    // bytes into `then` with 30 to go.
    while (done < total && m_fd >= 0) {
        iovec pieces[2];
        int pieceCount = 0;
        if (done < count)
            pieces[pieceCount++] = {static_cast<uint8_t*>(target) + done, count - done};
        const size_t thenDone = done > count ? done - count : 0;
        if (thenCount > thenDone)
            pieces[pieceCount++] = {static_cast<uint8_t*>(then) + thenDone, thenCount - thenDone};
        const ssize_t n = ::preadv(m_fd, pieces, pieceCount, static_cast<off_t>(offset + done));
        // A signal interrupted the call before it read anything; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

ProjectInput::ProjectInput(ByteSource& source)
    : m_source(source)
    , m_size(source.size())
{
}

bool ProjectInput::Fail()
{
    m_failed = true;
    return false;
}

// A progress callback that returns false ends the reading like a failure, but m_stopped lets the
// caller tell the two apart.
bool ProjectInput::Report()
{
    if (m_failed)
        return false;
    if (m_progress && !m_progress(static_cast<int64_t>(m_position), static_cast<int64_t>(m_size))) {
        m_stopped = true;
        return Fail();
    }
    return true;
}

// Makes the next `count` bytes lie in one run at Current() without moving m_position. Asking for
// more than the file has left is a failure, found before the buffer grows, so a damaged size
// cannot demand memory beyond the file's own size.
bool ProjectInput::Ensure(size_t count)
{
    if (m_failed || count > remaining())
        return Fail();
    const uint64_t bufferEnd = m_bufferStart + m_buffered;
    if (m_position >= m_bufferStart && m_position + count <= bufferEnd)
        return true;
    // Keep the bytes ahead that are buffered already, then fill up.
    const size_t kept =
        m_position >= m_bufferStart && m_position < bufferEnd ? static_cast<size_t>(bufferEnd - m_position) : 0;
    // Must come before m_bufferStart changes, while Current() still finds the bytes at their old
    // place. The two ranges may overlap, hence memmove.
    if (kept > 0)
        std::memmove(m_buffer.data(), Current(), kept);
    m_bufferStart = m_position;
    m_buffered = kept;
    // The buffer grows to what the items ask for, no further than the file.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(remaining(), uint64_t{count} + kReadAhead));
    if (m_buffer.size() < wanted)
        m_buffer.resize(std::max(wanted, std::min(2 * m_buffer.size(), kBufferSize)));
    // With 4 bytes kept and 8 asked for, far from the end of the file, `wanted` is 8 + 4096 = 4104
    // and 4100 bytes are read behind the kept ones.
    if (wanted > kept)
        m_buffered += m_source.readAt(m_bufferStart + kept, m_buffer.data() + kept, wanted - kept);
    // Missing read-ahead is no failure; only the bytes asked for must be there.
    return m_buffered >= count || Fail();
}

void ProjectInput::ReleaseLargeBuffer()
{
    if (m_buffer.size() <= kBufferSize)
        return;
    // Assigning a new vector gives the memory back, which clear() would not. m_position stays, so
    // bytes dropped here are read again when needed.
    m_buffer = std::vector<uint8_t>();
    m_buffered = 0;
    m_bufferStart = m_position;
}

bool ProjectInput::ReadBytes(void* target, size_t count)
{
    if (m_failed || count > remaining())
        return Fail();
    // An empty text or array may have no target address, so nothing is copied.
    if (count == 0)
        return true;
    if (count < kDirectBytes) {
        if (!Ensure(count))
            return false;
        std::memcpy(target, Current(), count);
        m_position += count;
        return true;
    }
    // Arrays go straight from the source, after what is buffered of them, a
    // stretch at a time.
    const bool heard = count > kBufferSize / 2;
    uint8_t* bytes = static_cast<uint8_t*>(target);
    const uint64_t bufferEnd = m_bufferStart + m_buffered;
    // m_position may lie outside the buffer after Skip or Seek; then nothing in it can be used.
    if (m_position >= m_bufferStart && m_position < bufferEnd) {
        const size_t buffered = static_cast<size_t>(std::min<uint64_t>(count, bufferEnd - m_position));
        std::memcpy(bytes, Current(), buffered);
        bytes += buffered;
        count -= buffered;
        m_position += buffered;
    }
    while (count > 0) {
        const size_t stretch = std::min(count, kProgressStretch);
        // The last stretch brings the buffer's read-ahead with it: the small
        // items after an array cost no read of their own.
        const size_t ahead =
            stretch < count ? 0 : static_cast<size_t>(std::min<uint64_t>(kReadAhead, m_size - m_position - stretch));
        if (m_buffer.size() < ahead)
            m_buffer.resize(std::min(kBufferSize, std::max(ahead, 2 * m_buffer.size())));
        // The read-ahead overwrites the buffer from its front. That is allowed because the bytes
        // buffered for this array were copied out above.
        const size_t read = m_source.readAt(m_position, bytes, stretch, m_buffer.data(), ahead);
        if (read < stretch)
            return Fail();
        bytes += stretch;
        count -= stretch;
        m_position += stretch;
        // Without read-ahead the buffer was not touched, and its start and length still describe
        // it. Otherwise it now holds what came beyond the stretch, possibly less than `ahead`.
        if (ahead > 0) {
            m_bufferStart = m_position;
            m_buffered = read - stretch;
        }
        if (heard && !Report())
            return false;
    }
    return true;
}

// Only the position moves. The buffer stays as it is, and the next Ensure or ReadBytes decides
// from the position whether it still serves.
bool ProjectInput::Skip(uint64_t count)
{
    if (m_failed || count > remaining())
        return Fail();
    m_position += count;
    return true;
}

bool ProjectInput::Seek(uint64_t position)
{
    // The end of the file itself is a valid position; only reading there fails.
    if (m_failed || position > m_size)
        return Fail();
    m_position = position;
    return true;
}

bool ProjectInput::ReadInt32(int32_t& value)
{
    // Set first so that a failed read leaves 0 and not an old value; the float and double readers
    // do the same.
    value = 0;
    return ReadBytes(&value, sizeof value);
}

bool ProjectInput::ReadFloat(float& value)
{
    value = 0.0f;
    return ReadBytes(&value, sizeof value);
}

bool ProjectInput::ReadDouble(double& value)
{
    value = 0.0;
    return ReadBytes(&value, sizeof value);
}

// Reads up to the newline, which is consumed but not stored. The window is the longest allowed
// line plus its newline, so an overlong line fails, and so does a last line without a newline.
bool ProjectInput::ReadLine(std::string& line, size_t bufferSize)
{
    line.clear();
    const size_t window = static_cast<size_t>(std::min<uint64_t>(LongestLine(bufferSize) + 1, remaining()));
    if (!Ensure(window))
        return false;
    const void* end = std::memchr(Current(), '\n', window);
    if (!end)
        return Fail();
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - Current());
    line.assign(reinterpret_cast<const char*>(Current()), length);
    m_position += length + 1;
    return true;
}

bool ProjectInput::ReadCountedText(std::string& text)
{
    text.clear();
    int32_t length = 0;
    // The count is checked against the bytes left before the text is resized, so a damaged count
    // allocates nothing.
    if (!ReadInt32(length) || length < 0 || static_cast<uint64_t>(length) > remaining())
        return Fail();
    text.resize(static_cast<size_t>(length));
    return ReadBytes(text.data(), text.size());
}

// Keeps at most `keep` bytes but reads on to the terminating zero, so that the next item is found.
// With keep 10 and a text of 25 bytes, 10 are stored and the position moves by 26. Reaching the
// end of the file without a zero fails.
bool ProjectInput::ReadTerminatedText(std::string& text, size_t keep)
{
    text.clear();
    for (;;) {
        const size_t window = static_cast<size_t>(std::min<uint64_t>(kBufferSize / 2, remaining()));
        if (window == 0 || !Ensure(window))
            return Fail();
        const void* end = std::memchr(Current(), 0, window);
        const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - Current()) : window;
        // The text never grows past `keep`, so the subtraction cannot wrap; once it is full, 0
        // bytes are appended.
        text.append(reinterpret_cast<const char*>(Current()), std::min(length, keep - text.size()));
        m_position += length;
        if (end) {
            ++m_position;
            return true;
        }
    }
}

bool ByteSink::write(std::span<const platform::WritePiece> pieces)
{
    for (const platform::WritePiece& piece : pieces)
        if (!write(piece.data, piece.count))
            return false;
    return true;
}

bool VectorSink::write(const void* data, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    return true;
}

bool FileSink::write(const void* data, size_t count)
{
    const platform::WritePiece piece{data, count};
    return write(std::span(&piece, 1));
}

bool FileSink::write(std::span<const platform::WritePiece> pieces)
{
    return platform::WriteFully(m_fd, pieces) == 0;
}

ProjectOutput::ProjectOutput(ByteSink& sink)
    : m_sink(sink)
{
    // Pieces hold pointers into this buffer, so it must not reallocate while any are pending.
    // WriteBytes flushes before an item would exceed the capacity.
    m_buffer.reserve(ProjectInput::kBufferSize);
}

void ProjectOutput::Fail(Failure failure)
{
    // The first failure is kept, as later ones may only follow from it.
    if (m_failure == Failure::None)
        m_failure = failure;
}

void ProjectOutput::SetProgress(ProjectProgress progress, uint64_t total)
{
    m_progress = std::move(progress);
    m_total = total;
}

bool ProjectOutput::Report()
{
    if (ok() && m_progress && !m_progress(static_cast<int64_t>(position()), static_cast<int64_t>(m_total)))
        Fail(Failure::Stopped);
    return ok();
}

// Hands the pending pieces to the sink in one write. After a failure they are dropped unwritten.
// Pieces and buffer are emptied together, since the pieces point into the buffer.
bool ProjectOutput::Flush()
{
    if (!m_pieces.empty() && ok() && !m_sink.write(m_pieces))
        Fail(Failure::Io);
    m_written += m_pending;
    m_pending = 0;
    m_pieces.clear();
    m_buffer.clear();
    return ok();
}

void ProjectOutput::Add(const void* data, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    platform::WritePiece* last = m_pieces.empty() ? nullptr : &m_pieces.back();
    // Bytes that directly follow the last piece in memory extend it: three int32 values written in
    // a row into the buffer make one piece of 12 bytes.
    if (last && static_cast<const uint8_t*>(last->data) + last->count == bytes)
        last->count += count;
    else
        m_pieces.push_back({bytes, count});
    m_pending += count;
    if (m_pending >= kWriteBytes || m_pieces.size() >= kMostPieces)
        Flush();
}

void ProjectOutput::WriteBytes(const void* data, size_t count)
{
    if (!ok())
        return;
    // A sink that keeps no bytes only needs their number, so the position advances and nothing is
    // copied.
    if (!m_sink.keepsBytes()) {
        m_written += count;
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (count < kLargeWrite) {
        if (m_buffer.size() + count > m_buffer.capacity())
            Flush();
        const size_t at = m_buffer.size();
        m_buffer.insert(m_buffer.end(), bytes, bytes + count);
        // Last use of the buffer here, as Add may flush and empty it.
        Add(m_buffer.data() + at, count);
        return;
    }
    // The bytes may not stay: written at once, a stretch at a time.
    while (count > 0 && ok()) {
        const size_t stretch = std::min(count, kProgressStretch);
        Add(bytes, stretch);
        // Small items still pending go out in the same write, ahead of this stretch, so the file
        // order holds. If Add has flushed already, this does nothing.
        Flush();
        bytes += stretch;
        count -= stretch;
        Report();
    }
}

// Queues the caller's memory without a copy, so it must stay alive and unchanged until a flush has
// written it; WriteBytes has no such demand. Small data are copied through WriteBytes instead.
void ProjectOutput::WriteInPlace(const void* data, size_t count)
{
    if (count < kDirectBytes || !m_sink.keepsBytes())
        return WriteBytes(data, count);
    const bool heard = count >= kLargeWrite;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (count > 0 && ok()) {
        const size_t stretch = std::min(count, kProgressStretch);
        Add(bytes, stretch);
        bytes += stretch;
        count -= stretch;
        if (heard)
            Report();
    }
}

void ProjectOutput::WriteInt32(int32_t value)
{
    WriteBytes(&value, sizeof value);
}

void ProjectOutput::WriteFloat(float value)
{
    WriteBytes(&value, sizeof value);
}

void ProjectOutput::WriteDouble(double value)
{
    WriteBytes(&value, sizeof value);
}

// Refuses what ReadLine could not read back, a line with a newline inside or one over the length
// limit, and then writes nothing of it.
void ProjectOutput::WriteLine(std::string_view line, size_t bufferSize)
{
    if (line.find('\n') != std::string_view::npos || line.size() > LongestLine(bufferSize))
        return Fail(Failure::Unreadable);
    WriteBytes(line.data(), line.size());
    WriteBytes("\n", 1);
}

void ProjectOutput::WriteCountedText(std::string_view text)
{
    WriteInt32(static_cast<int32_t>(text.size()));
    WriteBytes(text.data(), text.size());
}

void ProjectOutput::WriteTerminatedText(std::string_view text)
{
    // A zero inside the text would end it early when read back.
    if (text.find('\0') != std::string_view::npos)
        return Fail(Failure::Unreadable);
    WriteBytes(text.data(), text.size());
    // The one byte written is the zero that ends the empty literal.
    WriteBytes("", 1);
}
