// Names of the parameters of every record, made from the definitions that
// records 0 and 1 own: fixed parameters of layers from their base names, set
// parameters from their templates.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/HostCallbacks.h"
#include "core/ModelHost.h"
#include "platform/TextFormat.h"

namespace {

char* NewName(const std::string& text)
{
    // The size with its zero byte must fit in an int32_t, so a text of exactly INT32_MAX bytes is
    // refused too.
    if (text.size() >= static_cast<size_t>(INT32_MAX))
        return nullptr;
    char* block = HostAllocBytes(static_cast<int32_t>(text.size() + 1));
    if (block)
        std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// The name becomes a block of the descriptor's own, while the description is a shared pointer to a
// text that the definitions hold. The old description is therefore replaced without being
// released.
void Rename(PARMDESCRIPTOR& descriptor, const std::string& name, char* description)
{
    ReleaseHostBlock(descriptor.name);
    descriptor.name = NewName(name);
    descriptor.description = description;
}

void ShareGroupTables(const LAYERRECORD& source, LAYERRECORD& record)
{
    // Layers share record 1's tables by pointer, so these must not be released once per layer.
    // `setCount` is left out because each layer has its own number of sets.
    record.nGroups = source.nGroups;
    const int groups = std::clamp<int>(source.nGroups, 0, kMaxGroups);
    std::copy_n(source.fixedEnd, groups + 1, record.fixedEnd);
    record.paramsPerSet = source.paramsPerSet;
    std::copy(std::begin(source.groupAttr), std::end(source.groupAttr), record.groupAttr);
    record.setTemplates = source.setTemplates;
    record.fixedBaseNames = source.fixedBaseNames;
}

const char* TextOr(const char* text)
{
    return text ? text : "";
}

} // namespace

void ModelHost::BuildModelFunctionName()
{
    MODELRECORD& model = m_modelContext;
    const int records = std::clamp<int>(model.nRecords, 0, kModelRecordCount);
    const LAYERRECORD& first = model.records[1];
    for (int r = 2; r < records; ++r)
        ShareGroupTables(first, model.records[r]);

    for (int k = 0; k < records; ++k) {
        LAYERRECORD& record = model.records[k];
        const LAYERRECORD& definitions = k == 0 ? model.records[0] : first;
        const int groups = std::clamp<int>(definitions.nGroups, 0, kMaxGroups);
        const int count = std::clamp<int>(record.nParams, 0, kMaxParameters);
        int index = 0;      // position in this record's list
        int firstIndex = 0; // the corresponding position in record 1's list
        int ordinal = 0;
        // The extra round with g equal to `groups` handles the fixed parameters after the last
        // group.
        for (int g = 0; g <= groups && index < count; ++g) {
            const int fixedEnd = std::clamp<int>(definitions.fixedEnd[g], 0, kMaxParameters);
            for (; ordinal < fixedEnd && index < count; ++ordinal, ++index, ++firstIndex) {
                // Record 0 keeps its own names for fixed parameters, but the loop still runs to
                // move the positions past them.
                if (k == 0 || !definitions.fixedBaseNames)
                    continue;
                const std::string base = TextOr(definitions.fixedBaseNames[ordinal]);
                // The layer number is added from two layers on: base "D" in record 2 gives "D2",
                // while with a single layer it stays "D".
                const std::string name = !base.empty() && records > 2 ? platform::formatText("%s%d", {base, k}) : base;
                char* description = firstIndex < kMaxParameters ? first.params[firstIndex].description : nullptr;
                Rename(record.params[index], name, description);
            }
            if (g == groups || !record.setCount || !definitions.paramsPerSet || !definitions.setTemplates)
                continue;
            const int perSet = std::max<int>(definitions.paramsPerSet[g], 0);
            const int sets = std::max<int>(record.setCount[g], 0);
            for (int set = 0; set < sets; ++set) {
                for (int l = 0; l < perSet && index < count; ++l, ++index) {
                    PARMDESCRIPTOR& templ = definitions.setTemplates[g][l];
                    const std::string t = TextOr(templ.name);
                    std::string name;
                    // Template "k" gives "k1" for the first set of record 0 or of a single layer.
                    // With several layers, the second set of layer 2 gives "k_2_2".
                    if (!t.empty())
                        name = k == 0 || records < 3 ? platform::formatText("%s%d", {t, set + 1})
                                                     : platform::formatText("%s_%d_%d", {t, k, set + 1});
                    Rename(record.params[index], name, templ.description);
                }
            }
            // Moves on by record 1's sets, not this record's. With 4 parameters per set, 3 sets
            // here and 1 in record 1, `index` has advanced by 12 but `firstIndex` by 4, so later
            // fixed parameters still find their descriptions.
            firstIndex += first.setCount ? std::max<int>(first.setCount[g], 0) * perSet : 0;
        }
    }
}
