// The change block of Apply and OK: the keyed form with the flagged items, or
// the full form with every record.
#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "editor/SheetRecords.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace editor {

namespace {

// Layers keep their carrier index lists in integer parameters 0 to 7; the
// lists are the editor's own, so the full block carries 0 there.
constexpr int kCarrierListParameters = 8;

// Copies the type and the four value fields into a fresh Parameter, so anything else a Parameter
// may hold stays at its default in the keyed entry.
Parameter ValueOnly(const Parameter& parameter)
{
    Parameter value;
    value.type = parameter.type;
    value.number = parameter.number;
    value.integer = parameter.integer;
    value.text = parameter.text;
    value.bytes = parameter.bytes;
    return value;
}

// `key` is narrowed to 16 bits, while `index` stays a full int and gives the item's position
// within its own list.
KeyedEntry TextEntry(EntryKind kind, int key, int index, const std::string& text)
{
    KeyedEntry entry{kind, static_cast<int16_t>(key), index, {}};
    entry.value.text = text;
    return entry;
}

} // namespace

// Consumes the marks as it goes: each flag is cleared in the pass that collects its item, so a
// second call without new edits returns a block with no records. The change code itself is only
// copied here; SendParameterChanges resets it.
ChangeBlock SheetRecords::BuildKeyedChangeBlock()
{
    ChangeBlock block;
    block.code = m_changeCode;
    for (int r = 0; r < RecordCount(); ++r) {
        const ParameterRecord& record = m_records[r];
        RecordMarks& marks = m_marks[r];
        KeyedRecord keyed{static_cast<int16_t>(r), {}};
        // Record 0 never sends a name or placement, yet its two flags are cleared below like those
        // of the layers.
        if (r > 0 && marks.nameModified)
            keyed.entries.push_back(TextEntry(EntryKind::LayerName, 0, 0, record.name));
        if (r > 0 && marks.placementModified) {
            KeyedEntry placement{EntryKind::Placement, 1, 0, {}};
            placement.value.integer = record.nameMode;
            keyed.entries.push_back(placement);
        }
        marks.nameModified = false;
        marks.placementModified = false;
        const int parameters = static_cast<int>(record.params.size());
        for (int j = 0; j < parameters; ++j) {
            if (!marks.parmModified[j])
                continue;
            const Parameter& parameter = record.params[j];
            // Keys 0 and 1 are taken by the layer name and placement, so parameters start at 2. A
            // negative type negates the key: parameter 3 gets 5, or -5 when its type is below
            // zero.
            const int key = parameter.type < 0 ? -(j + 2) : j + 2;
            keyed.entries.push_back({EntryKind::Parameter, static_cast<int16_t>(key), j, ValueOnly(parameter)});
            marks.parmModified[j] = 0;
        }
        const int times = static_cast<int>(record.ftNames.size());
        for (int j = 0; j < times; ++j) {
            if (!marks.timeNameModified[j])
                continue;
            // Name keys continue after the parameters: with 10 parameters and 3 time names, the
            // time names get 12 to 14 and the coordinate names start at 15.
            keyed.entries.push_back(TextEntry(EntryKind::TimeName, parameters + 2 + j, j, record.ftNames[j]));
            marks.timeNameModified[j] = 0;
        }
        for (int j = 0; j < static_cast<int>(record.fxNames.size()); ++j) {
            if (!marks.coordNameModified[j])
                continue;
            keyed.entries.push_back(TextEntry(EntryKind::CoordName, parameters + times + 2 + j, j, record.fxNames[j]));
            marks.coordNameModified[j] = 0;
        }
        if (!keyed.entries.empty())
            block.keyed.push_back(std::move(keyed));
    }
    return block;
}

// Reads the name marks without clearing them. Only a positive change code sends every name and the
// concentrations.
ChangeBlock SheetRecords::BuildFullChangeBlock()
{
    ChangeBlock block;
    block.code = m_changeCode;
    const bool allNames = m_changeCode > 0;
    if (RecordCount() > 0 && m_records[0].params.size() > parm::RightCoordinate) {
        block.x0 = m_records[0].params[parm::LeftCoordinate].number;
        block.x1 = m_records[0].params[parm::RightCoordinate].number;
    }
    for (int r = 0; r < RecordCount(); ++r) {
        // Must run before the copy below, because `source` refers to this same record and passes
        // the refreshed list on.
        if (allNames)
            m_records[r].concentrations = ConcentrationList(r);
        const ParameterRecord& source = m_records[r];
        const RecordMarks& marks = m_marks[r];
        ParameterRecord record;
        record.name = source.name;
        record.nameMode = source.nameMode;
        record.params = source.params;
        // Zeroes the copy only, so the sheet keeps its lists; record 0 is exempt and sends its
        // first parameters unchanged.
        for (int j = 0; r > 0 && j < kCarrierListParameters && static_cast<size_t>(j) < record.params.size(); ++j) {
            record.params[j].integer = 0;
            record.params[j].number = 0.0;
        }
        // An unmarked name still takes its place as an empty string, which keeps later names at
        // their positions.
        for (size_t j = 0; j < source.ftNames.size(); ++j)
            record.ftNames.push_back(allNames || marks.timeNameModified[j] ? source.ftNames[j] : std::string());
        for (size_t j = 0; j < source.fxNames.size(); ++j)
            record.fxNames.push_back(allNames || marks.coordNameModified[j] ? source.fxNames[j] : std::string());
        for (const ParameterGroup& group : source.groups)
            record.groups.push_back({group.fixedEnd, group.setCount, group.paramsPerSet, group.attributes, {}});
        if (allNames)
            record.concentrations = source.concentrations;
        block.records.push_back(std::move(record));
    }
    return block;
}

bool SheetRecords::SendParameterChanges(const ChangeSender& send, uint32_t dwData)
{
    const bool full = FormOfChangeCode(m_changeCode) == ChangeForm::Full;
    // Tested before any block is built, so a refusal leaves marks and change code as they were.
    // Keyed changes pass whatever the dialog state.
    if (full && m_dialogState != 0) {
        ShowEditorMessage(platform::loadString(ids::DialogOpenInCurvidor), platform::mb::Ok | platform::mb::IconStop);
        return false;
    }
    const ChangeBlock block = full ? BuildFullChangeBlock() : BuildKeyedChangeBlock();
    if (!send(dwData, WriteChangeBlock(block)))
        return false;
    // Reached only when `send` reports success; otherwise the code keeps its value and the next
    // attempt chooses the same form.
    m_changeCode = change::None;
    return true;
}

} // namespace editor
