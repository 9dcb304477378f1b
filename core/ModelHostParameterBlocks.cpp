// The model context as the parameter editor's blocks carry it: the parameter
// block made from the records, and the editor's change blocks written back
// into them with the host's allocators.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <tuple>

#include "blocks/RecordLayout.h"
#include "core/HostCallbacks.h"
#include "core/ModelHost.h"

namespace {

// Counts read from the records go through here before they bound a loop. A negative count becomes
// 0 and one above `high` becomes `high`: with `high` 10, -3 gives 0 and 12 gives 10.
int Clamped(int value, int high)
{
    return std::clamp(value, 0, high);
}

// Reads at most `capacity` - 1 bytes, so a text without a zero byte ends there. A null pointer
// gives an empty string; `capacity` must be at least 1, or the subtraction wraps.
std::string TextOf(const char* text, size_t capacity)
{
    return text ? std::string(text, strnlen(text, capacity - 1)) : std::string();
}

editor::Parameter ParameterOf(const PARMDESCRIPTOR& d)
{
    editor::Parameter p;
    p.type = d.type;
    p.name = TextOf(d.name, editor::kMaxTextBytes);
    p.description = TextOf(d.description, editor::kMaxTextBytes);
    // A descriptor without a value block still carries its type, name and description; the value
    // fields keep their defaults.
    if (!d.value)
        return p;
    switch (p.ValueKind()) {
    case PARM_DOUBLE: std::memcpy(&p.number, d.value, sizeof p.number); break;
    case PARM_INT: std::memcpy(&p.integer, d.value, sizeof p.integer); break;
    case PARM_TEXT: p.text = TextOf(static_cast<const char*>(d.value), editor::kMaxTextBytes); break;
    case PARM_BYTES: {
        // A counted block begins with its length in four bytes, and that length includes these
        // four. The clamp therefore starts at 4.
        int32_t length = 0;
        std::memcpy(&length, d.value, sizeof length);
        length = std::clamp<int32_t>(length, 4, editor::kMaxCountedBytes);
        const auto* bytes = static_cast<const uint8_t*>(d.value);
        p.bytes.assign(bytes, bytes + length);
        // The copy's own length field takes the clamped length, so that it agrees with the size of
        // the vector. A stored length of 2 gives four bytes that say 4.
        std::memcpy(p.bytes.data(), &length, sizeof length);
        break;
    }
    default: break;
    }
    return p;
}

// A null table gives an empty list whatever `count` says. A null entry is passed on as an empty
// string, so the later names keep their positions.
std::vector<std::string> NamesOf(char* const* names, int count)
{
    std::vector<std::string> list;
    for (int i = 0; i < count && names; ++i)
        list.push_back(TextOf(names[i], editor::kMaxTextBytes));
    return list;
}

// A new host block holding `text` and its zero byte.
char* NewText(const std::string& text)
{
    char* block = HostAllocBytes(static_cast<int32_t>(text.size() + 1));
    if (block)
        std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

// Replaces the value of `d` by that of `p` (the type's magnitude stays the
// receiver's): numbers in the value block, texts and counted bytes in new ones.
void StoreValue(PARMDESCRIPTOR& d, const editor::Parameter& p)
{
    // The sign of the type is a separate mark that the change blocks set; the magnitude alone
    // tells how the value is stored.
    switch (std::abs(d.type)) {
    case PARM_DOUBLE:
        // A number has a fixed size, so an existing block is written in place. When a needed
        // allocation fails, the value stays null.
        if (!d.value)
            d.value = HostAllocDoubles(1);
        if (d.value)
            std::memcpy(d.value, &p.number, sizeof p.number);
        break;
    case PARM_INT:
        if (!d.value)
            d.value = HostAllocInts(1);
        if (d.value)
            std::memcpy(d.value, &p.integer, sizeof p.integer);
        break;
    case PARM_TEXT:
        // The new text may be longer than the old one, so its block is not reused. `p` owns its
        // own copy of the text, which makes it possible to release the old block first.
        ReleaseHostBlock(d.value);
        d.value = NewText(p.text);
        break;
    case PARM_BYTES:
        ReleaseHostBlock(d.value);
        if ((d.value = HostAllocBytes(static_cast<int32_t>(p.bytes.size()))))
            std::memcpy(d.value, p.bytes.data(), p.bytes.size());
        break;
    default: break;
    }
}

// Takes the slot by reference, so the table itself gets the new block. If the allocation fails,
// the slot is left null and the old name is gone.
void ReplaceName(char*& name, const std::string& text)
{
    ReleaseHostBlock(name);
    name = NewText(text);
}

// The definitions of record `r`: record 0's own, record 1's for every layer.
const LAYERRECORD& DefinitionsOf(const MODELRECORD& model, int r)
{
    return model.records[r == 0 ? 0 : 1];
}

// Without a `paramsPerSet` table there are no groups, so a caller may index that table for each
// group counted here.
int DefinedGroupCount(const LAYERRECORD& definitions)
{
    return definitions.paramsPerSet ? Clamped(definitions.nGroups, kMaxGroups) : 0;
}

// Gives `out` the groups and fixed parameters that the plug-in's
// `definitions` lay its parameters out by, each group with its count of sets
// from `setCounts` (none beyond it), and a layer the fixed parameters' base
// names.
void LayOutByDefinitions(const LAYERRECORD& definitions, std::span<const int16_t> setCounts, bool layer,
                         editor::ParameterRecord& out)
{
    const int groups = DefinedGroupCount(definitions);
    out.groups.clear();
    for (int g = 0; g < groups; ++g) {
        editor::ParameterGroup group;
        group.fixedEnd = definitions.fixedEnd[g];
        // The plug-in decides how many groups there are, the caller how many sets each has. With
        // set counts {2} and two defined groups, the second group gets 0 sets.
        group.setCount = static_cast<size_t>(g) < setCounts.size() ? setCounts[static_cast<size_t>(g)] : 0;
        group.paramsPerSet = static_cast<int16_t>(Clamped(definitions.paramsPerSet[g], kMaxParameters));
        for (int a = 0; a < kGroupAttrCount; ++a)
            group.attributes[a] = definitions.groupAttr[a] ? definitions.groupAttr[a][g] : -1;
        // Where the plug-in gives no templates, default parameters stand in, so the number of
        // templates equals `paramsPerSet`.
        for (int l = 0; l < group.paramsPerSet; ++l)
            group.templates.push_back(definitions.setTemplates && definitions.setTemplates[g]
                                          ? ParameterOf(definitions.setTemplates[g][l])
                                          : editor::Parameter{});
        out.groups.push_back(std::move(group));
    }
    // `fixedEnd` has one entry more than there are groups: entry g is the running count of fixed
    // parameters before group g, the last one their total. With two groups and {3, 5, 6} the
    // record has 6 fixed parameters.
    out.fixedCount = static_cast<int16_t>(Clamped(definitions.fixedEnd[groups], kMaxParameters));
    out.baseNames.clear();
    if (layer)
        for (int i = 0; i < out.fixedCount; ++i)
            out.baseNames.push_back(
                definitions.fixedBaseNames ? TextOf(definitions.fixedBaseNames[i], kParameterTextSize) : "");
}

} // namespace

std::vector<uint8_t> ModelHost::BuildParameterBlock(editor::BlockForm form)
{
    // The lock is held until the block is written, so names, values and counts come from one state
    // of the context.
    std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
    const MODELRECORD& model = m_modelContext;
    editor::ParameterBlock block;
    block.languageCode = TextOf(model.services.languageCode, sizeof model.services.languageCode);
    block.header = TextOf(model.header, kModelHeaderSize);
    const int records = Clamped(model.nRecords, kModelRecordCount);
    for (int r = 0; r < records; ++r) {
        const LAYERRECORD& record = model.records[r];
        editor::ParameterRecord out;
        if (r > 0) {
            out.name = TextOf(record.name, kLayerNameSize);
            out.nameMode = record.nameMode;
        }
        for (int i = 0; i < Clamped(record.nParams, kMaxParameters); ++i)
            out.params.push_back(ParameterOf(record.params[i]));
        out.ftNames = NamesOf(record.ftNames, Clamped(record.nFt, kMaxFunctions));
        out.fxNames = NamesOf(record.fxNames, Clamped(record.nFx, kMaxFunctions));
        out.auxNames = NamesOf(record.auxNames, Clamped(record.nAux, kMaxFunctions));
        const LAYERRECORD& definitions = DefinitionsOf(model, r);
        // The group count comes from the definitions, not from the record, whose own `setCount`
        // table must have at least that many entries. A record without the table passes an empty
        // list, which becomes 0 sets in each group.
        const int groups = DefinedGroupCount(definitions);
        const std::vector<int16_t> setCounts =
            record.setCount ? std::vector<int16_t>(record.setCount, record.setCount + groups) : std::vector<int16_t>();
        LayOutByDefinitions(definitions, setCounts, r > 0, out);
        block.records.push_back(std::move(out));
    }
    return editor::WriteParameterBlock(block, form);
}

// Checks the file's records in order and reports the first whose parameters the bound plug-in's
// definitions cannot lay out; an empty result means that all the records examined fit.
std::optional<ParameterMisfit> ModelHost::FindParameterMisfit(const editor::ParameterBlock& file) const
{
    for (size_t r = 0; r < file.records.size() && r < kModelRecordCount; ++r) {
        const editor::ParameterRecord& in = file.records[r];
        std::vector<int16_t> setCounts;
        for (const editor::ParameterGroup& group : in.groups)
            setCounts.push_back(group.setCount);
        // Starts as the file's record, so the parameters are the file's. Its groups and fixed
        // parameters are then replaced by the plug-in's, with the set counts of the file. The
        // layout check thus compares the file's list with the plug-in's layout.
        editor::ParameterRecord bound = in;
        LayOutByDefinitions(DefinitionsOf(m_modelContext, static_cast<int>(r)), setCounts, r > 0, bound);
        // The group counts are compared separately, because the layout takes its number of groups
        // from the definitions and so drops any further groups of the file.
        if (in.groups.size() == bound.groups.size() && editor::RecordLayoutFits(bound, true))
            continue;
        // The number of parameters the plug-in's layout calls for: 3 fixed ones and one group of 2
        // sets with 4 parameters each make 3 + 2 * 4 = 11.
        int defined = bound.fixedCount;
        for (const editor::ParameterGroup& group : bound.groups)
            defined += group.setCount * group.paramsPerSet;
        return ParameterMisfit{static_cast<int>(r), static_cast<int>(in.params.size()), defined,
                               static_cast<int>(in.groups.size()), static_cast<int>(bound.groups.size())};
    }
    return std::nullopt;
}

// Describes the context as it stands now: parameter types and function counts for each record, and
// the two layouts that the definitions give. A shape taken earlier no longer holds once a full
// change has replaced the records.
editor::ReceiverShape ModelHost::ParameterChangeShape() const
{
    const MODELRECORD& model = m_modelContext;
    editor::ReceiverShape shape;
    for (int r = 0; r < Clamped(model.nRecords, kModelRecordCount); ++r) {
        const LAYERRECORD& record = model.records[r];
        editor::ReceiverShape::Record out;
        for (int i = 0; i < Clamped(record.nParams, kMaxParameters); ++i)
            out.types.push_back(record.params[i].type);
        out.ftCount = Clamped(record.nFt, kMaxFunctions);
        out.fxCount = Clamped(record.nFx, kMaxFunctions);
        shape.records.push_back(std::move(out));
    }
    auto layoutOf = [](const LAYERRECORD& definitions) {
        editor::ReceiverShape::Layout layout;
        const int groups = definitions.paramsPerSet ? Clamped(definitions.nGroups, kMaxGroups) : 0;
        layout.fixedCount = Clamped(definitions.fixedEnd[groups], kMaxParameters);
        for (int g = 0; g < groups; ++g)
            layout.setSizes.push_back(static_cast<int16_t>(Clamped(definitions.paramsPerSet[g], kMaxParameters)));
        return layout;
    };
    // Two layouts are enough, since the layers all follow record 1's definitions. Both are taken
    // even when `nRecords` is smaller than 2.
    shape.system = layoutOf(model.records[0]);
    shape.layer = layoutOf(model.records[1]);
    return shape;
}

// Writes single values into the records without changing any count. The record and entry indexes
// of the block are used as they are, so the block must have been matched to the current records
// before.
void ModelHost::ApplyKeyedParameterChanges(const editor::ChangeBlock& block, RenamedFunctions& renamed)
{
    std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
    HOSTSERVICES& s = m_modelContext.services;
    // Any code other than None is mapped below -5, for example 1 to -6 and 2 to -7.
    s.restartRequest = block.code == editor::change::None ? kRestartNone : -5 - block.code;
    // The caller's lists are emptied first, so on return they name the functions renamed by this
    // block and no earlier ones.
    renamed.ft.clear();
    renamed.fx.clear();
    for (const editor::KeyedRecord& keyed : block.keyed) {
        LAYERRECORD& record = m_modelContext.records[keyed.record];
        for (const editor::KeyedEntry& entry : keyed.entries) {
            switch (entry.kind) {
            case editor::EntryKind::LayerName:
                // Cuts a name that is too long for the record's fixed buffer and still ends it
                // with a zero byte.
                std::snprintf(record.name, sizeof record.name, "%s", entry.value.text.c_str());
                break;
            case editor::EntryKind::Placement: record.nameMode = entry.value.integer; break;
            case editor::EntryKind::Parameter: {
                PARMDESCRIPTOR& d = record.params[entry.index];
                StoreValue(d, entry.value);
                // The sign of the key becomes the sign of the type, whose magnitude is kept: type
                // 2 becomes -2 with key -7 and 2 with key 7.
                d.type =
                    entry.key > 0 ? static_cast<int16_t>(std::abs(d.type)) : static_cast<int16_t>(-std::abs(d.type));
                break;
            }
            case editor::EntryKind::TimeName:
                ReplaceName(record.ftNames[entry.index], entry.value.text);
                renamed.ft.push_back({keyed.record, entry.index});
                break;
            case editor::EntryKind::CoordName:
                ReplaceName(record.fxNames[entry.index], entry.value.text);
                renamed.fx.push_back({keyed.record, entry.index});
                break;
            }
        }
    }
}

bool ModelHost::RenameOutputFunction(bool timeFunction, int record, int index, const std::string& name)
{
    std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
    // An index out of range changes nothing and returns false. The counts are clamped as
    // elsewhere, so a valid index also lies within the host's limits.
    if (record < 0 || record >= Clamped(m_modelContext.nRecords, kModelRecordCount))
        return false;
    LAYERRECORD& r = m_modelContext.records[record];
    const int count = Clamped(timeFunction ? r.nFt : r.nFx, kMaxFunctions);
    if (index < 0 || index >= count)
        return false;
    ReplaceName(timeFunction ? r.ftNames[index] : r.fxNames[index], name);
    return true;
}

// Replaces the parameters of all records, then has the plug-in define them again. The order
// matters: old parameters go, the records take the block's counts and values, the definitions are
// remade, and names and storage follow from those.
void ModelHost::ApplyFullParameterChanges(const editor::ChangeBlock& block)
{
    std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
    MODELRECORD& model = m_modelContext;
    const bool structural = block.code > 0;
    // Runs before `nRecords` and `nParams` take the block's counts, which no longer tell how many
    // old parameters there were.
    FreeModelParameters();
    if (structural)
        ClearModelFunctionData();
    model.services.coord1 = block.x0;
    model.services.coord2 = block.x1;
    model.nRecords = static_cast<int16_t>(block.records.size());
    const int layerGroups = Clamped(model.records[1].nGroups, kMaxGroups);
    for (int r = 0; r < model.nRecords; ++r) {
        const editor::ParameterRecord& in = block.records[r];
        LAYERRECORD& record = model.records[r];
        if (r > 0) {
            std::snprintf(record.name, sizeof record.name, "%s", in.name.c_str());
            record.nameMode = in.nameMode;
        }
        record.nParams = static_cast<int16_t>(in.params.size());
        // Values and names are new; descriptions stay with the definitions,
        // which release them below.
        for (size_t i = 0; i < in.params.size(); ++i) {
            PARMDESCRIPTOR& d = record.params[i];
            d.type = in.params[i].type;
            // Set to null so that `StoreValue` allocates a new block and does not touch the one
            // the slot pointed to before. The name is assigned directly for the same reason.
            d.value = nullptr;
            d.name = NewText(in.params[i].name);
            StoreValue(d, in.params[i]);
        }
        for (auto [names, count, list] : {std::tuple{record.ftNames, &record.nFt, &in.ftNames},
                                          std::tuple{record.fxNames, &record.nFx, &in.fxNames}}) {
            // Unless the change is structural, an empty name means that the present one stays.
            // With names {"a", "b"} and the list {"", "c"}, "a" is kept and "b" becomes "c".
            for (size_t j = 0; j < list->size(); ++j)
                if (structural || !(*list)[j].empty() || !names[j])
                    ReplaceName(names[j], (*list)[j]);
            // `*count` still holds the old number here. Going from 5 functions to 3 releases the
            // names in slots 3 and 4, and then the count drops.
            for (int j = static_cast<int>(list->size()); j < Clamped(*count, kMaxFunctions); ++j)
                ReleaseHostBlock(names[j]);
            *count = static_cast<int16_t>(list->size());
        }
        // Only a project's block carries auxiliary names (the editor's changes
        // keep the record's); the plug-in may write its own below.
        if (!in.auxNames.empty()) {
            FreeAuxiliaryNames(record);
            record.auxNames = reinterpret_cast<char**>(HostAllocPointers(static_cast<uint32_t>(in.auxNames.size())));
            for (size_t j = 0; j < in.auxNames.size() && record.auxNames; ++j)
                record.auxNames[j] = NewText(in.auxNames[j]);
            // The count becomes 0 when the table could not be allocated, so that nobody indexes a
            // null table by it.
            record.nAux = record.auxNames ? static_cast<int16_t>(in.auxNames.size()) : 0;
        }
        // Further layers keep their set counts in a table of their own.
        if (r > 1 && !record.setCount)
            record.setCount = HostAllocShorts(layerGroups);
        // A table made just above has `layerGroups` entries, so a layer's block may not bring more
        // groups than that.
        for (size_t g = 0; g < in.groups.size() && record.setCount; ++g)
            record.setCount[g] = in.groups[g].setCount;
        if (structural) {
            record.nPrimary = static_cast<int16_t>(in.concentrations.size());
            std::copy(in.concentrations.begin(), in.concentrations.end(), record.primaryFx);
        }
    }
    // The plug-in defines its parameters anew for the records it now has.
    FreeModelDefinitions();
    if (m_pfnConstants) {
        // For the call the plug-in sees its own version as the data version; afterwards the data's
        // version is put back, since the parameters' origin has not changed.
        int32_t saved[4];
        std::copy_n(model.services.dataVersion, 4, saved);
        std::copy_n(m_modelVersion, 4, model.services.dataVersion);
        m_pfnConstants(&model);
        std::copy_n(saved, 4, model.services.dataVersion);
    }
    // These steps need the counts set above and the definitions just remade. Building the names
    // also overwrites names taken from the block wherever the definitions supply base names or
    // templates.
    m_store.NumberModelFunctions();
    BuildModelFunctionName();
    m_store.AllocateModelDataStorage(true);
    if (structural)
        m_store.MarkModelFunctionsUpdated();
}
