#pragma once
// The running program after start-up, with its one graph of time functions:
// the common start and end of the tests that drive the real program.
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"

#include <gtest/gtest.h>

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
