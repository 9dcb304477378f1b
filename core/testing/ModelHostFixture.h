#pragma once
// An application object with a scripted message box, and the paths of the
// test plug-ins.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GraphApp.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"

class ModelHostTest : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<CGraphApp>(); }
    void TearDown() override { app.reset(); }

    static std::string PluginPath(const std::string& name) { return testLibraryFile(name); }
    static std::string DriftKernelPath() { return platform::programFolder() + "/libDriftKernel.so"; }
    MODELRECORD& Model() { return app->host().model(); }
    HOSTSERVICES& Services() { return app->host().model().services; }
    ARRAYDATA& Array(int which) { return app->host().store().BuiltInModelArray(which); }

    // Loads the test model and expects it bound.
    void LoadTestModel(const std::string& name = "TestModel")
    {
        ASSERT_EQ(app->host().LoadModelLibrary(PluginPath(name)), 1) << (boxes.empty() ? "" : boxes.back().text);
    }
    // Runs the bound model to its end.
    void RunToEnd(int32_t points)
    {
        *static_cast<int32_t*>(Model().records[0].params[0].value) = points;
        app->host().setEditorCalled(true);
        app->host().StartStopSimulation(false, true);
        app->host().WaitForSimulation();
    }

private:
    ScriptedMessageBoxes m_script; // outlives the application object

protected:
    std::unique_ptr<CGraphApp> app;
    std::vector<platform::MessageBoxRequest>& boxes = m_script.shown;
    std::deque<int>& answers = m_script.answers; // answers of the next boxes, else the default button
};
