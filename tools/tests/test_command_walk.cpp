// Which windows the command walk works in, and when it may act while the
// program's work runs.
#include "tools/walk/Settling.h"
#include "tools/walk/WalkWidgets.h"

#include "frame/testing/TestApplication.h"
#include "frame/ui/DocView.h"
#include "frame/ui/LongStepInput.h"
#include "frame/ui/MainFrame.h"

#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class CommandWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        mainFrame = std::make_unique<frame::CMainFrame>(documents, nullptr, frame::MainFrameHooks{});
        ASSERT_TRUE(mainFrame->Create());
        mainFrame->show();
    }
    void TearDown() override
    {
        while (mainFrame->longStepRunning())
            mainFrame->EndLongStep();
        mainFrame.reset();
    }

    frame::CDocManager documents;
    std::unique_ptr<frame::CMainFrame> mainFrame;
};

// In the order of their titles, so that a seed picks the same one on every
// run (Qt lists its windows by their addresses).
TEST_F(CommandWalkTest, ToolWindowsAreTheShownWindowsOfTheirOwnThatNoModalLoopRunsInTheOrderOfTheirTitles)
{
    std::vector<std::unique_ptr<QDialog>> tools;
    for (const char* title : {"f", "b", "e", "a", "d", "c"}) {
        tools.push_back(std::make_unique<QDialog>());
        tools.back()->setWindowTitle(title);
        tools.back()->show();
    }
    QWidget palette(nullptr, Qt::Tool);
    palette.setWindowTitle("palette");
    palette.show();
    QDialog hidden;
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QMenu menu;
    menu.addAction("item");
    menu.popup({10, 10});

    std::vector<std::string> titles;
    for (const QWidget* window : walk_widgets::ToolWindows(*mainFrame))
        titles.push_back(window->windowTitle().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "palette"}));
    menu.close();
}

// The Break dialog of a formula that a project's open computes blocks
// nothing: the walk takes it for the open's question, answers it, and then
// waits for the open anew.
TEST_F(CommandWalkTest, SettlingServesTheWindowALongStepAsksWithAndThenWaitsAnew)
{
    constexpr auto kLongestWait = 1000ms;
    Settling settling(*mainFrame, {}, kLongestWait);
    const auto mayAct = [&settling] { return !settling.Wait({}); };
    EXPECT_TRUE(mayAct());
    mainFrame->BeginLongStep();
    EXPECT_FALSE(mayAct()) << "the step runs";
    EXPECT_EQ(settling.Front(), nullptr);

    QDialog question;
    question.setWindowModality(Qt::NonModal);
    frame::LongStepInput::LetThrough(question);
    question.show();
    EXPECT_EQ(walk_widgets::LongStepQuestion(*mainFrame), &question);
    std::this_thread::sleep_for(kLongestWait * 3 / 5);
    EXPECT_EQ(settling.Front(), &question);
    EXPECT_TRUE(mayAct()) << "the step asks";

    question.close();
    std::this_thread::sleep_for(kLongestWait * 3 / 5);
    EXPECT_FALSE(mayAct()) << "answered: the walk waits for the step anew";
    mainFrame->EndLongStep();
    EXPECT_TRUE(mayAct());
    EXPECT_EQ(walk_widgets::LongStepQuestion(*mainFrame), nullptr);
}

} // namespace
