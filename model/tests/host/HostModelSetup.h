#pragma once
// Runs of DriftKernel through the program's host: a fixture with the bundled
// model loaded (model/testing/CarrierSets.h adds carriers to it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "interface/ParameterAccess.h"
#include "model/testing/CarrierSets.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace hosttest {

// The program's model host with the bundled model bound and its parameters
// taken as edited; message boxes are recorded and answered by default.
class DriftHostTest : public ::testing::Test {
protected:
    // Tests may call it again for a fresh host.
    void SetUp() override
    {
        m_boxes.shown.clear();
        host.reset();
        host = std::make_unique<ModelHost>(arrays);
        ASSERT_EQ(host->LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
        host->setEditorCalled(true);
    }
    HOSTSERVICES& Services() { return host->model().services; }
    LAYERRECORD& Record(int r) { return host->model().records[r]; }
    // Sets system parameter `index` of record 0 by its type.
    void SetSystem(int index, double value) { drift::SetNumberValue(Record(0).params[index], value); }
    void Run()
    {
        host->StartStopSimulation(false, false);
        host->WaitForSimulation();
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
    ScriptedMessageBoxes m_boxes; // outlives the model host

protected:
    UserArrays arrays; // the built-in model arrays the host keeps current
    std::unique_ptr<ModelHost> host;
};

} // namespace hosttest
