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
#include "model/ParameterTables.h"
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
    void SetLayer(int index, double value) { drift::SetNumberValue(Record(1).params[index], value); }
    PARMDESCRIPTOR& CarrierSlot(int carrier, int slot)
    {
        LAYERRECORD& layer = Record(1);
        const int fixed = layer.fixedEnd[layer.nGroups];
        return layer.params[fixed + carrier * layer.paramsPerSet[drift::group::Carrier] + slot];
    }
    // Makes parameter `index` of record 0 count (as the editor does when
    // its time dependence is chosen) and sets it.
    void UseSystem(int index, double value)
    {
        Record(0).params[index].type = static_cast<int16_t>(std::abs(Record(0).params[index].type));
        SetSystem(index, value);
    }
    // The source potential rises at `rate` V/s from t = 0 on.
    void LinearSource(double rate)
    {
        SetSystem(drift::sys::PotentialType, 2);
        UseSystem(33, 0.0);   // start
        UseSystem(34, rate);  // dU/dt
        UseSystem(35, 1e150); // end
    }
    // Holes in a trap-free layer of thickness d (um) at temperature T,
    // injected by an ohmic left contact at nc (per cm^3) and leaving through
    // the right edge; the left electrode at V, the right one at 0.
    void InjectingLayer(double d, double T, double nc, double V, double mobility, int nodes = 201)
    {
        SetLayer(drift::layer::W, d);
        SetSystem(drift::sys::X1, d);
        SetLayer(10, nodes); // nX
        SetSystem(16, T);
        SetSystem(20, V);   // U0
        SetSystem(21, 0.0); // U1, and the source
        drifttesting::AddCarriers(host->model(), {1}, 0.0, mobility);
        drift::SetNumberValue(CarrierSlot(0, 82), 1); // ohmic on the left
        CarrierSlot(0, 87).type = 1;                  // with a given concentration
        drift::SetNumberValue(CarrierSlot(0, 87), nc);
        drift::SetNumberValue(CarrierSlot(0, 88), 1); // ohmic on the right, free
    }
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
