/*
 * Writes and reads the parameter block in its short or full form through one chain of visitors,
 * from block to record to group, so both directions share one field order. The full form adds
 * texts, descriptions, set templates and base names. Reading checks counts before sizing lists,
 * then requires that no bytes are left and that each record's layout fits; any failure yields no
 * block.
 */
#include "blocks/ParameterBlock.h"

#include "blocks/BlockArchive.h"
#include "blocks/RecordLayout.h"

namespace editor {

namespace {

template <typename Archive, typename Group> void VisitGroup(Archive& ar, Group& group, BlockForm form)
{
    ar.Int16(group.fixedEnd);
    ar.Int16(group.setCount);
    if (form == BlockForm::Short)
        return;
    ar.Int16(group.paramsPerSet);
    for (auto& attribute : group.attributes)
        ar.Int16(attribute);
    // A template takes at least 4 bytes: two for the type and a zero byte each for name and
    // description. The templates have no count of their own, so on writing their number must equal
    // paramsPerSet.
    if (!ar.Count(group.paramsPerSet, kMaxParameters, 4))
        return;
    ar.Resize(group.templates, group.paramsPerSet);
    for (auto& parameter : group.templates)
        VisitParameter(ar, parameter, true);
}

template <typename Archive, typename Record> void VisitRecord(Archive& ar, Record& record, int index, BlockForm form)
{
    const bool full = form == BlockForm::Full;
    if (index > 0) {
        ar.Text(record.name, kMaxLayerNameBytes);
        ar.Int32(record.nameMode);
    }
    VisitParameters(ar, record.params, full);
    VisitNames(ar, record.ftNames, kMaxFunctions);
    VisitNames(ar, record.fxNames, kMaxFunctions);
    VisitNames(ar, record.auxNames, kMaxFunctions);

    int16_t groups = static_cast<int16_t>(record.groups.size());
    ar.Int16(groups);
    // A short group is exactly two int16, 4 bytes, so 18 bytes left admit four short groups but
    // only one full one.
    if (!ar.Count(groups, kMaxGroups, full ? 18 : 4))
        return;
    ar.Resize(record.groups, groups);
    for (auto& group : record.groups)
        VisitGroup(ar, group, form);

    ar.Int16(record.fixedCount);
    if (!full || index == 0)
        return;
    // The base names, too, are counted only by fixedCount, and a writer must supply exactly that
    // many. One byte each is the zero of an empty name.
    if (!ar.Count(record.fixedCount, kMaxParameters, 1))
        return;
    ar.Resize(record.baseNames, record.fixedCount);
    for (auto& name : record.baseNames)
        ar.Text(name, kMaxTextBytes);
}

template <typename Archive, typename Block> void VisitBlock(Archive& ar, Block& block, BlockForm form)
{
    const bool full = form == BlockForm::Full;
    if (full)
        ar.Text(block.languageCode, kMaxLanguageCodeBytes);
    int16_t count = static_cast<int16_t>(block.records.size());
    ar.Int16(count);
    // The editor always gets a model; a project file may store one without
    // records, as no model.
    if (!ar.Count(count, kMaxRecords, 2) || !ar.Check(count >= (full ? 1 : 0)))
        return;
    if (full)
        ar.Text(block.header, kMaxHeaderBytes);
    ar.Resize(block.records, count);
    for (int r = 0; r < count && ar.ok(); ++r)
        VisitRecord(ar, block.records[r], r, form);
}

} // namespace

std::vector<uint8_t> WriteParameterBlock(const ParameterBlock& block, BlockForm form)
{
    BlockWriter writer;
    VisitBlock(writer, block, form);
    return writer.Take();
}

std::optional<ParameterBlock> ReadParameterBlock(std::span<const uint8_t> bytes, BlockForm form, BlockError* error)
{
    ParameterBlock block;
    BlockReader reader(bytes);
    VisitBlock(reader, block, form);
    reader.Check(reader.AtEnd());
    // This also runs after a failed read, on records that may be half filled; the reader keeps the
    // offset of its first failure, so a later mismatch does not replace it.
    for (const ParameterRecord& record : block.records)
        reader.Check(RecordLayoutFits(record, form == BlockForm::Full));
    if (!reader.ok()) {
        if (error)
            error->offset = reader.Offset();
        return std::nullopt;
    }
    return block;
}

size_t LargestParameterBlock()
{
    const size_t parameter = LargestParameterBytes(true);
    const size_t names = 2 + kMaxFunctions * kMaxTextBytes;
    // The templates are counted as kMaxParameters for all groups of a record together, on top of
    // the record's own parameters.
    const size_t groups = 2 + kMaxGroups * 18 + kMaxParameters * parameter;
    const size_t record = kMaxLayerNameBytes + 4 + 2 + kMaxParameters * parameter + 3 * names + groups + 2 +
        kMaxParameters * kMaxTextBytes;
    return kMaxLanguageCodeBytes + 2 + kMaxHeaderBytes + kMaxRecords * record;
}

} // namespace editor
