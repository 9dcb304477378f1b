#include "app/InstanceStart.h"
#include "app/testing/StartedProgram.h"
#include "platform/HandOffSocket.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveQuestion = "Do you want to save this project before opening another project?";

// The running program of StartedProgramTest, with a runtime folder, a
// display name and settings of the test's own, and a project to hand to it.
class HandedProjectsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/handed_projects_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::create_directory(m_folder / "run");
        fs::permissions(m_folder / "run", fs::perms::owner_all);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(path("settings")));
        fs::copy_file(CURVIDOR_PROJECT_FIXTURES "/minimal-1.21.kpf", m_folder / "a project.kpf");
        m_environment = {path("run"), "", ":handed-projects"};
        m_socket = *platform::HandOffSocketPath(m_environment, "Curvidor");
        StartedProgramTest::SetUp();
    }
    void TearDown() override
    {
        StartedProgramTest::TearDown();
        fs::remove_all(m_folder);
    }

    std::string path(const char* name) const { return (m_folder / name).string(); }
    // The program listens as main() makes it when it starts without a project.
    void Listen()
    {
        InstanceStart start = StartInstance(CCommandLineInfo{}, m_environment);
        ASSERT_FALSE(start.exitCode);
        ASSERT_TRUE(start.listener);
        program->ReceiveHandedProjects(std::move(start.listener));
    }
    // A later start handing `project` over, waiting up to 10 s for its opening.
    std::future<platform::HandOffSent> LaterStartHandsOver(const std::string& project) const
    {
        return std::async(std::launch::async,
                          [socket = m_socket, project] { return platform::SendHandOff(socket, project, 10000); });
    }
    bool Opened(const std::string& project) const { return app->project().projectPath() == project; }

    fs::path m_folder;
    platform::HandOffEnvironment m_environment;
    std::string m_socket;
};

// A socket left behind by a program that ended without removing it.
void LeaveStaleSocket(const std::string& path)
{
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(descriptor);
}

} // namespace

TEST_F(HandedProjectsTest, ALaterStartHandsItsProjectOverAndEnds)
{
    LeaveStaleSocket(m_socket);
    Listen();

    // The later start is the real program, started in the project's folder
    // with the project's name alone.
    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_environment.runtimeFolder));
    environment.insert("DISPLAY", QString::fromStdString(m_environment.display));
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(path("settings")));
    later.setProcessEnvironment(environment);
    later.setWorkingDirectory(QString::fromStdString(m_folder.string()));
    ScriptedMessageBoxes boxes(platform::answer::No);
    later.start(CURVIDOR_PROGRAM, {"a project.kpf"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();

    // The running program asks its save question, then opens the project.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Opened(path("a project.kpf")); }, 5000));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kSaveQuestion);
    EXPECT_EQ(frame->windowTitle(), "Curvidor - a project.kpf");
}

TEST_F(HandedProjectsTest, AProjectWaitsForTheOpenDialogAndRaisesTheMainWindow)
{
    Listen();
    frame->showMinimized();
    QDialog dialog(frame);
    dialog.setModal(true);
    dialog.show();

    ScriptedMessageBoxes boxes(platform::answer::No);
    const std::string project = path("a project.kpf");
    std::future<platform::HandOffSent> sent = LaterStartHandsOver(project);
    // The project waits for the dialog, and the later start for the project.
    QTest::qWait(500);
    EXPECT_FALSE(Opened(project));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(sent.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    dialog.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Opened(project); }, 5000));
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(sent.get(), platform::HandOffSent::Accepted);
}

// An open context menu holds a project back as a dialog does: opening it
// closes the windows, and with them the window the menu belongs to.
TEST_F(HandedProjectsTest, AProjectWaitsForTheOpenMenu)
{
    Listen();
    QMenu menu;
    menu.addAction(QStringLiteral("Delete curve"));
    menu.popup(frame->mapToGlobal(QPoint(40, 40)));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);

    ScriptedMessageBoxes boxes(platform::answer::No);
    const std::string project = path("a project.kpf");
    std::future<platform::HandOffSent> sent = LaterStartHandsOver(project);
    QTest::qWait(500);
    EXPECT_FALSE(Opened(project));

    menu.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Opened(project); }, 5000));
    EXPECT_EQ(sent.get(), platform::HandOffSent::Accepted);
}

