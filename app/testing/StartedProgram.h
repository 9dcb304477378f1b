#pragma once
// The running program after start-up, with its one graph of time functions:
// the common start and end of the tests that drive the real program.
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "core/GraphApp.h"
#include "core/ModelHost.h"
#include "frame/ui/MainFrame.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class StartedProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CGraphApp>();
        program = std::make_unique<CCurvidorProgram>(*app);
        ASSERT_TRUE(program->InitInstance("/opt/curvidor/Curvidor", CCommandLineInfo{}));
        frame = program->mainFrame();
    }
    void TearDown() override
    {
        program.reset();
        app.reset();
    }

    std::unique_ptr<CGraphApp> app;
    std::unique_ptr<CCurvidorProgram> program;
    frame::CMainFrame* frame = nullptr;
};

// Loads the bundled model (from `library`, a copy of it, when given) and runs
// it to `finalTime` with the parameters it starts with, to the end of the
// run's thread.
inline void RunBundledModel(ModelHost& host, double finalTime, const std::string& library = {})
{
    ASSERT_EQ(host.LoadModelLibrary(library.empty() ? platform::programFolder() + "/libDriftKernel.so" : library), 1);
    host.model().services.tFinal = finalTime;
    host.setEditorCalled(true);
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
}

// Runs `open`, which opens a modal `Dialog`; `drive` works that dialog, which
// is cancelled afterwards when it is still open.
template <class Dialog> void RunModalCall(const std::function<void()>& open, const std::function<void(Dialog&)>& drive)
{
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        driven = true;
        drive(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    open();
    EXPECT_TRUE(driven);
}

// Runs `command` as from the menu; `drive` works the modal `Dialog` it
// opens, which is cancelled afterwards when it is still open.
template <class Dialog>
void RunModalCommand(frame::CMainFrame& frame, int command, const std::function<void(Dialog&)>& drive)
{
    RunModalCall<Dialog>([&] { ASSERT_TRUE(frame.ExecuteCommand(command)); }, drive);
}
