#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/FileWrite.h"

namespace {

std::string Contents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 300 pieces of 0 to 2999 bytes, no two bytes in a row alike: more than one
// system call takes.
struct Pieces {
    std::vector<std::string> texts;
    std::vector<platform::WritePiece> pieces;
    std::string all;

    Pieces()
    {
        for (int k = 0; k < 300; ++k) {
            std::string& text = texts.emplace_back(static_cast<size_t>((k * 7919) % 3000), '\0');
            for (size_t i = 0; i < text.size(); ++i)
                text[i] = static_cast<char>((k * 31 + static_cast<int>(i)) % 251);
        }
        for (const std::string& text : texts) {
            pieces.push_back({text.data(), text.size()});
            all += text;
        }
    }
};

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/file_write_XXXXXX";
        m_fd = ::mkstemp(pattern);
        ASSERT_GE(m_fd, 0);
        m_path = pattern;
    }
    void TearDown() override
    {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }

    int m_fd = -1;
    std::string m_path;
};

TEST_F(FileWriteTest, WritesEveryPieceInItsOrder)
{
    const Pieces p;
    ASSERT_EQ(platform::WriteFully(m_fd, p.pieces), 0);
    EXPECT_TRUE(Contents(m_path) == p.all);
}

// Writes into a pipe that a slow reader drains, interrupted by a timer again
// and again: the system takes part of a write each time, and the writing
// goes on where it stopped.
TEST(FileWrite, WritesInterruptedMidwayGoOnWhereTheyStopped)
{
    const Pieces p;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::string received;
    std::thread reader([&] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr); // the timer interrupts the writer
        char buffer[997];
        for (;;) {
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            received.append(buffer, static_cast<size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    struct sigaction interrupt = {}, before = {};
    interrupt.sa_handler = [](int) {};
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = 0; // no restart: a write under way returns what it wrote
    ASSERT_EQ(::sigaction(SIGALRM, &interrupt, &before), 0);
    const itimerval often{{0, 100}, {0, 100}};
    ::setitimer(ITIMER_REAL, &often, nullptr);
    const int error = platform::WriteFully(pipeEnds[1], p.pieces);
    const itimerval stop{};
    ::setitimer(ITIMER_REAL, &stop, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    ::close(pipeEnds[1]);
    reader.join();
    ::close(pipeEnds[0]);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(received == p.all) << received.size() << " of " << p.all.size() << " bytes";
}

// The system takes part of a write and then refuses the rest: the part
// taken is the start of the pieces, and the refusal is told.
TEST_F(FileWriteTest, AWriteCutShortGoesOnWhereItStoppedUntilTheSystemRefuses)
{
    const Pieces p;
    constexpr rlim_t kLimit = 100003;
    ASSERT_GT(p.all.size(), kLimit);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file may grow to kLimit bytes; beyond, writes are cut short, then refused.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(platform::WriteFully(m_fd, p.pieces) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Contents(m_path) == p.all.substr(0, kLimit));
}

} // namespace
