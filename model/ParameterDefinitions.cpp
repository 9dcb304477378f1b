#include "model/ParameterDefinitions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/HostMemory.h"
#include "model/ModelStrings.h"
#include "model/ParameterConversions.h"
#include "model/ParameterTables.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {

class DefinitionWriter {
public:
    explicit DefinitionWriter(MODELRECORD& model)
        : m_model(model)
        , m_memory(model.services)
    {
    }

    std::string Load(const TextRef& text) const
    {
        return text.id ? LoadModelString(&m_model.services, text.id) : std::string(text.literal);
    }

    // A description text; string 0 stands for none (an empty text).
    char* Description(uint32_t id) { return m_memory.Text(id ? LoadModelString(&m_model.services, id) : ""); }

    // Fills template descriptors (nulled) from `specs`; unlisted slots are reserved.
    void FillTemplate(PARMDESCRIPTOR* slots, int size, std::span<const ParameterSpec> specs)
    {
        for (int i = 0; i < size; ++i) {
            ParameterSpec spec{int16_t(i), int16_t(i), {}, -1, 0, {}, 0};
            for (const ParameterSpec& s : specs)
                if (s.first <= i && i <= s.last)
                    spec = s;
            WriteDescriptor(slots[i], spec.type, spec.number, Load(spec.text), Load(spec.key), spec.description);
        }
    }

    void WriteDescriptor(PARMDESCRIPTOR& d, int16_t type, double number, const std::string& text,
                         const std::string& key, uint32_t description)
    {
        d.type = type;
        d.value = m_memory.NewValue(type, number, text);
        d.name = m_memory.Text(key);
        d.description = Description(description);
    }

    int16_t* GroupTable(int groups, int16_t fill)
    {
        int16_t* table = m_memory.Shorts(groups);
        std::fill(table, table + groups, fill);
        return table;
    }

    // The set-count table survives: a record that holds parameters keeps its sets.
    void EnsureSetCounts(LAYERRECORD& record, int groups)
    {
        if (!record.setCount)
            record.setCount = GroupTable(groups, 0);
    }

    // The group tables of a record, empty at first and filled group by
    // group, so that every block is reachable from the record (and freed by
    // the host) even when an allocation is refused half-way.
    void WriteGroupTables(LAYERRECORD& record, int groups, int16_t fixedCount)
    {
        EnsureSetCounts(record, groups);
        record.paramsPerSet = GroupTable(groups, 0);
        for (int16_t*& table : record.groupAttr)
            table = GroupTable(groups, -1);
        record.setTemplates = reinterpret_cast<PARMDESCRIPTOR**>(m_memory.Pointers(groups));
        std::fill(record.setTemplates, record.setTemplates + groups, nullptr);
        std::fill(record.fixedEnd, record.fixedEnd + groups + 1, fixedCount);
        record.nGroups = static_cast<int16_t>(groups);
    }

    void WriteGroup(LAYERRECORD& record, int g, const GroupSpec& spec)
    {
        for (int a = 0; a < kGroupAttrCount; ++a)
            record.groupAttr[a][g] = spec.attributes[a];
        PARMDESCRIPTOR* slots = m_memory.Descriptors(spec.setSize);
        std::fill(slots, slots + spec.setSize, PARMDESCRIPTOR{-1, nullptr, nullptr, nullptr});
        record.setTemplates[g] = slots;
        record.paramsPerSet[g] = spec.setSize;
        FillTemplate(slots, spec.setSize, spec.slots);
    }

    void WriteLayerDefinitions()
    {
        LAYERRECORD& layer = m_model.records[1];
        const auto groups = LayerGroups();
        WriteGroupTables(layer, static_cast<int>(groups.size()), kLayerPlainCount);
        WriteLayerPlainNames(layer);
        for (size_t g = 0; g < groups.size(); ++g)
            WriteGroup(layer, static_cast<int>(g), groups[g]);
    }

    // The plain names list (2000-byte texts) and the descriptions of the
    // layer's plain descriptors; their types and values are the default
    // configuration's.
    void WriteLayerPlainNames(LAYERRECORD& layer)
    {
        auto** names = reinterpret_cast<char**>(m_memory.Pointers(kLayerPlainCount));
        std::fill(names, names + kLayerPlainCount, nullptr);
        layer.fixedBaseNames = names;
        for (const ParameterSpec& spec : LayerPlainParameters()) {
            for (int i = spec.first; i <= spec.last; ++i) {
                names[i] = m_memory.TextBlock(Load(spec.key), kParameterTextSize);
                layer.params[i].description = Description(spec.description);
            }
        }
    }

    void WriteSystemDefinitions()
    {
        LAYERRECORD& system = m_model.records[0];
        system.name[0] = '\0';
        system.nameMode = 0;
        WriteGroupTables(system, 1, kSystemPlainCount);
        for (const ParameterSpec& spec : SystemPlainParameters()) {
            for (int i = spec.first; i <= spec.last; ++i) {
                PARMDESCRIPTOR& d = system.params[i];
                m_memory.Release(d.name); // record 0's keys are its own
                d.name = m_memory.Text(Load(spec.key));
                d.description = Description(spec.description);
            }
        }

        // One group, named by number, referring to nothing.
        const GroupSpec spectral{kSpectralSetSize, {0, -1, -1, -1, -1, -1}, SpectralComponentSlots()};
        WriteGroup(system, 0, spectral);
        WriteAbsorptionSlots(system.setTemplates[0]);
    }

    // Slot 2 + l is the absorption in record l: "abs" for the only layer,
    // "abs_%d_" otherwise; in use for the layers present.
    void WriteAbsorptionSlots(PARMDESCRIPTOR* slots)
    {
        const int records = m_model.nRecords;
        for (int l = 0; l < kModelRecordCount; ++l) {
            PARMDESCRIPTOR& d = slots[2 + l];
            const std::string key = (l == 1 && records < 3) ? std::string("abs") : platform::formatText("abs_%d_", {l});
            m_memory.Release(d.name);
            d.name = m_memory.Text(key);
            d.type = (l == 1 || (0 < l && l < records)) ? PARM_DOUBLE : -PARM_DOUBLE;
        }
    }

private:
    MODELRECORD& m_model;
    HostMemory m_memory;
};

} // namespace

void WriteModelDefinitions(MODELRECORD& model)
{
    EnsureModelStrings();
    std::strncpy(model.header, "%02d", kModelHeaderSize);
    model.services.gridSharingSupported = 1;

    DefinitionWriter writer(model);
    writer.WriteLayerDefinitions();
    writer.WriteSystemDefinitions();
    ConvertStoredParameters(model);
}

} // namespace drift
