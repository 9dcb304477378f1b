/*
 * Converts a ChangeBlock to bytes and back. The change code comes first and picks the form of the
 * rest. The full form and the payload of a keyed entry are each described once, by visitors that
 * run for both directions, while the length-framed keyed records have a separate reader and
 * writer. Keys and group counts mean something only against the receiver's model, so reading needs
 * its ReceiverShape. A failure sticks in the reader, and ReadChangeBlock tests it at the end,
 * returning the whole block or nothing.
 */
#include "blocks/ChangeBlock.h"

#include "blocks/BlockArchive.h"

namespace editor {

namespace {

// The payload of a keyed entry by its kind.
template <typename Archive, typename Entry> void VisitEntryPayload(Archive& ar, Entry& entry)
{
    switch (entry.kind) {
    case EntryKind::LayerName: ar.Text(entry.value.text, kMaxLayerNameBytes); break;
    case EntryKind::Placement: ar.Int32(entry.value.integer); break;
    // On reading, entry.value holds only the type that ClassifyKey derived from the key, so the
    // key must be classified before the payload is visited.
    case EntryKind::Parameter: ar.Value(entry.value, entry.value.ValueKind()); break;
    case EntryKind::TimeName:
    case EntryKind::CoordName: ar.Text(entry.value.text, kMaxTextBytes); break;
    }
}

template <typename Archive, typename Record>
void VisitFullRecord(Archive& ar, Record& record, int index, size_t groups, bool concentrations)
{
    // Record 0 is the system and carries neither name nor placement.
    if (index > 0) {
        ar.Text(record.name, kMaxLayerNameBytes);
        ar.Int32(record.nameMode);
    }
    VisitParameters(ar, record.params, true);
    VisitNames(ar, record.ftNames, kMaxFunctions);
    VisitNames(ar, record.fxNames, kMaxFunctions);
    // The block does not store the group count, so it comes from the caller: the receiver's layout
    // on reading, the record itself on writing. Each set count takes two bytes, so 3 groups need
    // at least 6 bytes left before the list is resized.
    if (!ar.Count(static_cast<int>(groups), kMaxGroups, 2))
        return;
    ar.Resize(record.groups, groups);
    for (auto& group : record.groups)
        ar.Int16(group.setCount);
    if (!concentrations)
        return;
    int16_t count = static_cast<int16_t>(record.concentrations.size());
    ar.Int16(count);
    if (!ar.Count(count, kMaxFunctions, 2))
        return;
    ar.Resize(record.concentrations, count);
    for (auto& function : record.concentrations)
        ar.Int16(function);
}

// The full form after the code; `groupsOf` gives the group count of record r.
template <typename Archive, typename Block, typename GroupsOf>
void VisitFullForm(Archive& ar, Block& block, GroupsOf groupsOf)
{
    ar.Double(block.x0);
    ar.Double(block.x1);
    // On writing this is the number of records; on reading the next call overwrites it, and the
    // checks must pass before it sizes anything.
    int16_t count = static_cast<int16_t>(block.records.size());
    ar.Int16(count);
    if (!ar.Count(count, kMaxRecords, 2) || !ar.Check(count >= 1))
        return;
    ar.Resize(block.records, count);
    for (int r = 0; r < count && ar.ok(); ++r)
        VisitFullRecord(ar, block.records[r], r, groupsOf(r), block.code > 0);
}

// Sorts a key of record `shape` into its kind and number; false for a key
// that names nothing the record has.
bool ClassifyKey(int16_t key, const ReceiverShape::Record& shape, KeyedEntry& entry)
{
    // The key ranges follow one another and shift with the record's own counts. With 3 parameters,
    // 2 time functions and 1 coordinate function, keys 2 to 4 or -2 to -4 are parameters, 5 and 6
    // time names, 7 the coordinate name, and 8 is refused.
    const int parameters = static_cast<int>(shape.types.size());
    const int k = key;
    if (k == 0 || k == 1) {
        entry.kind = k == 0 ? EntryKind::LayerName : EntryKind::Placement;
        return true;
    }
    if ((k >= 2 && k <= parameters + 1) || (k <= -2 && k >= -(parameters + 1))) {
        entry.kind = EntryKind::Parameter;
        entry.index = std::abs(k) - 2;
        // The magnitude of the type comes from the receiver's record and its sign from the key:
        // key -3 means parameter index 1 with a negative type. The sender can thus flip the sign
        // but not change the kind of value.
        const int16_t kind = static_cast<int16_t>(std::abs(shape.types[entry.index]));
        entry.value.type = k > 0 ? kind : static_cast<int16_t>(-kind);
        return true;
    }
    if (k >= parameters + 2 && k < parameters + 2 + shape.ftCount) {
        entry.kind = EntryKind::TimeName;
        entry.index = k - parameters - 2;
        return true;
    }
    if (k >= parameters + 2 + shape.ftCount && k < parameters + 2 + shape.ftCount + shape.fxCount) {
        entry.kind = EntryKind::CoordName;
        entry.index = k - parameters - 2 - shape.ftCount;
        return true;
    }
    return false;
}

void ReadKeyedForm(BlockReader& reader, const ReceiverShape& shape, ChangeBlock& block)
{
    while (reader.ok() && !reader.AtEnd()) {
        KeyedRecord record;
        int32_t length = 0;
        reader.Int16(record.record);
        reader.Int32(length);
        // The record number is checked before it indexes the shape. The length must hold at least
        // one two-byte key and stay within the bytes left, so the end computed from it lies inside
        // the block.
        if (!reader.Check(record.record >= 0 && static_cast<size_t>(record.record) < shape.records.size() &&
                          length >= 2 && static_cast<size_t>(length) <= reader.Remaining()))
            return;
        const ReceiverShape::Record& recordShape = shape.records[record.record];
        const size_t end = reader.Offset() + static_cast<size_t>(length);
        while (reader.ok() && reader.Offset() < end) {
            KeyedEntry entry;
            reader.Int16(entry.key);
            if (!reader.Check(ClassifyKey(entry.key, recordShape, entry)))
                return;
            VisitEntryPayload(reader, entry);
            record.entries.push_back(std::move(entry));
        }
        // A payload may run past the stated length while still inside the block; this comparison
        // catches that. Entries keep their order, and a repeated key gives a second entry.
        if (!reader.Check(reader.Offset() == end))
            return;
        block.keyed.push_back(std::move(record));
    }
}

void WriteKeyedForm(BlockWriter& writer, const ChangeBlock& block)
{
    for (const KeyedRecord& record : block.keyed) {
        // The length precedes the entries, so they are first written to a buffer of their own. It
        // leaves out the six bytes of record number and length: a lone placement entry gives
        // length 6, two for the key and four for the value.
        BlockWriter entries;
        for (const KeyedEntry& entry : record.entries) {
            entries.Int16(entry.key);
            // The payload follows the entry's kind, not its key, so the two must agree or the
            // reader will take the bytes apart differently.
            VisitEntryPayload(entries, entry);
        }
        const std::vector<uint8_t> bytes = entries.Take();
        writer.Int16(record.record);
        writer.Int32(static_cast<int32_t>(bytes.size()));
        writer.Bytes(bytes);
    }
}

const ReceiverShape::Layout& LayoutOf(const ReceiverShape& shape, int record)
{
    return record == 0 ? shape.system : shape.layer;
}

// The full form's parameters must be the record's fixed parameters and its
// sets, and its concentration list must name its own f(x,t) functions.
bool FullRecordFits(const ParameterRecord& record, const ReceiverShape::Layout& layout)
{
    // With 5 fixed parameters, sets of 3 and 2 parameters and set counts of 2 and 1, the record
    // must have 5 + 6 + 2 = 13 parameters. The groups were sized from this same layout, so g stays
    // within setSizes.
    int64_t parameters = layout.fixedCount;
    int sets = 0;
    for (size_t g = 0; g < record.groups.size(); ++g) {
        const int16_t count = record.groups[g].setCount;
        if (count < 0)
            return false;
        sets += count;
        parameters += int64_t(count) * layout.setSizes[g];
    }
    if (sets > kMaxSets || parameters != static_cast<int64_t>(record.params.size()))
        return false;
    for (int16_t function : record.concentrations)
        if (function < 0 || static_cast<size_t>(function) >= record.fxNames.size())
            return false;
    return true;
}

} // namespace

ChangeForm FormOfChangeCode(int32_t code)
{
    // The lightest code is the lowest number of the range. Values with SetsOffset added gives
    // -106, which falls below it and so travels in the full form.
    return code == change::None || (code <= change::Values && code >= change::LightestValues) ? ChangeForm::Keyed
                                                                                              : ChangeForm::Full;
}

bool IsMeaninglessChangeCode(int32_t code)
{
    // The second range is the first shifted by SetsOffset. FormOfChangeCode counts both as full,
    // so a reader has to ask here as well.
    return (code <= -2 && code >= -5) || (code <= -102 && code >= -105);
}

std::vector<uint8_t> WriteChangeBlock(const ChangeBlock& block)
{
    BlockWriter writer;
    writer.Int32(block.code);
    if (FormOfChangeCode(block.code) == ChangeForm::Keyed)
        WriteKeyedForm(writer, block);
    else
        VisitFullForm(writer, block, [&](int r) { return block.records[r].groups.size(); });
    return writer.Take();
}

std::optional<ChangeBlock> ReadChangeBlock(std::span<const uint8_t> bytes, const ReceiverShape& shape,
                                           BlockError* error)
{
    ChangeBlock block;
    BlockReader reader(bytes);
    reader.Int32(block.code);
    if (FormOfChangeCode(block.code) == ChangeForm::Keyed) {
        ReadKeyedForm(reader, shape, block);
    } else if (!IsMeaninglessChangeCode(block.code)) {
        VisitFullForm(reader, block, [&](int r) { return LayoutOf(shape, r).setSizes.size(); });
        for (size_t r = 0; r < block.records.size() && reader.ok(); ++r)
            reader.Check(FullRecordFits(block.records[r], LayoutOf(shape, static_cast<int>(r))));
    }
    // Bytes left over fail the block, except after a meaningless code, whose rest is not read: the
    // caller then gets a block with just the code. A record that does not fit its layout is
    // reported at the position after the last record, since all fields have been read by then.
    reader.Check(reader.AtEnd() || IsMeaninglessChangeCode(block.code));
    if (!reader.ok()) {
        if (error)
            error->offset = reader.Offset();
        return std::nullopt;
    }
    return block;
}

size_t LargestChangeBlock()
{
    const size_t names = 2 + kMaxFunctions * kMaxTextBytes;
    const size_t full = kMaxLayerNameBytes + 4 + 2 + kMaxParameters * LargestParameterBytes(true) + 2 * names +
        2 * kMaxGroups + 2 + 2 * kMaxFunctions;
    // Six bytes of record number and length, then every item once, each with its two-byte key.
    const size_t keyed = 6 + 2 + kMaxLayerNameBytes + 2 + 4 + kMaxParameters * (2 + size_t(kMaxCountedBytes)) +
        2 * kMaxFunctions * (2 + kMaxTextBytes);
    return 4 + 16 + 2 + kMaxRecords * std::max(full, keyed);
}

} // namespace editor
