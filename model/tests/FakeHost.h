#pragma once
// A host for the model library in tests: allocators that track every block,
// a model context constructed as the program constructs it, and the
// library loaded by path from the test program's folder, as the program does.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interface/PluginInterface.h"
#include "platform/DynamicLibrary.h"

namespace testhost {

// The exports of libDriftKernel.so, loaded once per test program.
struct KernelLibrary {
    std::unique_ptr<platform::DynamicLibrary> library;
    PFN_MODEL_ID_DATE modelIdDate = nullptr;
    PFN_ISCOMPATIBLE isCompatible = nullptr;
    PFN_CONSTANTS constants = nullptr;
    PFN_DEFAULTCONFIG defaultConfig = nullptr;
    PFN_FUNC func = nullptr;
    PFN_MODULE_STRINGS moduleStrings = nullptr;
};
const KernelLibrary& Kernel();

struct MessageBoxCall {
    void* owner;
    std::string text;
    std::string caption;
    uint32_t style;
    bool dataLockFree; // another thread could take the data lock while the box was open
};

class FakeHost {
public:
    FakeHost();
    ~FakeHost();

    MODELRECORD& Model() { return *m_model; }
    LAYERRECORD& Record(int i) { return m_model->records[i]; }
    // Index in layer 1's parameters of the first slot of `set` of `group`:
    // the 14 plain parameters, then the groups' sets in order.
    int LayerSetStart(int group, int set)
    {
        const LAYERRECORD& layer = Record(1);
        int first = 14;
        for (int g = 0; g < group; ++g)
            first += layer.setCount[g] * layer.paramsPerSet[g];
        return first + set * layer.paramsPerSet[group];
    }

    // CONSTANTS, then DEFAULTCONFIG: a new model as the program binds it.
    void BindNewModel();
    // Frees what CONSTANTS defined in records 0 and 1 (not the set counts),
    // as the program does before it asks for the definitions again.
    void FreeModelDefinitions();

    // Gives layer `record` the sets `counts` (per group, in group order),
    // each a copy of its template, as a project or the editor would.
    void SetLayerSets(int record, const std::vector<int>& counts);
    // Gives record 0 `count` spectral components.
    void SetSpectralComponents(int count);
    void SetDataVersion(int major, int minor, int build);

    // Blocks the model context refers to; and every block still allocated.
    std::set<const void*> ReferencedBlocks();
    static std::set<const void*> LiveBlocks();
    static bool IsLiveBlock(const void* block);

    // Allocations from now on succeed `remaining` more times, then fail
    // (-1: never fail).
    static void FailAllocationsAfter(long remaining);

    static std::vector<MessageBoxCall>& MessageBoxCalls();
    // Answers the next message boxes give, in order; once they are used up
    // every box answers No.
    static std::vector<int>& ScriptedAnswers();
    platform::RecursiveLock& DataLock() { return m_lock; }

    // Host-side helpers for building fixtures.
    static char* NewText(const std::string& text);
    static void* CopyValue(const PARMDESCRIPTOR& source);
    static void Free(void* block);

private:
    void CollectRecord(int index, std::set<const void*>& blocks);
    std::unique_ptr<MODELRECORD> m_model;
    platform::RecursiveLock m_lock;
};

// Reading descriptors in assertions.
std::string Text(const char* text);
double Number(const PARMDESCRIPTOR& d);
std::string TextOf(const PARMDESCRIPTOR& d);

} // namespace testhost
