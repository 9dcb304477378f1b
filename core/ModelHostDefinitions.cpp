// Releasing what the plug-in's CONSTANTS and DEFAULTCONFIG wrote into the
// model context: parameters, definitions and function names.
#include <algorithm>

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"

namespace {

// Bounds the counts held in the context to the size of the array they index before a loop relies
// on them.
int Clamped(int value, int high)
{
    return std::clamp(value, 0, high);
}

// `description` is true only for set templates. The parameters of a record may merely point at a
// description that others share, so FreeModelDefinitions releases those once, at their source.
void FreeDescriptor(PARMDESCRIPTOR& descriptor, bool description)
{
    ReleaseHostBlock(descriptor.value);
    ReleaseHostBlock(descriptor.name);
    if (description)
        ReleaseHostBlock(descriptor.description);
}

// Walks every name slot instead of the first nFt and nFx, so the result does not depend on the
// counts being right.
void FreeFunctionNames(LAYERRECORD& record)
{
    for (char*& name : record.ftNames)
        ReleaseHostBlock(name);
    for (char*& name : record.fxNames)
        ReleaseHostBlock(name);
    record.nFt = 0;
    record.nFx = 0;
    record.nodesDoublePrecision = 0;
    std::fill(std::begin(record.fxDoublePrecision), std::end(record.fxDoublePrecision), 0);
}

// The tables records 2 to 10 copy from record 1 (pointers, not arrays).
void ForgetSharedDefinitions(LAYERRECORD& record)
{
    // These pointers are dropped, not released: FreeModelDefinitions must have released the tables
    // through records 0 and 1 before, or they would be lost.
    record.paramsPerSet = nullptr;
    for (int16_t*& table : record.groupAttr)
        table = nullptr;
    record.setTemplates = nullptr;
    record.fixedBaseNames = nullptr;
    record.nGroups = 0;
    record.fixedEnd[0] = -1;
}

} // namespace

void ModelHost::FreeAuxiliaryNames(LAYERRECORD& record)
{
    // The names go before the array that holds them, and nAux is zeroed last because it bounds
    // this loop.
    for (int i = 0; i < Clamped(record.nAux, 32767) && record.auxNames; ++i)
        ReleaseHostBlock(record.auxNames[i]);
    ReleaseHostBlock(record.auxNames);
    record.nAux = 0;
}

void ModelHost::ClearModelFunctionData()
{
    for (LAYERRECORD& record : m_modelContext.records)
        FreeFunctionNames(record);
    // The numbering goes with the names, before the hook runs, so a listener that looks at the
    // store finds no numbered functions.
    m_store.ClearNumbering();
    if (m_hostHooks.modelFunctionsCleared)
        m_hostHooks.modelFunctionsCleared();
}

void ModelHost::FreeModelParameters()
{
    for (int r = 0; r < kModelRecordCount; ++r) {
        LAYERRECORD& record = m_modelContext.records[r];
        if (r > 0)
            record.name[0] = '\0';
        for (int i = 0; i < Clamped(record.nParams, kMaxParameters); ++i)
            FreeDescriptor(record.params[i], false);
        record.nParams = 0;
        // Records 0 and 1 keep their set counts here, since FreeModelDefinitions still walks their
        // fixed parameters with them.
        if (r >= 2) {
            ReleaseHostBlock(record.setCount);
            record.fixedEnd[0] = -1;
        }
    }
}

// Only records 0 and 1 are walked, as the later ones hold copies of record 1's tables. Within a
// record, blocks are released from the inside out, and a table that gives a count outlives the
// loop that needs it.
void ModelHost::FreeModelDefinitions()
{
    for (int r = 0; r < 2; ++r) {
        LAYERRECORD& record = m_modelContext.records[r];
        // The entry of fixedEnd at index nGroups is the total of fixed parameters: with 3 groups
        // it is fixedEnd[3]. The mark -1 clamps to 0, so no base names are walked.
        const int fixed =
            record.nGroups >= 0 ? Clamped(record.fixedEnd[Clamped(record.nGroups, kMaxGroups)], kMaxParameters) : 0;
        // The walk follows the record's layout, so it has to come before the tables below are
        // released.
        ForEachFixedParameter(record, record, [&](int index, int) {
            PARMDESCRIPTOR& descriptor = record.params[index];
            ReleaseHostBlock(descriptor.description);
            // FreeModelParameters releases the names below nParams. With nParams 5, the name at
            // index 4 is left to it and the one at index 5 goes here.
            if (r == 0 && index >= record.nParams)
                ReleaseHostBlock(descriptor.name);
        });
        for (int16_t*& table : record.groupAttr)
            ReleaseHostBlock(table);
        const int groups = Clamped(record.nGroups, kMaxGroups);
        // paramsPerSet gives the length of each group's template list, so it is released only
        // after this loop.
        for (int g = 0; g < groups && record.setTemplates; ++g) {
            const int perSet = record.paramsPerSet ? Clamped(record.paramsPerSet[g], kMaxParameters) : 0;
            for (int l = 0; l < perSet && record.setTemplates[g]; ++l)
                FreeDescriptor(record.setTemplates[g][l], true);
            ReleaseHostBlock(record.setTemplates[g]);
        }
        ReleaseHostBlock(record.setTemplates);
        ReleaseHostBlock(record.paramsPerSet);
        if (r == 1 && record.fixedBaseNames) {
            for (int i = 0; i < fixed; ++i)
                ReleaseHostBlock(record.fixedBaseNames[i]);
            ReleaseHostBlock(record.fixedBaseNames);
        }
    }
    // Set parameters and the fixed parameters of further layers point at
    // the descriptions just released.
    for (LAYERRECORD& record : m_modelContext.records)
        for (int i = 0; i < Clamped(record.nParams, kMaxParameters); ++i)
            record.params[i].description = nullptr;
}

// The order matters: the definitions are released while the set counts and table pointers still
// stand, and only then does the loop drop those.
void ModelHost::ClearModelDefinition()
{
    FreeModelParameters();
    ClearModelFunctionData();
    FreeModelDefinitions();
    for (int r = 0; r < kModelRecordCount; ++r) {
        LAYERRECORD& record = m_modelContext.records[r];
        FreeAuxiliaryNames(record);
        // The model allocates the set counts of records 0 and 1 only when
        // there are none; a model that is gone leaves none behind.
        if (r < 2)
            ReleaseHostBlock(record.setCount);
        ForgetSharedDefinitions(record);
    }
    m_modelContext.nRecords = 0;
    m_modelContext.header[0] = '\0';
    // The numbering is empty by now, so the built-in arrays are resized for a model without
    // functions.
    m_store.AllocateModelDataStorage(true);
}