// A later start ends only once the running program begins to open its
// project. A project still waiting when the program closes goes back to its
// start, which opens it and receives the projects of later starts; one that
// waits beyond the start's time limit is opened by the start, and not by the
// program once it is free.
TEST_F(HandedProjectsTest, AProjectTheProgramDoesNotOpenInTimeOrBeforeItClosesOpensInItsOwnStart)
{
    Listen();
    QDialog dialog(frame);
    dialog.setModal(true);
    dialog.show();
    ScriptedMessageBoxes boxes(platform::answer::No);
    const std::string project = path("a project.kpf");
    auto laterStart = [&](int timeoutMs) {
        return std::async(std::launch::async, [this, project, timeoutMs] {
            return platform::HandOffOrListen(m_socket, project, timeoutMs);
        });
    };
    auto ended = [](std::future<platform::HandOffStart>& start) {
        return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };

    // Long enough for the program's receipt on a busy machine; the open
    // dialog keeps the project from being opened meanwhile.
    std::future<platform::HandOffStart> impatient = laterStart(2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(impatient); }, 10000));
    platform::HandOffStart gaveUp = impatient.get();
    EXPECT_EQ(gaveUp.outcome, platform::HandOffStart::Outcome::NotOpened);
    EXPECT_FALSE(gaveUp.listener) << "the running program still receives projects";
    dialog.close();
    QTest::qWait(600);
    EXPECT_FALSE(Opened(project)) << "the start that gave up opens it";
    EXPECT_TRUE(boxes.shown.empty());

    dialog.show();
    std::future<platform::HandOffStart> waiting = laterStart(30000);
    QTest::qWait(300);
    ASSERT_FALSE(ended(waiting));
    dialog.close();
    EXPECT_TRUE(frame->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(waiting); }, 5000));
    platform::HandOffStart closed = waiting.get();
    EXPECT_EQ(closed.outcome, platform::HandOffStart::Outcome::NotOpened);
    EXPECT_TRUE(closed.listener) << "the start receives the projects of later starts in place of the program";
    EXPECT_FALSE(Opened(project));
}

