#include "platform/HandOffMessage.h"
#include "platform/HandOffSocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>

using platform::HandOffConnection;
using platform::HandOffListener;
using platform::HandOffMessage;
using platform::HandOffRead;
using platform::HandOffSent;
using platform::HandOffStart;

namespace {

namespace fs = std::filesystem;

class HandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hand_off_XXXXXX"; // made for this user alone
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_socket = (m_folder / "Curvidor-35").string();
        m_project = (m_folder / "a project.kpf").string();
        std::ofstream(m_project) << "Created by Curvidor\n";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Serves one connection of `listener` as the running program does, and
    // returns what it read. A project taken is opened at once, or, with
    // `kept`, waits there with the connection of its start.
    static HandOffMessage ServeOne(HandOffListener& listener, uid_t user = getuid(),
                                   std::unique_ptr<HandOffConnection>* kept = nullptr)
    {
        pollfd waiting{listener.descriptor(), POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1)
            return {HandOffRead::Incomplete, "nobody connected"};
        std::unique_ptr<HandOffConnection> connection = listener.Accept(user);
        if (!connection)
            return {HandOffRead::Refused, {}}; // closed unread
        for (;;) {
            pollfd readable{connection->descriptor(), POLLIN, 0};
            if (poll(&readable, 1, 10000) != 1)
                return {HandOffRead::Incomplete, "no message"};
            HandOffMessage message = connection->ReadAvailable();
            if (message.state == HandOffRead::Incomplete)
                continue;
            if (message.state == HandOffRead::Complete) {
                if (kept)
                    *kept = std::move(connection);
                else
                    EXPECT_TRUE(connection->AnnounceOpening());
            }
            return message;
        }
    }

    // Writes `bytes` on a fresh connection to the socket, ends its writing
    // and returns the receipt byte (-1: the connection ended without one).
    int SendRaw(const std::vector<uint8_t>& bytes) const
    {
        const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, m_socket.c_str());
        EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Sending fails when the connection was closed unread first.
        (void)send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        shutdown(descriptor, SHUT_WR);
        uint8_t receipt = 0;
        const ssize_t got = recv(descriptor, &receipt, 1, 0);
        close(descriptor);
        return got == 1 ? receipt : -1;
    }

    fs::path m_folder;
    std::string m_socket;
    std::string m_project;
};

