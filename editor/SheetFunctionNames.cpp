// Keeping a layer's function names, their modified flags and the edge states
// of its sets in step with its sets.
#include "blocks/RecordLayout.h"
#include "editor/EditorStrings.h"
#include "editor/FunctionNames.h"
#include "editor/SheetRecords.h"
#include "platform/StringTable.h"

namespace editor {

namespace {

// A position past the end is pulled back to the end. The new flags are 0, so the names of an added
// set start as not modified.
template <typename Flags> void InsertFlags(Flags& flags, int at, int count)
{
    flags.insert(flags.begin() + std::min<size_t>(at, flags.size()), count, 0);
}

// Both ends are limited to the list, so a range partly or wholly past the end removes just what
// exists.
template <typename Flags> void EraseFlags(Flags& flags, int at, int count)
{
    const size_t begin = std::min<size_t>(at, flags.size());
    const size_t end = std::min<size_t>(begin + count, flags.size());
    flags.erase(flags.begin() + begin, flags.begin() + end);
}

// Stops at the end of the list and never lengthens it.
template <typename Flags> void SetFlags(Flags& flags, int at, int count)
{
    for (int i = at; i < at + count && static_cast<size_t>(i) < flags.size(); ++i)
        flags[i] = 1;
}

constexpr size_t kLeftSurfaceChargeFunction = 16; // and 17

} // namespace

// Names two functions of record 0 after the first layer, record 1. The sign of that layer's
// nameMode places the layer name: negative gives "name: text", positive "text (name)", and 0 the
// text alone.
void SheetRecords::NameLeftEdgeFunctions()
{
    if (RecordCount() < 2)
        return;
    ParameterRecord& system = m_records[0];
    const int32_t placement = m_records[1].nameMode;
    const std::string layerName = FormattedLayerName(m_records[1], 1);
    const uint32_t texts[2] = {ids::LeftSurfaceCharge, ids::LeftFreeSurfaceCharge};
    for (size_t i = 0; i < 2; ++i) {
        const size_t function = kLeftSurfaceChargeFunction + i;
        // Lists too short for the function are not extended; the name is just skipped.
        if (function >= system.ftNames.size() || function >= m_marks[0].timeNameModified.size())
            continue;
        const std::string text = platform::loadString(texts[i]);
        system.ftNames[function] = placement < 0 ? layerName + ": " + text
            : placement > 0                      ? text + " (" + layerName + ")"
                                                 : text;
        m_marks[0].timeNameModified[function] = 1;
    }
}

// Brings names, flags and edge states up to date after the sets have changed. Kinds 1 and 2 mean a
// set was added, 3 deleted, 5 changed; 4 refreshes from `group` to the end, or the whole record
// when `set` is negative. Names are always composed anew, while flags are edited in place so that
// those of untouched functions survive. Record 0 is ignored.
void SheetRecords::UpdateFunctionNames(int kind, int group, int set, int record)
{
    if (record < 1 || record >= RecordCount())
        return;
    ParameterRecord& r = m_records[record];
    RecordMarks& marks = m_marks[record];
    const bool setGiven = HasGroup(record, group) && set >= 0;
    const int setIndex = setGiven ? SetIndex(record, group, set) : 0;

    // The number of time functions of a deleted set depends on its edge state, so the state is
    // kept before its entry is erased.
    int deletedState = 0;
    // The states must match the sets one to one before the names are composed from them.
    if ((kind == 1 || kind == 2) && setGiven)
        marks.setEdgeState.insert(marks.setEdgeState.begin() + setIndex,
                                  static_cast<int16_t>(NewSetEdgeState(record, group, set)));
    if (kind == 3 && HasGroup(record, group) && static_cast<size_t>(setIndex) < marks.setEdgeState.size()) {
        deletedState = marks.setEdgeState[setIndex];
        marks.setEdgeState.erase(marks.setEdgeState.begin() + setIndex);
    }

    LayerFunctionNames names = ComposeLayerFunctionNames(r, record, marks.setEdgeState);
    // An index past the last set gives an empty span at the end of the names, which is where the
    // functions of a deleted last set began.
    const auto spanOf = [&](int index) {
        return static_cast<size_t>(index) < names.sets.size()
            ? names.sets[index]
            : SetFunctions{static_cast<int>(names.ft.size()), 0, static_cast<int>(names.fx.size()), 0};
    };

    if ((kind == 1 || kind == 2) && setGiven) {
        const SetFunctions added = spanOf(setIndex);
        InsertFlags(marks.timeNameModified, added.ftStart, added.ftCount);
        InsertFlags(marks.coordNameModified, added.fxStart, added.fxCount);
    } else if (kind == 3 && HasGroup(record, group)) {
        // The set now at this index begins where the deleted one did, as the sets before it did
        // not move. If 12 time names remain and the deleted last set had 2, flags 12 and 13 go.
        const SetFunctions next = spanOf(setIndex);
        EraseFlags(marks.timeNameModified, next.ftStart, static_cast<int>(TimeSuffixes(group, deletedState).size()));
        EraseFlags(marks.coordNameModified, next.fxStart, static_cast<int>(CoordinateSuffixes(group).size()));
    } else if (kind == 4) {
        const bool newRecord = set < 0;
        if (newRecord) {
            marks.timeNameModified.assign(names.ft.size(), 1);
            marks.coordNameModified.assign(names.fx.size(), 1);
        }
        // Flags added by the growth are set, since no earlier state exists for those names.
        marks.timeNameModified.resize(names.ft.size(), 1);
        marks.coordNameModified.resize(names.fx.size(), 1);
        // Starting at the first group or before it includes the fixed functions that stand ahead
        // of those of the sets.
        if (group <= 0) {
            SetFlags(marks.timeNameModified, 0, kFixedTimeFunctions);
            SetFlags(marks.coordNameModified, 0, kFixedCoordFunctions);
        }
        // Later groups are flagged too, not just `group`. When the record lacks that group, the
        // loop starts at the first set.
        for (size_t i = HasGroup(record, group) ? SetIndex(record, group, 0) : 0; i < names.sets.size(); ++i) {
            SetFlags(marks.timeNameModified, names.sets[i].ftStart, names.sets[i].ftCount);
            SetFlags(marks.coordNameModified, names.sets[i].fxStart, names.sets[i].fxCount);
        }
    } else if (kind == 5 && setGiven) {
        const SetFunctions changed = spanOf(setIndex);
        SetFlags(marks.timeNameModified, changed.ftStart, changed.ftCount);
        SetFlags(marks.coordNameModified, changed.fxStart, changed.fxCount);
    }

    // The names are moved out after the flags are done, because the spans are read from them. The
    // final resize keeps one flag per name; any flag still lacking becomes 0.
    r.ftNames = std::move(names.ft);
    r.fxNames = std::move(names.fx);
    marks.timeNameModified.resize(r.ftNames.size(), 0);
    marks.coordNameModified.resize(r.fxNames.size(), 0);
}

// The edge state of the coming set is not known yet, so the larger count of time functions for
// states 0 and 1 is reserved.
bool SheetRecords::FunctionNamesFit(int record, int group) const
{
    const ParameterRecord& r = m_records[record];
    const size_t ft = std::max(TimeSuffixes(group, 0).size(), TimeSuffixes(group, 1).size());
    return r.ftNames.size() + ft <= kMaxFunctions &&
        r.fxNames.size() + CoordinateSuffixes(group).size() <= kMaxFunctions;
}

// The f(x,t) functions of a layer that are concentrations, numbered among
// the functions of its sets: the first function of every carrier and of
// every charge state of a bulk trap.
std::vector<int16_t> SheetRecords::ConcentrationList(int record) const
{
    std::vector<int16_t> list;
    if (record < 1)
        return list;
    const ParameterRecord& r = m_records[record];
    // Counts through the functions of all sets in group order, starting at 0 without the layer's
    // fixed functions. If the first two sets are carriers with 3 functions each, they are listed
    // as 0 and 3.
    int function = 0;
    for (int g = 0; g < static_cast<int>(r.groups.size()); ++g) {
        for (int s = 0; s < r.groups[g].setCount; ++s) {
            if (g == group::Carrier || g == group::BulkChargeState)
                list.push_back(static_cast<int16_t>(function));
            function += static_cast<int>(CoordinateSuffixes(g).size());
        }
    }
    return list;
}

} // namespace editor
