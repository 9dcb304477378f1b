#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/atomic_file_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        platform::setAtomicWriteFault(std::nullopt);
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }

    std::string path(const char* name) const { return (m_folder / name).string(); }
    static std::string contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    size_t fileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), {})); }

    static bool writeAll(const std::string& file, const std::string& text)
    {
        platform::AtomicFileWriter writer(file);
        const size_t half = text.size() / 2;
        return writer.isOpen() && writer.write(text.data(), half) &&
            writer.write(text.data() + half, text.size() - half) && writer.commit();
    }

    fs::path m_folder;
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNoTemporaryFile)
{
    const std::string file = path("project.kpf");
    EXPECT_TRUE(writeAll(file, "first"));
    EXPECT_EQ(contents(file), "first");
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(writeAll(file, "second, longer"));
    EXPECT_EQ(contents(file), "second, longer");
    struct stat status { };
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(AtomicFileTest, ReplacesTheTargetOfALinkAndKeepsTheLink)
{
    const std::string target = path("real.kpf");
    const std::string link = path("link.kpf");
    put(target, "old");
    fs::create_symlink(target, link);
    EXPECT_TRUE(writeAll(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(target), "new");
}

TEST_F(AtomicFileTest, EveryFailureLeavesTheOldFileAsItWas)
{
    const std::string file = path("project.kpf");
    using Step = platform::AtomicWriteFault::Step;
    const platform::AtomicWriteFault faults[] = {
        {Step::Write, 0}, {Step::Write, 3}, {Step::Flush, 0}, {Step::Rename, 0}};
    for (const platform::AtomicWriteFault& fault : faults) {
        put(file, "old contents");
        platform::setAtomicWriteFault(fault);
        platform::AtomicFileWriter writer(file);
        ASSERT_TRUE(writer.isOpen());
        writer.write("new ", 4);
        writer.write("contents", 8);
        EXPECT_FALSE(writer.commit()) << static_cast<int>(fault.step) << " " << fault.failAfterBytes;
        EXPECT_NE(writer.error(), 0);
        EXPECT_EQ(contents(file), "old contents");
        EXPECT_EQ(fileCount(), 1u);
    }
}

TEST_F(AtomicFileTest, ReadOnlyFileOrFolderRefusesBeforeAnythingIsWritten)
{
    const std::string file = path("project.kpf");
    put(file, "kept");
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(platform::AtomicFileWriter(file).isOpen());
    EXPECT_EQ(contents(file), "kept");

    if (::geteuid() == 0)
        GTEST_SKIP() << "the super-user creates files in read-only folders";

    ::chmod(file.c_str(), 0644);
    fs::permissions(m_folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(platform::AtomicFileWriter(path("new.kpf")).isOpen());
    EXPECT_EQ(contents(file), "kept");
}

TEST_F(AtomicFileTest, AWriterDroppedWithoutCommitLeavesNothingBehind)
{
    {
        platform::AtomicFileWriter writer(path("never.kpf"));
        ASSERT_TRUE(writer.isOpen());
        writer.write("abc", 3);
    }
    EXPECT_EQ(fileCount(), 0u);
}

} // namespace
