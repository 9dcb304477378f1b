#include "editor/EditorStart.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/EditorStrings.h"
#include "platform/MessageChannel.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using editor::AcceptStartChannel;

namespace {

std::optional<int> Start(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return AcceptStartChannel(argv);
}

} // namespace

TEST(EditorStart, AnythingButASocketToTheParentIsRefusedWithTheMessageAndNothingSent)
{
    editor::RegisterEditorStrings();
    auto pair = platform::CreateSocketPair(); // made here: its peer is this process, not the parent
    ASSERT_TRUE(pair);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::vector<std::vector<std::string>> starts = {
        {"DriftOptions"},
        {"DriftOptions", "1234"},
        {"DriftOptions", "abc"},
        {"DriftOptions", "-5"},
        {"DriftOptions", "1"},
        {"DriftOptions", std::to_string(pipeEnds[0])},
        {"DriftOptions", std::to_string(pair->first)},
        {"DriftOptions", std::to_string(pair->first), "extra"},
        {"DriftOptions", "99999999999"},
    };
    for (const auto& start : starts) {
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(Start(start)) << start.back();
        ASSERT_EQ(boxes.shown.size(), 1u) << start.back();
        EXPECT_EQ(boxes.shown[0].text, "This program can only be started by Curvidor.");
        EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
    }
    pollfd other{pair->second, POLLIN, 0};
    EXPECT_EQ(poll(&other, 1, 0), 0); // nothing was sent
    for (int fd : {pair->first, pair->second, pipeEnds[0], pipeEnds[1]})
        close(fd);
}

TEST(EditorStart, ASocketWhosePeerIsTheParentIsAccepted)
{
    auto pair = platform::CreateSocketPair();
    ASSERT_TRUE(pair);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string number = std::to_string(pair->second);
        const char* argv[] = {"DriftOptions", number.c_str()};
        _exit(AcceptStartChannel(argv) == pair->second ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(pair->first);
    close(pair->second);
}

// Curvidor started the editor and died before the editor looked at its link
// (a crash while the editor starts): the editor, now an orphan, finds its
// link closed and ends without a word, as it does when the link closes later.
TEST(EditorStart, ALinkClosedByCurvidorsEndEndsTheEditorQuietly)
{
    // This process takes over the orphaned editor, as the system's first
    // process would, so that its end can be waited for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t curvidor = fork();
    ASSERT_GE(curvidor, 0);
    if (curvidor == 0) {
        const pid_t curvidorProcess = getpid();
        auto pair = platform::CreateSocketPair();
        if (!pair)
            _exit(1);
        const pid_t editorProcess = fork();
        if (editorProcess == 0) {
            close(pair->first);                  // only Curvidor holds its end
            while (getppid() == curvidorProcess) // until Curvidor has ended
                usleep(1000);
            editor::RegisterEditorStrings();
            ScriptedMessageBoxes boxes;
            const std::string number = std::to_string(pair->second);
            const char* argv[] = {"DriftOptions", number.c_str()};
            const bool accepted = AcceptStartChannel(argv).has_value();
            _exit(accepted ? 2 : boxes.shown.empty() ? 0 : 3);
        }
        _exit(editorProcess > 0 ? 0 : 1); // dies with its end of the link open
    }
    int status = 0;
    ASSERT_EQ(waitpid(curvidor, &status, 0), curvidor);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(waitpid(-1, &status, 0), 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: accepted a link to a process that is gone, 3: told the user";
}
