#pragma once
// Runs of DriftKernel through the program's host: a fixture with the bundled
// model loaded (model/testing/CarrierSets.h adds carriers to it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GraphApp.h"
#include "model/ParameterAccess.h"
#include "model/testing/CarrierSets.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace hosttest {

// The application object with the bundled model bound and its parameters
// taken as edited; message boxes are recorded and answered by default.
class DriftHostTest : public ::testing::Test {
protected:
    // Tests may call it again for a fresh program.
    void SetUp() override
    {
        m_boxes.shown.clear();
        app = std::make_unique<CGraphApp>();
        ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
        app->host().setEditorCalled(true);
    }
    HOSTSERVICES& Services() { return app->host().model().services; }
    LAYERRECORD& Record(int r) { return app->host().model().records[r]; }
    // Sets system parameter `index` of record 0 by its type.
    void SetSystem(int index, double value) { drift::SetNumberValue(Record(0).params[index], value); }
    void Run()
    {
        app->host().StartStopSimulation(false, false);
        app->host().WaitForSimulation();
    }
    ScriptedMessageBoxes& Boxes() { return m_boxes; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRequest& box : m_boxes.shown)
            texts.push_back(box.text);
        return texts;
    }

private:
    ScriptedMessageBoxes m_boxes; // outlives the application object

protected:
    std::unique_ptr<CGraphApp> app;
};

} // namespace hosttest
