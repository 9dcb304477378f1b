#pragma once
// An application object with a scripted message box, and the paths of the
// test plug-ins built next to the test program.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GraphApp.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

class ModelHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request);
            if (answers.empty())
                return platform::defaultAnswer(request.type);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        app = std::make_unique<CGraphApp>();
    }
    void TearDown() override
    {
        app.reset();
        platform::setMessageBoxHandler(m_previous);
    }

    static std::string PluginPath(const std::string& name)
    {
        return platform::programFolder() + "/lib" + name + ".so";
    }
    MODELRECORD& Model() { return app->m_modelContext; }
    HOSTSERVICES& Services() { return app->m_modelContext.services; }
    ARRAYDATA& Array(int which) { return app->BuiltInModelArray(which); }

    // Loads the test model and expects it bound.
    void LoadTestModel(const std::string& name = "TestModel")
    {
        ASSERT_EQ(app->LoadModelLibrary(PluginPath(name)), 1) << (boxes.empty() ? "" : boxes.back().text);
    }
    // Runs the bound model to its end.
    void RunToEnd(int32_t points)
    {
        *static_cast<int32_t*>(Model().records[0].params[0].value) = points;
        app->m_editorCalled = 1;
        app->StartStopSimulation(false, true);
        app->WaitForSimulation();
    }

    std::unique_ptr<CGraphApp> app;
    std::vector<platform::MessageBoxRequest> boxes;
    std::vector<int> answers; // answers of the next boxes, else the default button

private:
    platform::MessageBoxHandler m_previous;
};
