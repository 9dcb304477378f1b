// The sheet's records: construction, value access, positional names and the
// edge states of sets.
#include "editor/SheetRecords.h"

#include <algorithm>
#include <cstdlib>

#include "blocks/RecordLayout.h"
#include "editor/EditorStrings.h"
#include "platform/TextFormat.h"

namespace editor {

namespace {

// Where an interface trap lies, from its link value: 0 at both edges of its
// layer, 1 at one edge, -1 at none (it coincides with a trap of a neighbour).
int LinkClass(int32_t link)
{
    if (link == 0)
        return 0;
    return link == 1 || link == -1 ? 1 : -1;
}

// A template "N" for set 2 of layer 3 gives "N_3_2" when there are several layers, but "N2" with a
// single layer or in record 0. An empty template yields an empty name, not a bare number.
std::string SetParameterName(const std::string& templateName, int record, int layers, int setNumber)
{
    if (templateName.empty())
        return {};
    if (record == 0 || layers < 2)
        return platform::formatText("%s%d", {templateName, setNumber});
    return platform::formatText("%s_%d_%d", {templateName, record, setNumber});
}

std::string FixedParameterName(const std::string& baseName, int record, int layers)
{
    if (baseName.empty() || layers < 2)
        return baseName;
    return platform::formatText("%s%d", {baseName, record});
}

} // namespace

SheetRecords::SheetRecords(ParameterBlock block)
    : m_records(std::move(block.records))
    , m_languageCode(std::move(block.languageCode))
    , m_header(std::move(block.header))
{
    for (int r = 0; r < RecordCount(); ++r)
        m_marks.push_back(NewMarks(r));
    RebuildCarrierLists();
}

RecordMarks SheetRecords::NewMarks(int record) const
{
    const ParameterRecord& r = m_records[record];
    RecordMarks marks;
    marks.parmModified.assign(r.params.size(), 0);
    marks.timeNameModified.assign(r.ftNames.size(), 0);
    marks.coordNameModified.assign(r.fxNames.size(), 0);
    marks.selectedSet.assign(r.groups.size(), 0);
    // The states are stored flat, group by group and set by set. SetIndex counts in this same
    // order, so changing one of the two means changing the other.
    for (int g = 0; g < static_cast<int>(r.groups.size()); ++g)
        for (int s = 0; s < r.groups[g].setCount; ++s)
            marks.setEdgeState.push_back(static_cast<int16_t>(NewSetEdgeState(record, g, s)));
    return marks;
}

bool SheetRecords::HasGroup(int record, int group) const
{
    return record >= 0 && record < RecordCount() && group >= 0 &&
        static_cast<size_t>(group) < m_records[record].groups.size();
}

int32_t SheetRecords::IntegerAt(int record, int index) const
{
    if (record < 0 || record >= RecordCount() || index < 0 ||
        static_cast<size_t>(index) >= m_records[record].params.size())
        return 0;
    const Parameter& p = m_records[record].params[index];
    if (p.ValueKind() == PARM_INT)
        return p.integer;
    // A floating value loses its fraction toward zero, so 2.9 reads as 2.
    return p.ValueKind() == PARM_DOUBLE ? static_cast<int32_t>(p.number) : 0;
}

double SheetRecords::NumberAt(int record, int index) const
{
    if (record < 0 || record >= RecordCount() || index < 0 ||
        static_cast<size_t>(index) >= m_records[record].params.size())
        return 0.0;
    const Parameter& p = m_records[record].params[index];
    if (p.ValueKind() == PARM_DOUBLE)
        return p.number;
    return p.ValueKind() == PARM_INT ? p.integer : 0.0;
}

// Keeps the parameter's kind: a floating parameter receives the integer converted. The modified
// flag is raised even if the value stays the same, so a caller that wants no needless flag
// compares first, as ResetEdgeSetting does. A parameter of another kind is neither changed nor
// flagged.
void SheetRecords::SetInteger(int record, int index, int32_t value)
{
    if (record < 0 || record >= RecordCount() || index < 0 ||
        static_cast<size_t>(index) >= m_records[record].params.size())
        return;
    Parameter& p = m_records[record].params[index];
    if (p.ValueKind() == PARM_INT)
        p.integer = value;
    else if (p.ValueKind() == PARM_DOUBLE)
        p.number = value;
    else
        return;
    m_marks[record].parmModified[index] = 1;
}

void SheetRecords::SetNumber(int record, int index, double value)
{
    if (record < 0 || record >= RecordCount() || index < 0 ||
        static_cast<size_t>(index) >= m_records[record].params.size())
        return;
    Parameter& p = m_records[record].params[index];
    // Unlike SetInteger, this does not convert: an integer parameter keeps its value and stays
    // unflagged.
    if (p.ValueKind() != PARM_DOUBLE)
        return;
    p.number = value;
    m_marks[record].parmModified[index] = 1;
}

int SheetRecords::SelectedSet(int record, int group) const
{
    if (!HasGroup(record, group) || static_cast<size_t>(group) >= m_marks[record].selectedSet.size())
        return -1;
    const int set = m_marks[record].selectedSet[group];
    // SelectSet stores a set number without comparing it with the set count, so the range is
    // tested on reading. A stored 2 in a group that has two sets gives -1.
    return set >= 0 && set < m_records[record].groups[group].setCount ? set : -1;
}

void SheetRecords::SelectSet(int record, int group, int set)
{
    if (HasGroup(record, group) && static_cast<size_t>(group) < m_marks[record].selectedSet.size())
        m_marks[record].selectedSet[group] = static_cast<int16_t>(set);
}

void SheetRecords::UpdateSetEdgeState(int record, int group, int set)
{
    if (record < 1 || !HasGroup(record, group) || set < 0 || set >= m_records[record].groups[group].setCount)
        return;
    const size_t index = static_cast<size_t>(SetIndex(record, group, set));
    if (index < m_marks[record].setEdgeState.size())
        m_marks[record].setEdgeState[index] = static_cast<int16_t>(NewSetEdgeState(record, group, set));
}

// Position of a set in setEdgeState: the sets of all earlier groups plus its own number. With 2, 0
// and 3 sets in the first three groups, set 1 of group 2 has index 1 + 2 + 0 = 3. The group must
// exist; nothing is checked here.
int SheetRecords::SetIndex(int record, int group, int set) const
{
    int index = set;
    for (int g = 0; g < group; ++g)
        index += m_records[record].groups[g].setCount;
    return index;
}

int SheetRecords::GetGroupKinds(int record, int group, int& kind, int& parentKind) const
{
    kind = 0;
    parentKind = 0;
    if (!HasGroup(record, group))
        return -1;
    const ParameterGroup& g = m_records[record].groups[group];
    kind = std::abs(g.Kind());
    const int parent = g.attributes[GROUP_FIRST_REF_GROUP];
    if (HasGroup(record, parent))
        parentKind = std::abs(m_records[record].groups[parent].Kind());
    // The parent is returned even when it names no group of the record; parentKind is 0 then, and
    // GetEdgeState tests the number again.
    return parent;
}

// `first` is the index of the set's first parameter. For kind 3 the reference slot holds the link
// value itself. Otherwise it holds a set number in the parent group, and the link value is read
// from that parent set's own reference slot. The second way tells only zero from nonzero: a link
// of 2 gives -1 for kind 3 but 1 through a parent.
int SheetRecords::GetEdgeState(int record, int group, int first, int kind, int parent) const
{
    const ParameterGroup& g = m_records[record].groups[group];
    const int link = first + g.attributes[GROUP_FIRST_REF_SLOT];
    if (kind == 3)
        return LinkClass(IntegerAt(record, link));
    if (!HasGroup(record, parent))
        return 0;
    const ParameterGroup& trapGroup = m_records[record].groups[parent];
    const int trapFirst = SetStart(m_records[record], parent, IntegerAt(record, link));
    if (trapFirst < 0)
        return 0;
    return IntegerAt(record, trapFirst + trapGroup.attributes[GROUP_FIRST_REF_SLOT]) != 0 ? 1 : 0;
}

// The edge state a set takes when the sheet starts or the set is created: an
// interface trap by its link value, a charge state of one by its trap's, any
// other set related to interface traps by GetEdgeState.
int SheetRecords::NewSetEdgeState(int record, int group, int set) const
{
    if (record == 0)
        return 0;
    const ParameterRecord& r = m_records[record];
    const int first = SetStart(r, group, set);
    const int firstSlot = r.groups[group].attributes[GROUP_FIRST_REF_SLOT];
    if (group == group::InterfaceTrap)
        return LinkClass(IntegerAt(record, first + firstSlot));
    if (group == group::InterfaceChargeState) {
        const int trap = SetStart(r, group::InterfaceTrap, IntegerAt(record, first + firstSlot));
        if (trap < 0 || !HasGroup(record, group::InterfaceTrap))
            return 0;
        return LinkClass(IntegerAt(record, trap + r.groups[group::InterfaceTrap].attributes[GROUP_FIRST_REF_SLOT]));
    }
    int kind = 0, parentKind = 0;
    const int parent = GetGroupKinds(record, group, kind, parentKind);
    // The signed kinds are compared here, while GetGroupKinds delivers absolute ones: a group of
    // negative kind gets to GetEdgeState only through its parent.
    if (r.groups[group].Kind() > 2 || (parent >= 0 && r.groups[parent].Kind() > 2))
        return GetEdgeState(record, group, first, kind, parent);
    return 0;
}

// Names every parameter of a record by its position: fixed parameters of a
// layer from their base names, set parameters from their group's templates
// (whose descriptions they take), numbered by layer and set.
void SheetRecords::RenamePositional(int record)
{
    ParameterRecord& r = m_records[record];
    const int layers = RecordCount() - 1;
    // `index` walks all parameters, `ordinal` only the fixed ones, because sets lie between them.
    // With fixedEnd 2, one set of three slots and fixedCount 3, fixed parameters 0 and 1 are at
    // indices 0 and 1, the set at 2 to 4 and fixed parameter 2 at 5.
    size_t index = 0;
    int ordinal = 0;
    // The extra pass after the last group names the fixed parameters behind all sets.
    for (size_t g = 0; g <= r.groups.size(); ++g) {
        const int fixedEnd = g < r.groups.size() ? r.groups[g].fixedEnd : r.fixedCount;
        for (; ordinal < fixedEnd && index < r.params.size(); ++ordinal, ++index)
            if (record > 0 && static_cast<size_t>(ordinal) < r.baseNames.size())
                r.params[index].name = FixedParameterName(r.baseNames[ordinal], record, layers);
        if (g == r.groups.size())
            break;
        const ParameterGroup& group = r.groups[g];
        for (int s = 0; s < group.setCount; ++s) {
            for (const Parameter& slot : group.templates) {
                if (index >= r.params.size())
                    return;
                r.params[index].name = SetParameterName(slot.name, record, layers, s + 1);
                r.params[index].description = slot.description;
                ++index;
            }
        }
    }
}

// A layer whose number or name changed: positional names anew and every
// function name rewritten.
void SheetRecords::RelabelLayer(int record)
{
    RenamePositional(record);
    UpdateFunctionNames(4, 0, 0, record);
}

void SheetRecords::OnLayerNameChanged(std::string_view text)
{
    const int layer = m_currentLayer;
    if (layer < 1 || layer >= RecordCount())
        return;
    std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    // A record holds a name of kLayerNameSize bytes with its zero byte; a
    // longer entry is cut at a character boundary.
    size_t length = std::min(line.size(), kMaxLayerNameBytes - 1);
    // line[length] is the first byte dropped. If it continues a UTF-8 character, the cut would
    // split that character, so it moves back to the character's first byte and drops it whole. An
    // entry that fits is not touched, as length equals line.size().
    while (length > 0 && length < line.size() && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
        --length;
    m_records[layer].name = std::string(line.substr(0, length));
    m_marks[layer].nameModified = true;
    UpdateFunctionNames(4, 0, 0, layer);
    if (layer == 1)
        NameLeftEdgeFunctions();
}

// Derives one edge of the system from the other and the sum of the layer thicknesses. With layers
// of 2 and 3 and a right coordinate of 10, an inactive left coordinate becomes 5. An active left
// coordinate is kept, and the right one is recalculated whatever its own state.
void SheetRecords::UpdateSystemCoordinates()
{
    if (RecordCount() < 1 || m_records[0].params.size() <= parm::RightCoordinate)
        return;
    double thickness = 0.0;
    for (int r = 1; r < RecordCount(); ++r)
        thickness += NumberAt(r, parm::Thickness);
    if (!m_records[0].params[parm::LeftCoordinate].IsActive())
        SetNumber(0, parm::LeftCoordinate, NumberAt(0, parm::RightCoordinate) - thickness);
    else
        SetNumber(0, parm::RightCoordinate, NumberAt(0, parm::LeftCoordinate) + thickness);
}

// Zeroes one slot in the carrier sets of the layer. The slot is counted back from the end of the
// set: with 40 parameters per set it is slot 26 for side 0 and slot 32 for any other side.
void SheetRecords::ResetEdgeSetting(int record, int side)
{
    if (record < 1 || record >= RecordCount() || !HasGroup(record, group::Carrier))
        return;
    const ParameterRecord& r = m_records[record];
    const int size = r.groups[group::Carrier].paramsPerSet;
    const int slot = side == 0 ? size - 14 : size - 8;
    if (slot < 0)
        return;
    for (int s = 0; s < r.groups[group::Carrier].setCount; ++s) {
        const int index = SetStart(r, group::Carrier, s) + slot;
        // Zero values are skipped so that they are not flagged for the next keyed block.
        if (IntegerAt(record, index) != 0)
            SetInteger(record, index, 0);
    }
}

} // namespace editor
