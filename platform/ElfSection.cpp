/*
 * Copies one named section out of a 64-bit little-endian ELF file without loading it.
 * ReadElfSection goes from the file header to the section headers, from there to the table of
 * section names, and then compares names until one matches. Offsets and sizes come from the file
 * itself, so each read goes through ElfFile::Read, which checks them against the file's size
 * before it allocates.
 */
#include "platform/ElfSection.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/RecordIO.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {

constexpr size_t kFileHeaderSize = 64;
constexpr size_t kSectionHeaderSize = 64;
constexpr uint32_t kNoBits = 8; // a section that occupies no bytes of the file
constexpr size_t kLargestNameTable = 1 << 20;

class ElfFile {
public:
    explicit ElfFile(const std::string& path)
        : m_fd(OpenRegularFile(path, &m_size))
    {
    }
    ~ElfFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // `count` bytes at `offset`, when the file holds them.
    std::optional<std::vector<uint8_t>> Read(uint64_t offset, uint64_t count)
    {
        // Subtracting after the offset check avoids a sum that could wrap: in a file of 100 bytes,
        // offset 90 leaves 10, so a count of 20 is refused.
        if (m_fd < 0 || offset > m_size || count > m_size - offset)
            return std::nullopt;
        std::vector<uint8_t> bytes(count);
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(m_fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file ended before the size noted at opening, so a partial result is
            // dropped.
            if (n <= 0)
                return std::nullopt;
            done += static_cast<size_t>(n);
        }
        return bytes;
    }

private:
    uint64_t m_size = 0; // before m_fd, whose opening sets it
    int m_fd = -1;
};

struct Section {
    uint32_t name = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The caller keeps `index` below the number of headers read. Offset and size are read as signed
// and cast back, so a negative value turns huge and fails the later bounds checks.
Section SectionAt(const std::vector<uint8_t>& headers, size_t index)
{
    RecordReader r(headers.data() + index * kSectionHeaderSize, kSectionHeaderSize);
    Section s;
    r.readUInt32(s.name);
    r.readUInt32(s.type);
    r.skip(16); // flags, address
    int64_t offset = 0, size = 0;
    r.readInt64(offset);
    r.readInt64(size);
    s.offset = static_cast<uint64_t>(offset);
    s.size = static_cast<uint64_t>(size);
    return s;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadElfSection(const std::string& path, std::string_view name, size_t maxBytes)
{
    ElfFile file(path);
    const auto header = file.Read(0, kFileHeaderSize);
    static const uint8_t kMagic[] = {0x7F, 'E', 'L', 'F', 2 /* 64-bit */, 1 /* little-endian */};
    if (!header || std::memcmp(header->data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    RecordReader r(*header);
    r.seek(0x28);
    int64_t sectionTable = 0;
    uint16_t entrySize = 0, count = 0, namesIndex = 0;
    r.readInt64(sectionTable);
    r.seek(0x3A);
    r.readUInt16(entrySize);
    r.readUInt16(count);
    r.readUInt16(namesIndex);
    // The index test also refuses a count of 0, so the SectionAt call for the names stays inside
    // the headers.
    if (!r.ok() || entrySize != kSectionHeaderSize || namesIndex >= count)
        return std::nullopt;
    const auto headers = file.Read(static_cast<uint64_t>(sectionTable), uint64_t(count) * kSectionHeaderSize);
    if (!headers)
        return std::nullopt;
    const Section names = SectionAt(*headers, namesIndex);
    if (names.size > kLargestNameTable)
        return std::nullopt;
    const auto nameTable = file.Read(names.offset, names.size);
    if (!nameTable)
        return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        const Section section = SectionAt(*headers, i);
        if (section.name >= nameTable->size())
            continue;
        const char* start = reinterpret_cast<const char*>(nameTable->data()) + section.name;
        const size_t length = strnlen(start, nameTable->size() - section.name);
        // A name must end in a zero byte inside the table: in a table of 10 bytes, a name at 6
        // with length 4 reaches the end unterminated and is skipped, even if its letters match.
        if (std::string_view(start, length) != name || section.name + length == nameTable->size())
            continue;
        // The first section of that name decides, and a later one is not tried. An empty section
        // gives an empty vector, not nullopt.
        if (section.type == kNoBits || section.size > maxBytes)
            return std::nullopt;
        return file.Read(section.offset, section.size);
    }
    return std::nullopt;
}

// Looks at the first four bytes alone, so a 32-bit or big-endian ELF file passes here although
// ReadElfSection refuses it. The literal is split because E is a hex digit and would otherwise
// join the \x7F escape.
bool IsElfFile(const std::string& path)
{
    const auto magic = ElfFile(path).Read(0, 4);
    return magic &&
        std::memcmp(magic->data(),
                    "\x7F"
                    "ELF",
                    4) == 0;
}

} // namespace platform