std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A program that listens at `path` and never accepts: its backlog is full
// with one connection that nobody takes.
class NeverAccepting {
public:
    explicit NeverAccepting(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(m_listener, 0), 0);
        m_waiting = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(connect(m_waiting, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    // Ends the program: connections still waiting for it are refused.
    ~NeverAccepting()
    {
        close(m_waiting);
        close(m_listener);
    }
    NeverAccepting(const NeverAccepting&) = delete;
    NeverAccepting& operator=(const NeverAccepting&) = delete;

private:
    int m_listener = -1;
    int m_waiting = -1;
};

} // namespace

TEST_F(HandOffTest, TheSocketIsNamedAfterTheDisplayInARuntimeFolderOfThisUserAlone)
{
    const std::string folder = m_folder.string();
    const std::string shared = (m_folder / "shared").string();
    fs::create_directory(shared);
    chmod(shared.c_str(), 0750);
    // A folder whose socket path, "<folder>/Curvidor-" and 4 digits, is 107 bytes long.
    const std::string longFolder = folder + "/" + std::string(107 - 14 - folder.size() - 1, 'f');
    fs::create_directory(longFolder);
    chmod(longFolder.c_str(), 0700);
    struct Case {
        platform::HandOffEnvironment environment;
        std::optional<std::string> path;
    } cases[] = {
        {{folder, "", ":35"}, folder + "/Curvidor-35"},
        {{folder + "/", "", ":35.0"}, folder + "/Curvidor-35.0"},
        {{folder, "wayland-1", ":35"}, folder + "/Curvidor-wayland-1"},
        {{folder, "", "localhost:10.0"}, folder + "/Curvidor-localhost10.0"},
        // Nothing in a display name leads out of the folder.
        {{folder, "/run/user/../../etc/x", ""}, folder + "/Curvidor-runuser....etcx"},
        {{folder, "", ":"}, std::nullopt},
        {{folder, "", ""}, std::nullopt},
        {{"", "", ":35"}, std::nullopt},
        {{"relative", "", ":35"}, std::nullopt},
        {{m_project, "", ":35"}, std::nullopt},
        {{shared, "", ":35"}, std::nullopt},
        // 107 bytes fit a socket's address; 108 do not.
        {{longFolder, "", ":1234"}, longFolder + "/Curvidor-1234"},
        {{longFolder, "", ":12345"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.runtimeFolder + " | " + c.environment.waylandDisplay + " | " +
                     c.environment.display);
        EXPECT_EQ(platform::HandOffSocketPath(c.environment, "Curvidor"), c.path);
    }
    EXPECT_EQ(platform::HandOffSocketPath({longFolder, "", ":1234"}, "Curvidor")->size(), 107u);
}

TEST(HandOffMessage, OneAbsolutePathOfAtMost4096BytesPerConnection)
{
    auto framed = [](std::string_view path) { return platform::EncodeHandOffMessage(path); };
    std::vector<uint8_t> trailing = framed("/a.kpf");
    trailing.push_back('x');
    std::vector<uint8_t> twoMessages = framed("/a.kpf");
    const std::vector<uint8_t> second = framed("/b.kpf");
    twoMessages.insert(twoMessages.end(), second.begin(), second.end());
    std::vector<uint8_t> tooLong = framed("/" + std::string(4096, 'x'));
    tooLong.resize(4); // refused on its length alone, before its path comes
    const std::vector<uint8_t> whole = framed("/a.kpf");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        HandOffRead state;
        std::string path;
    } cases[] = {
        {"nothing yet", {}, HandOffRead::Incomplete, ""},
        {"part of the length", {6, 0}, HandOffRead::Incomplete, ""},
        {"part of the path", {whole.begin(), whole.end() - 1}, HandOffRead::Incomplete, ""},
        {"whole", whole, HandOffRead::Complete, "/a.kpf"},
        {"4096 bytes", framed("/" + std::string(4095, 'x')), HandOffRead::Complete, "/" + std::string(4095, 'x')},
        {"4097 bytes", tooLong, HandOffRead::Refused, ""},
        {"empty", framed(""), HandOffRead::Refused, ""},
        {"relative", framed("a.kpf"), HandOffRead::Refused, ""},
        {"option", framed("--new-instance"), HandOffRead::Refused, ""},
        {"NUL", framed(std::string_view("/a.kpf\0/b", 9)), HandOffRead::Refused, ""},
        {"byte after it", trailing, HandOffRead::Refused, ""},
        {"second message", twoMessages, HandOffRead::Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOffMessage message = platform::ReadHandOffMessage(c.bytes);
        EXPECT_EQ(message.state, c.state);
        EXPECT_EQ(message.path, c.path);
    }
}

TEST_F(HandOffTest, TheListenerTakesARegularFileOfItsOwnUserAndRefusesTheRest)
{
    std::unique_ptr<HandOffListener> listener = HandOffListener::Listen(m_socket);
    ASSERT_TRUE(listener);
    struct stat facts { };
    ASSERT_EQ(lstat(m_socket.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);

    // A path is taken as it stands: characters a shell would act on are
    // part of the file's name.
    const std::string odd = (m_folder / "x; touch hit $(touch hit2)\n--new-instance.kpf").string();
    std::ofstream(odd) << "";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uid_t user;
        std::string path; // empty: refused
        int receipt;      // -1: none
    } cases[] = {
        {"a project", platform::EncodeHandOffMessage(m_project), getuid(), m_project, 1},
        {"an odd name", platform::EncodeHandOffMessage(odd), getuid(), odd, 1},
        {"a folder", platform::EncodeHandOffMessage(m_folder.string()), getuid(), "", 2},
        {"no file", platform::EncodeHandOffMessage(m_project + ".gone"), getuid(), "", 2},
        {"relative", platform::EncodeHandOffMessage("a project.kpf"), getuid(), "", 2},
        {"4097 bytes", platform::EncodeHandOffMessage("/" + std::string(4096, 'x')), getuid(), "", 2},
        {"injected", Bytes(std::string_view("\x06\0\0\0/a.kpf/b.kpf", 16)), getuid(), "", 2},
        // A sender that hangs up halfway is refused, and nothing waits on it.
        {"half", Bytes(std::string_view("\x06\0\0\0/a", 6)), getuid(), "", -1},
        // Another user's connection is closed unread and unanswered.
        {"another user", platform::EncodeHandOffMessage(m_project), getuid() + 1, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::future<int> receipt = std::async(std::launch::async, [&] { return SendRaw(c.bytes); });
        std::unique_ptr<HandOffConnection> taken; // its sender reads the first receipt only
        const HandOffMessage message = ServeOne(*listener, c.user, &taken);
        EXPECT_EQ(message.state, c.path.empty() ? HandOffRead::Refused : HandOffRead::Complete) << message.path;
        EXPECT_EQ(message.path, c.path);
        EXPECT_EQ(receipt.get(), c.receipt);
    }
    EXPECT_FALSE(fs::exists(m_folder / "hit"));

    listener.reset();
    EXPECT_FALSE(fs::exists(m_socket)) << "the socket goes with its listener";
}

TEST_F(HandOffTest, ALaterStartHandsOverOrListensInPlaceOfAStaleSocket)
{
    // Nobody listens: the first start listens.
    HandOffStart first = platform::HandOffOrListen(m_socket, m_project, 5000);
    ASSERT_EQ(first.outcome, HandOffStart::Outcome::Listening);

    // A start with a project hands it over and learns that it was taken.
    std::future<HandOffStart> second =
        std::async(std::launch::async, [&] { return platform::HandOffOrListen(m_socket, m_project, 10000); });
    const HandOffMessage message = ServeOne(*first.listener);
    EXPECT_EQ(message.state, HandOffRead::Complete);
    EXPECT_EQ(message.path, m_project);
    EXPECT_EQ(second.get().outcome, HandOffStart::Outcome::Accepted);
    EXPECT_EQ(platform::SendHandOff(m_socket, m_project, 200), HandOffSent::NoAnswer);

    // A start without one runs beside the first without listening.
    std::future<HandOffStart> plain =
        std::async(std::launch::async, [&] { return platform::HandOffOrListen(m_socket, "", 5000); });
    EXPECT_EQ(plain.get().outcome, HandOffStart::Outcome::NotListening);

    // The first ends without removing its socket (it was killed): the next
    // start replaces the stale socket and listens.
    fs::path kept = m_folder / "kept";
    fs::rename(m_socket, kept);
    first.listener.reset();
    fs::rename(kept, m_socket);
    EXPECT_EQ(platform::SendHandOff(m_socket, m_project, 1000), HandOffSent::NobodyListening);
    HandOffStart next = platform::HandOffOrListen(m_socket, m_project, 1000);
    ASSERT_EQ(next.outcome, HandOffStart::Outcome::Listening);
    std::future<HandOffSent> handed =
        std::async(std::launch::async, [&] { return platform::SendHandOff(m_socket, m_project, 10000); });
    EXPECT_EQ(ServeOne(*next.listener).path, m_project);
    EXPECT_EQ(handed.get(), HandOffSent::Accepted);

    // Anything other than a socket of this user is left alone.
    next.listener.reset();
    std::ofstream(m_socket) << "not a socket";
    EXPECT_EQ(platform::HandOffOrListen(m_socket, m_project, 1000).outcome, HandOffStart::Outcome::NotListening);
    EXPECT_TRUE(fs::is_regular_file(m_socket));
}

// A start whose project was taken waits for it to open without holding up
// the starts after it; one that gives up waiting is not told of the opening
// any more, and the listener learns that.
TEST_F(HandOffTest, StartsWaitForTheirProjectsToOpenApartAndMayGiveUp)
{
    HandOffStart first = platform::HandOffOrListen(m_socket, "", 5000);
    ASSERT_EQ(first.outcome, HandOffStart::Outcome::Listening);
    auto handOver = [&](int timeoutMs) {
        return std::async(std::launch::async,
                          [this, timeoutMs] { return platform::HandOffOrListen(m_socket, m_project, timeoutMs); });
    };
    std::unique_ptr<HandOffConnection> a, b, c;
    std::future<HandOffStart> startA = handOver(10000);
    EXPECT_EQ(ServeOne(*first.listener, getuid(), &a).path, m_project);
    std::future<HandOffStart> startB = handOver(10000);
    EXPECT_EQ(ServeOne(*first.listener, getuid(), &b).path, m_project) << "served while the first start waits";
    std::future<HandOffStart> startC = handOver(200);
    EXPECT_EQ(ServeOne(*first.listener, getuid(), &c).path, m_project);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(startA.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);

    const HandOffStart gaveUp = startC.get();
    EXPECT_EQ(gaveUp.outcome, HandOffStart::Outcome::NotOpened);
    EXPECT_FALSE(gaveUp.listener) << "the first still listens";
    EXPECT_FALSE(c->AnnounceOpening());
    EXPECT_TRUE(b->AnnounceOpening());
    EXPECT_TRUE(a->AnnounceOpening());
    EXPECT_EQ(startA.get().outcome, HandOffStart::Outcome::Accepted);
    EXPECT_EQ(startB.get().outcome, HandOffStart::Outcome::Accepted);
}

TEST_F(HandOffTest, AStartThatCannotConnectRunsOnItsOwnAfterTheTimeLimit)
{
    for (const std::string& project : {m_project, std::string()}) {
        SCOPED_TRACE(project.empty() ? "without a project" : "with a project");
        auto running = std::make_unique<NeverAccepting>(m_socket);
        std::promise<HandOffStart> started;
        std::future<HandOffStart> start = started.get_future();
        std::thread later([&] { started.set_value(platform::HandOffOrListen(m_socket, project, 300)); });
        const bool ended = start.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        running.reset(); // frees a start that still waits
        later.join();
        ASSERT_TRUE(ended) << "the start waited for the connection without a limit";
        const HandOffStart outcome = start.get();
        EXPECT_EQ(outcome.outcome, HandOffStart::Outcome::NotAccepting);
        EXPECT_FALSE(outcome.listener);
        EXPECT_TRUE(fs::is_socket(m_socket)) << "the running program's socket stays";
        fs::remove(m_socket);
    }
}
