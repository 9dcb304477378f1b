#pragma once
// Building run parameters in a fake host and reading them with the model's
// own reading routines, outside the library's FUNC.
#include <cstring>
#include <memory>
#include <vector>

#include "FakeHost.h"
#include "interface/ParameterAccess.h"
#include "model/ParameterTables.h"
#include "model/RunDialog.h"
#include "model/RunParameters.h"
#include "model/SimulatorState.h"

namespace testhost {

class RunFixture {
public:
    RunFixture() { host.BindNewModel(); }

    PARMDESCRIPTOR& Slot(int record, int group, int set, int slot)
    {
        const drift::SetLayout layout(host.Record(record == 0 ? 0 : 1), host.Record(record));
        return host.Record(record).params[layout.FirstDescriptor(group, set) + slot];
    }
    void Set(int record, int group, int set, int slot, double value)
    {
        drift::SetNumberValue(Slot(record, group, set, slot), value);
    }
    void SetPlain(int record, int index, double value)
    {
        drift::SetNumberValue(host.Record(record).params[index], value);
    }
    // Replaces a counted-bytes value by `payload`.
    void SetBytes(int record, int group, int set, int slot, const std::vector<uint8_t>& payload)
    {
        PARMDESCRIPTOR& d = Slot(record, group, set, slot);
        HOSTSERVICES& s = host.Model().services;
        s.pfnFree(&d.value);
        const int32_t length = static_cast<int32_t>(4 + payload.size());
        char* block = s.pfnAllocData(length);
        std::memcpy(block, &length, 4);
        std::memcpy(block + 4, payload.data(), payload.size());
        d.value = block;
    }
    // Gives the model `layers` layers; layers beyond the first copy its
    // plain parameters.
    void SetLayerCount(int layers)
    {
        host.Model().nRecords = static_cast<int16_t>(layers + 1);
        for (int r = 2; r <= layers; ++r) {
            host.SetLayerSets(r, {});
            for (int i = 0; i < drift::kLayerPlainCount; ++i) {
                PARMDESCRIPTOR& d = host.Record(r).params[i];
                d.type = host.Record(1).params[i].type;
                d.value = FakeHost::CopyValue(host.Record(1).params[i]);
            }
        }
    }
    // Two carriers in layer 1 (charges +1 and -1) plus `counts` sets of the
    // other groups (group order from 1 on).
    void Layer(int record, std::vector<int> counts)
    {
        counts.insert(counts.begin(), 2);
        host.SetLayerSets(record, counts);
        Set(record, drift::group::Carrier, 1, 2, -1);
    }

    drift::ReadOutcome Read()
    {
        state = std::make_unique<drift::SimulatorState>();
        state->model = &host.Model();
        state->recordCount = host.Model().nRecords;
        drift::RunDialog dialog(host.Model().services);
        dialog.EnterLock();
        return drift::ReadRunParameters(*state, dialog);
    }
    drift::LayerData& L(int l = 1) { return state->layers[l]; }

    FakeHost host;
    std::unique_ptr<drift::SimulatorState> state;
};

} // namespace testhost
