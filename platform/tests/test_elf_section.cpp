#include "platform/ElfSection.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "platform/RecordIO.h"

using platform::ReadElfSection;

namespace {

// A hand-made ELF file: the file header, three section headers (none, the
// name table, ".x_data"), the name table and the five bytes of ".x_data".
struct TinyElf {
    uint64_t sectionTable = 64;
    uint16_t count = 3;
    uint16_t namesIndex = 1;
    uint32_t dataName = 11;
    uint64_t dataOffset = 275;
    uint64_t dataSize = 5;

    std::vector<uint8_t> Bytes() const
    {
        platform::RecordWriter w;
        w.writeBytes("\x7F"
                     "ELF\x02\x01\x01",
                     7);
        w.writeZeros(0x28 - 7);
        w.writeInt64(static_cast<int64_t>(sectionTable));
        w.writeZeros(0x3A - 0x30);
        w.writeUInt16(64);
        w.writeUInt16(count);
        w.writeUInt16(namesIndex);
        auto section = [&](uint32_t name, uint32_t type, uint64_t offset, uint64_t size) {
            w.writeUInt32(name);
            w.writeUInt32(type);
            w.writeZeros(16);
            w.writeInt64(static_cast<int64_t>(offset));
            w.writeInt64(static_cast<int64_t>(size));
            w.writeZeros(24);
        };
        section(0, 0, 0, 0);
        section(1, 3, 256, 19);
        section(dataName, 1, dataOffset, dataSize);
        w.writeBytes("\0.shstrtab\0.x_data\0", 19);
        w.writeBytes("hello", 5);
        return w.take();
    }
};

std::string WriteFile(const std::vector<uint8_t>& bytes)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("elf_section_" + std::to_string(getpid()))).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

} // namespace

TEST(ElfSection, TheNamedSectionIsReadFromTheFile)
{
    const std::string path = WriteFile(TinyElf{}.Bytes());
    EXPECT_EQ(ReadElfSection(path, ".x_data", 100), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(ReadElfSection(path, ".x_dat", 100));
    EXPECT_FALSE(ReadElfSection(path, ".x_data", 4)); // larger than the caller takes
    EXPECT_FALSE(ReadElfSection(path + ".missing", ".x_data", 100));
    std::filesystem::remove(path);
}

TEST(ElfSection, OffsetsAndSizesOutsideTheFileFindNothing)
{
    const std::vector<std::function<void(TinyElf&)>> spoilers = {
        [](TinyElf& e) { e.dataOffset = 276; },       // the data runs past the end
        [](TinyElf& e) { e.dataSize = ~0ull; },       // a size that wraps the offset
        [](TinyElf& e) { e.sectionTable = 1 << 20; }, // section headers beyond the file
        [](TinyElf& e) { e.namesIndex = 3; },         // no such name table
        [](TinyElf& e) { e.dataName = 19; },          // a name beyond the name table
        [](TinyElf& e) { e.count = 0xFFFF; },         // more headers than the file holds
    };
    for (size_t i = 0; i < spoilers.size(); ++i) {
        TinyElf elf;
        spoilers[i](elf);
        const std::string path = WriteFile(elf.Bytes());
        EXPECT_FALSE(ReadElfSection(path, ".x_data", 1000)) << i;
        std::filesystem::remove(path);
    }
    const std::vector<uint8_t> whole = TinyElf{}.Bytes();
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::string path = WriteFile({whole.begin(), whole.begin() + length});
        EXPECT_FALSE(ReadElfSection(path, ".x_data", 1000)) << length;
        std::filesystem::remove(path);
    }
}
