/*
 * Saves real files through platform::AtomicFileWriter and checks that a save either replaces the
 * whole file or leaves the old one as it was, and which temporary files stay beside it. A save
 * goes from constructing the writer through isOpen and write to commit; dropping the writer
 * earlier abandons it. The fixture gives each test an empty folder. An injected fault and the use
 * of unnamed temporary files are set outside the writer, so a test sets them before opening the
 * writer they are meant for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/atomic_file_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        // These settings do not belong to a writer, so a fault or switch left by one test would
        // otherwise reach the next one in this process.
        platform::setAtomicWriteFault(std::nullopt);
        platform::setUnnamedTemporaryFiles(true);
        // A test may have taken the write permission from the folder, and without it an ordinary
        // user cannot delete the entries inside.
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
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // A save of `file` killed at the middle of its writing, in a child process.
    static void killedSave(const std::string& file, bool named)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (named)
                platform::setUnnamedTemporaryFiles(false);
            platform::AtomicFileWriter writer(file);
            // SIGKILL cannot be caught, so the writer's destructor does not run and only the
            // system can clean up after it.
            writer.write("half of the new", 15);
            ::kill(::getpid(), SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    static bool writeAll(const std::string& file, const std::string& text)
    {
        platform::AtomicFileWriter writer(file);
        // Each save takes two writes: "first" has 5 characters, so 2 go out and then 3. A failed
        // step skips commit.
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
    // A rename onto the link's own path would put a regular file in its place, so both checks are
    // needed to show that the target was replaced.
    EXPECT_TRUE(writeAll(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(target), "new");
}

TEST_F(AtomicFileTest, EveryFailureLeavesTheOldFileAsItWas)
{
    const std::string file = path("project.kpf");
    using Step = platform::AtomicWriteFault::Step;
    // The 3 falls inside the first write of 4 bytes below, the 0 before any byte.
    const platform::AtomicWriteFault faults[] = {
        {Step::Write, 0}, {Step::Write, 3}, {Step::Flush, 0}, {Step::Rename, 0}};
    for (const bool unnamed : {true, false})
        for (const platform::AtomicWriteFault& fault : faults) {
            platform::setUnnamedTemporaryFiles(unnamed);
            put(file, "old contents");
            platform::setAtomicWriteFault(fault);
            platform::AtomicFileWriter writer(file);
            ASSERT_TRUE(writer.isOpen());
            // The results of both writes are ignored, because commit must still report a failure
            // that happened earlier.
            writer.write("new ", 4);
            writer.write("contents", 8);
            EXPECT_FALSE(writer.commit())
                << unnamed << " " << static_cast<int>(fault.step) << " " << fault.failAfterBytes;
            EXPECT_NE(writer.error(), 0);
            EXPECT_EQ(contents(file), "old contents");
            // The writer is still alive here, so any named temporary file must be gone without
            // help from the destructor.
            EXPECT_EQ(fileCount(), 1u);
        }
}

TEST_F(AtomicFileTest, ReadOnlyFileOrFolderRefusesBeforeAnythingIsWritten)
{
    const std::string file = path("project.kpf");
    put(file, "kept");
    ::chmod(file.c_str(), 0444);
    // The folder still allows a rename over this file, so the refusal has to come from the file's
    // own permissions, even for the super-user.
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

TEST_F(AtomicFileTest, AKilledSaveOfAnUnnamedTemporaryFileLeavesNothingBesideTheFile)
{
    const std::string file = path("p.kpf");
    put(file, "old contents");
    {
        platform::AtomicFileWriter writer(file);
        ASSERT_TRUE(writer.isOpen());
        if (!writer.writesUnnamed())
            GTEST_SKIP() << "this folder's file system has no unnamed temporary files";
        writer.write("new", 3);
        EXPECT_EQ(names(), std::vector<std::string>{"p.kpf"}); // nothing named while it is written
        ASSERT_TRUE(writer.commit());
    }
    EXPECT_EQ(contents(file), "new");
    // An unnamed file has no entry in the folder, so the system frees it once the killed process's
    // descriptor is closed.
    killedSave(file, false);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"p.kpf"});
}

TEST_F(AtomicFileTest, WithoutUnnamedFilesTheNextSaveClearsOnlyItsOwnStaleTemporaryFiles)
{
    const std::string file = path("p.kpf");
    put(file, "old contents");
    // Files of the user and of another project, and two saves still running.
    for (const char* name : {"p.kpf.backup", "p.kpf.XXXXXX", "other.kpf", "p.kpf2"})
        put(path(name), "kept");
    platform::setUnnamedTemporaryFiles(false);
    platform::AtomicFileWriter running(path("other.kpf"));
    platform::AtomicFileWriter runningHere(file);
    ASSERT_TRUE(running.isOpen() && runningHere.isOpen());
    EXPECT_FALSE(running.writesUnnamed());
    killedSave(file, true);
    EXPECT_EQ(contents(file), "old contents");
    const std::vector<std::string> before = names();
    // Five ordinary files, one temporary file for each of the two open writers and one from the
    // killed save: 5 + 2 + 1 = 8.
    EXPECT_EQ(before.size(), 8u); // with the killed save's temporary file

    EXPECT_TRUE(writeAll(file, "new"));
    EXPECT_EQ(contents(file), "new");
    const std::vector<std::string> after = names();
    EXPECT_EQ(after.size(), 7u) << "the stale file goes, the running saves' stay";
    EXPECT_TRUE(runningHere.write("still", 5));
    EXPECT_TRUE(runningHere.commit());
    EXPECT_EQ(contents(file), "still");
    EXPECT_TRUE(running.commit());
    // The order is by byte value: '.' comes before '2', and the capital X before the small b.
    EXPECT_EQ(names(), (std::vector<std::string>{"other.kpf", "p.kpf", "p.kpf.XXXXXX", "p.kpf.backup", "p.kpf2"}));
}

} // namespace
