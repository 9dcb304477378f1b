/*
 * Builds the display names of a layer's output functions. Fixed names come first, then the
 * parameter sets are walked group by group, and each set's display name is joined with the
 * quantity texts chosen by group and edge state. The position of every set's names in the two
 * lists is recorded along the way, and the layer's name is added at the end without moving
 * anything.
 */
#include "editor/FunctionNames.h"

#include <array>

#include "blocks/RecordLayout.h"
#include "editor/EditorStrings.h"
#include "editor/LayerRecordView.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace editor {

namespace {

struct GroupSuffixes {
    std::vector<uint32_t> coordinate;
    std::vector<uint32_t> bothEdges; // f(t), edge state 0
    std::vector<uint32_t> oneEdge;   // f(t), edge state 1
};

// The tables are static, so spans taken from them stay valid after the call. Interface groups have
// no f(x,t) suffixes, and an unknown group has none at all.
const GroupSuffixes& SuffixesOf(int group)
{
    static const GroupSuffixes kCarrier{
        {249, 250, 251, 252, 253, 254}, {257, 258, 259, 260, 261, 262}, {257, 258, 259, 260, 261, 262}};
    static const GroupSuffixes kProcess{{256}, {264}, {264}};
    static const GroupSuffixes kBulkTrap{{249, 255}, {257, 263}, {257, 263}};
    static const GroupSuffixes kBulkState{{249}, {257}, {257}};
    static const GroupSuffixes kInterfaceTrap{{}, {265, 266, 267, 268}, {271, 272}};
    static const GroupSuffixes kInterfaceProcess{{}, {269, 270}, {273}};
    static const GroupSuffixes kInterfaceState{{}, {265, 266}, {271}};
    static const GroupSuffixes kNone{};
    switch (group) {
    case 0: return kCarrier;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 12: return kProcess;
    case 4: return kBulkTrap;
    case 7: return kBulkState;
    case 8: return kInterfaceTrap;
    case 9:
    case 10: return kInterfaceProcess;
    case 11: return kInterfaceState;
    default: return kNone;
    }
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

std::span<const uint32_t> CoordinateSuffixes(int group)
{
    return SuffixesOf(group).coordinate;
}

std::span<const uint32_t> TimeSuffixes(int group, int edgeState)
{
    // Any negative state gives no names; any positive one counts as a single edge.
    if (edgeState < 0)
        return {};
    const GroupSuffixes& suffixes = SuffixesOf(group);
    return edgeState == 0 ? suffixes.bothEdges : suffixes.oneEdge;
}

std::string FormattedLayerName(const ParameterRecord& record, int layerNumber)
{
    // With the stored name "Layer %d" and number 2 the result is "Layer 2".
    return platform::formatText(record.name, {layerNumber});
}

LayerFunctionNames ComposeLayerFunctionNames(const ParameterRecord& record, int layerNumber,
                                             std::span<const int16_t> edgeStates)
{
    LayerFunctionNames names;
    names.fx.push_back(platform::loadString(ids::NodeInterval));
    for (int i = 0; i < kFixedTimeFunctions; ++i)
        names.ft.push_back(platform::loadString(ids::LayerTimeFunctions + i));

    const LayerRecordView view(record);
    // Runs on across groups, since edgeStates is one flat list in set order.
    size_t setIndex = 0;
    for (int g = 0; g < static_cast<int>(record.groups.size()); ++g) {
        for (int s = 0; s < record.groups[g].setCount; ++s, ++setIndex) {
            // A set beyond the end of edgeStates is treated as state 0.
            const int state = setIndex < edgeStates.size() ? edgeStates[setIndex] : 0;
            const std::span<const uint32_t> ft = TimeSuffixes(g, state);
            const std::span<const uint32_t> fx = CoordinateSuffixes(g);
            // Must be recorded before the names are appended, as the current list sizes are the
            // start positions. A first set in group 0 with state 0 gets f(t) names 8 to 13 and
            // f(x,t) names 1 to 6. Sets without functions get an entry too, which keeps the index
            // equal to the set's number.
            names.sets.push_back({static_cast<int>(names.ft.size()), static_cast<int>(ft.size()),
                                  static_cast<int>(names.fx.size()), static_cast<int>(fx.size())});
            if (ft.empty() && fx.empty())
                continue;
            const std::string setName = view.SetDisplayName(g, s, SetStart(record, g, s));
            for (uint32_t suffix : ft)
                names.ft.push_back(setName + platform::loadString(suffix));
            for (uint32_t suffix : fx)
                names.fx.push_back(setName + platform::loadString(suffix));
        }
    }

    const std::string layerName = FormattedLayerName(record, layerNumber);
    // A blank name would leave only stray punctuation around the function names.
    if (record.nameMode == 0 || IsBlank(layerName))
        return names;
    // A negative mode puts the layer first, "Layer 2: name"; a positive one puts it last, "name
    // (Layer 2)". The fixed functions are renamed as well.
    for (auto* list : {&names.ft, &names.fx})
        for (std::string& name : *list)
            name = record.nameMode < 0 ? layerName + ": " + name : name + " (" + layerName + ")";
    return names;
}

} // namespace editor
