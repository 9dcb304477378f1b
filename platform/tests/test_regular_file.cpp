/*
 * Checks that the file readers take only regular files, keep to a line limit and drop a leading
 * byte-order mark. Each test works in a temporary folder of its own, made before it and removed
 * after it. Test files are written there byte for byte, and the returned path goes straight to the
 * call being checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/DynamicLibrary.h"
#include "platform/ElfSection.h"
#include "platform/RegularFile.h"
#include "platform/testing/TestFifo.h"

namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the Xs, so this has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/regular_file_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string path(const char* name) const { return (m_folder / name).string(); }
    std::string put(const char* name, const std::string& text) const
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Opening truncates, which lets a loop reuse one name.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    fs::path m_folder;
};

TEST_F(RegularFileTest, TextFilesAreReadUntilALineRunsPastTheLimit)
{
    // Each line is exactly at the limit of 5, and CR LF, a lone CR and LF must each end one. If
    // the lone CR did not, the last two lines would join into one over the limit.
    const std::string lines = "12345\r\n12345\r12345\n";
    struct Case {
        std::string text;
        platform::TextFileRead expected;
    };
    const Case cases[] = {
        {lines, platform::TextFileRead::Ok},
        {"", platform::TextFileRead::Ok},
        {"12345\n123456\n", platform::TextFileRead::LineTooLong},
        {std::string(200000, '7'), platform::TextFileRead::LineTooLong},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(platform::ReadTextFile(put("data.txt", c.text), 5, text), c.expected) << c.text.substr(0, 20);
        EXPECT_EQ(text, c.expected == platform::TextFileRead::Ok ? c.text : std::string());
    }
}

// A UTF-8 byte-order mark, as some editors write one, is no part of the text:
// at the very start of the file it is skipped, with any size of read; one
// anywhere else, or a mark cut short, stays. The line limit counts the text.
TEST_F(RegularFileTest, ATextFilesByteOrderMarkIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    // In the fourth case the mark counts as text, which makes 5 bytes, just within the limit. The
    // last literals are split because a hex escape would otherwise take in the digit 1 that
    // follows.
    const struct {
        std::string file;
        std::string text;
    } cases[] = {
        {mark + "0\t1\n", "0\t1\n"},
        {mark, ""},
        {mark + "12345", "12345"},
        {"0" + mark + "1", "0" + mark + "1"},
        {mark + mark + "1", mark + "1"},
        {"\xEF\xBB", "\xEF\xBB"},
        {"\xEF\xBB"
         "1",
         "\xEF\xBB"
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = put("marked.txt", c.file);
        std::string text;
        EXPECT_EQ(platform::ReadTextFile(file, 5, text), platform::TextFileRead::Ok);
        EXPECT_EQ(text, c.text);
        // Reads of 1 and 2 bytes meet the mark in pieces. Read must not return 0 while skipping
        // them, since 0 ends the loop below.
        for (size_t piece : {size_t(1), size_t(2), size_t(4096)}) {
            platform::TextFileReader reader(file);
            ASSERT_TRUE(reader.opened());
            std::string read;
            std::vector<char> buffer(piece);
            for (ssize_t n; (n = reader.Read(buffer.data(), piece)) > 0;)
                read.append(buffer.data(), static_cast<size_t>(n));
            EXPECT_EQ(read, c.text) << piece;
        }
    }
}

// Every reader of outside files, the library loader included.
TEST_F(RegularFileTest, FifosDevicesAndFoldersAreRefusedWithoutWaiting)
{
    TestFifo fifo(path("fifo"));
    ASSERT_TRUE(fifo.made());
    fs::create_symlink("/dev/zero", path("zero.txt"));
    for (const std::string& name : {fifo.path(), path("zero.txt"), m_folder.string(), path("missing.txt")}) {
        std::string text;
        // The results start as the opposite of what is expected, so a call that never ran cannot
        // pass.
        platform::TextFileRead read = platform::TextFileRead::Ok;
        int fd = 0;
        bool elf = true, section = true, library = true;
        EXPECT_TRUE(fifo.ReturnsWithoutWaiting([&] {
            fd = platform::OpenRegularFile(name);
            read = platform::ReadTextFile(name, 50000, text);
            elf = platform::IsElfFile(name);
            section = platform::ReadElfSection(name, ".data", 100).has_value();
            library = platform::DynamicLibrary::open(name) != nullptr;
        })) << name;
        EXPECT_EQ(fd, -1) << name;
        EXPECT_EQ(read, platform::TextFileRead::CannotOpen) << name;
        EXPECT_FALSE(elf || section || library) << name;
    }
    uint64_t size = 0;
    // As a counterpart, a regular file opens, reports its 4 bytes and leaves the descriptor for
    // the caller to close.
    const int fd = platform::OpenRegularFile(put("data.txt", "1 2\n"), &size);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(size, 4u);
    ::close(fd);
}

} // namespace