// A later start while the program still reads the project it was started
// with: the project is taken at once and waits for that read, as during File >
// Open; a start that waits longer than its time limit opens the project in a
// window of its own. It is never left unanswered.
TEST_F(HandedProjectsTest, ALaterStartWhileTheStartingProjectIsReadIsAnsweredAndOpensItsProjectItself)
{
    program.reset();
    app.reset();
    fs::copy_file(CURVIDOR_PROJECT_FIXTURES "/rich-1.21.kpf", m_folder / "starting.kpf");
    CCommandLineInfo commandLine;
    commandLine.fileName = path("starting.kpf");
    InstanceStart start = StartInstance(commandLine, m_environment);
    ASSERT_FALSE(start.exitCode);
    ASSERT_TRUE(start.listener);

    // Inside the read's pump a later start hands its project over and waits
    // one second for each answer; the read goes on for longer.
    ScriptedMessageBoxes boxes(platform::answer::No);
    const std::string project = path("a project.kpf");
    std::optional<platform::HandOffStart::Outcome> outcome;
    bool duringTheRead = false;
    app = std::make_unique<CGraphApp>();
    program = std::make_unique<CCurvidorProgram>(*app);
    QTimer::singleShot(0, [&] {
        duringTheRead = program->projectCommands().busy();
        std::future<platform::HandOffStart::Outcome> later = std::async(
            std::launch::async, [this, project] { return platform::HandOffOrListen(m_socket, project, 1000).outcome; });
        QTest::qWaitFor([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
        outcome = later.get();
    });
    ASSERT_TRUE(program->InitInstance("/opt/curvidor/Curvidor", commandLine, std::move(start.listener)));
    frame = program->mainFrame();
    ASSERT_TRUE(duringTheRead) << "the later start came after the read";
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, platform::HandOffStart::Outcome::NotOpened);
    QTest::qWait(600);
    EXPECT_TRUE(Opened(path("starting.kpf"))) << "the start that gave up opens it";
}

// A running program that does not answer at all (stopped, or hung): the
// later start opens its project in a window of its own, and the program,
// once it answers again, finds the start gone and does not open it too.
// Here the later start runs on the program's own thread, which therefore
// cannot answer while the start waits.
TEST_F(HandedProjectsTest, ALaterStartThatGetsNoAnswerOpensItsProjectItself)
{
    Listen();
    CCommandLineInfo named;
    named.fileName = path("a project.kpf");
    const InstanceStart start = StartInstance(named, m_environment, 300);
    EXPECT_FALSE(start.exitCode) << "the start runs on and opens the project";
    EXPECT_FALSE(start.listener) << "the program that did not answer keeps its socket";
    EXPECT_TRUE(fs::is_socket(m_socket));

    ScriptedMessageBoxes boxes(platform::answer::No);
    QTest::qWait(600);
    EXPECT_FALSE(Opened(path("a project.kpf"))) << "the start that gave up opens it";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HandedProjectsTest, NothingIsHandedOverOrReceivedWhereItMustNotBe)
{
    Listen();
    CCommandLineInfo named;
    named.fileName = path("a project.kpf");
    CCommandLineInfo separate = named;
    separate.newInstance = true;
    CCommandLineInfo checking;
    checking.exitAfterStartup = true;
    const platform::HandOffEnvironment noRuntime{"", "", ":handed-projects"};
    const platform::HandOffEnvironment otherDisplay{path("run"), "", ":other"};
    struct Case {
        const char* name;
        CCommandLineInfo commandLine;
        platform::HandOffEnvironment environment;
        bool listens;
    } cases[] = {
        {"--new-instance", separate, m_environment, false},
        {"--exit-after-startup", checking, m_environment, false},
        {"no runtime folder", named, noRuntime, false},
        {"a second start without a project", {}, m_environment, false},
        {"the first start on another display", {}, otherDisplay, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InstanceStart start = StartInstance(c.commandLine, c.environment);
        EXPECT_FALSE(start.exitCode);
        EXPECT_EQ(start.listener != nullptr, c.listens);
    }
    QTest::qWait(100);
    EXPECT_TRUE(Opened("")) << "nothing was handed over";
}

TEST_F(HandedProjectsTest, WhileTheProgramClosesLaterStartsRunOnTheirOwnAndItsSocketGoesWithIt)
{
    Listen();
    const std::string project = path("a project.kpf");
    const std::string lock = m_socket + ".lock";
    ASSERT_TRUE(fs::exists(lock));

    // At the close's save question a later start finds nobody to hand its
    // project to and becomes the one that receives projects; Cancel keeps
    // the program, which listens again once that start has ended.
    std::vector<platform::HandOffStart::Outcome> laterStarts;
    bool socketGone = false;
    platform::MessageBoxHandler previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest&) {
        socketGone = !fs::exists(m_socket) && !fs::exists(lock);
        laterStarts.push_back(platform::HandOffOrListen(m_socket, project, 1000).outcome);
        return platform::answer::Cancel;
    });
    EXPECT_FALSE(frame->close());
    platform::setMessageBoxHandler(std::move(previous));
    EXPECT_TRUE(socketGone);
    EXPECT_EQ(laterStarts, std::vector<platform::HandOffStart::Outcome>{platform::HandOffStart::Outcome::Listening});
    std::future<platform::HandOffSent> sent = LaterStartHandsOver(project);
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Opened(project); }, 5000));
    EXPECT_EQ(sent.get(), platform::HandOffSent::Accepted);

    // The close goes through: socket and lock go at once.
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(fs::exists(m_socket));
    EXPECT_FALSE(fs::exists(lock));
}
