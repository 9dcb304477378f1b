// The Help menu's manuals: where a manual is looked for, what opens it, and
// the message when none opens; the commands in the running program.
#include "app/DesktopOpener.h"
#include "app/UserManuals.h"
#include "app/testing/StartedProgram.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "frame/CommandIds.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

TEST(UserManuals, ArePlacedInTheLanguageFolderThenTheEnglishOne)
{
    struct Case {
        const char* code;
        const char* file;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"DE", "m.pdf", {"/opt/c/Documentation/DE/m.pdf", "/opt/c/Documentation/EN/m.pdf"}},
        {"EN", "m.pdf", {"/opt/c/Documentation/EN/m.pdf"}},
        {"../x", "m.pdf", {"/opt/c/Documentation/EN/m.pdf"}},
        {"DE", "", {}},
        {"DE", "..", {}},
        {"DE", "../../etc/passwd", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manuals::ManualPlaces("/opt/c/", c.code, c.file), c.places) << c.code << " " << c.file;
}

class ManualFolder : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString() + "/"; }
    void Put(const std::string& relative)
    {
        std::filesystem::create_directories(std::filesystem::path(folder() + relative).parent_path());
        std::ofstream(folder() + relative) << "%PDF";
    }
    // The desktop's failure, when it fails, is kept to be told later, as
    // the opener tells it when it ends.
    bool Open(const std::string& code, const std::string& file)
    {
        return manuals::OpenManual(
            folder(), code, file,
            [this](const std::string& path, std::function<void()> failed) {
                opened.push_back(path);
                if (!opens)
                    failure = std::move(failed);
            },
            [] { return nullptr; });
    }
    QTemporaryDir dir;
    std::vector<std::string> opened;
    bool opens = true;
    std::function<void()> failure;
};

TEST_F(ManualFolder, OpensTheFirstPlaceThatHoldsTheFile)
{
    ScriptedMessageBoxes boxes;
    Put("Documentation/EN/m.pdf");
    EXPECT_TRUE(Open("DE", "m.pdf"));
    EXPECT_EQ(opened, std::vector<std::string>{folder() + "Documentation/EN/m.pdf"});

    Put("Documentation/DE/m.pdf");
    opened.clear();
    EXPECT_TRUE(Open("DE", "m.pdf"));
    EXPECT_EQ(opened, std::vector<std::string>{folder() + "Documentation/DE/m.pdf"});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ManualFolder, SaysSoWhenNoPlaceOpens)
{
    ScriptedMessageBoxes boxes;
    std::filesystem::create_directories(folder() + "Documentation/DE/m.pdf"); // a folder, no file
    EXPECT_FALSE(Open("DE", "m.pdf"));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File \"m.pdf\" could not be opened for reading.");
    EXPECT_EQ(boxes.shown[0].caption, "File open error");
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);

    // The desktop has no viewer: its opener gives up after the command, and
    // the message names the manual's path.
    Put("Documentation/EN/m.pdf");
    opens = false;
    EXPECT_TRUE(Open("DE", "m.pdf"));
    EXPECT_EQ(opened, std::vector<std::string>{folder() + "Documentation/EN/m.pdf"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    ASSERT_TRUE(failure);
    failure();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "File \"" + folder() + "Documentation/EN/m.pdf\" could not be opened for reading.");
    EXPECT_EQ(boxes.shown[1].caption, "File open error");
}

// The desktop's opener is heard until it ends: one that cannot start or ends
// with a failure (no program for the file's kind) is told, one that shows the
// file is not.
TEST(DesktopOpener, TellsAnOpenerThatCannotStartOrEndsWithAFailure)
{
    const struct {
        const char* opener;
        bool fails;
    } cases[] = {{"true", false}, {"false", true}, {"/nonexistent/opener", true}};
    for (const auto& c : cases) {
        DesktopOpener desktop(c.opener);
        bool failed = false;
        QElapsedTimer waited;
        waited.start();
        desktop.Open("/tmp/m.pdf", [&] { failed = true; });
        while (!failed && waited.elapsed() < 2000 && !desktop.findChildren<QProcess*>().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
        EXPECT_EQ(failed, c.fails) << c.opener;
    }
}

// The built program manual lies where Help looks for it first.
TEST(UserManuals, TheProgramManualIsBuiltBesideTheProgram)
{
    const std::vector<std::string> places =
        manuals::ManualPlaces(platform::programFolder() + "/", "EN", manuals::ProgramManualName());
    ASSERT_EQ(places.size(), 1u);
    std::ifstream manual(places[0], std::ios::binary);
    std::string head(4, '\0');
    ASSERT_TRUE(manual.read(head.data(), 4)) << places[0];
    EXPECT_EQ(head, "%PDF");
}

// The bundled model's manual lies there too, under the name the model gives it.
TEST(UserManuals, TheModelsManualIsBuiltBesideTheProgramUnderItsName)
{
    UserArrays arrays;
    ModelHost host(arrays);
    ASSERT_EQ(host.LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    const std::string name(host.modelName(ModelHost::ManualSlot));
    const std::vector<std::string> places = manuals::ManualPlaces(platform::programFolder() + "/", "EN", name);
    ASSERT_EQ(places.size(), 1u) << name;
    std::ifstream manual(places[0], std::ios::binary);
    std::string head(4, '\0');
    ASSERT_TRUE(manual.read(head.data(), 4)) << places[0];
    EXPECT_EQ(head, "%PDF");
}

class ManualCommands : public StartedProgramTest {
protected:
    QMenu* help()
    {
        QMenu* menu = frame->menuBar()->actions().last()->menu();
        emit menu->aboutToShow();
        return menu;
    }
};

TEST_F(ManualCommands, HelpOffersTheProgramManualAndTheModelsOnceAModelIsLoaded)
{
    ScriptedMessageBoxes boxes;
    QAction* programManual = frame->action(cmd::UserManual);
    ASSERT_TRUE(help()->actions().contains(programManual));
    EXPECT_TRUE(programManual->isEnabled());
    EXPECT_FALSE(help()->actions().contains(frame->action(cmd::ModelManual)));

    // The started program's folder (/opt/curvidor/) has no documentation: the user is told.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::UserManual));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File \"Curvidor - User Manual.pdf\" could not be opened for reading.");

    ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    QAction* modelManual = frame->action(cmd::ModelManual);
    QMenu* menu = help();
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions().at(1), modelManual);
    EXPECT_EQ(modelManual->text(), "Simulation of charge carrier kinetics");
    EXPECT_TRUE(modelManual->isEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ModelManual));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
              "File \"Charge carrier kinetics - _Curvidor plugin_ - User Manual.pdf\" could not "
              "be opened for reading.");
}

} // namespace
