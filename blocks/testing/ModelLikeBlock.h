#pragma once
// A parameter block shaped like the bundled model's: record 0 with its 92
// fixed parameters and the spectral components, layers with 14 fixed
// parameters and the 14 groups of sets with the model's set sizes and
// references. Templates carry texts where the names need them, integers in
// the reference and setting slots, doubles elsewhere. No sets at first.
#include <string>

#include "blocks/ParameterBlock.h"

namespace testblocks {

using editor::Parameter;
using editor::ParameterBlock;
using editor::ParameterGroup;
using editor::ParameterRecord;

inline Parameter Text(const std::string& name, const std::string& text)
{
    Parameter p;
    p.type = PARM_TEXT;
    p.text = text;
    p.name = name;
    p.description = "description of " + name;
    return p;
}

inline Parameter Integer(const std::string& name, int32_t value)
{
    Parameter p;
    p.type = PARM_INT;
    p.integer = value;
    p.name = name;
    p.description = "description of " + name;
    return p;
}

inline Parameter Number(const std::string& name, double value, bool active = true)
{
    Parameter p;
    p.type = active ? PARM_DOUBLE : -PARM_DOUBLE;
    p.number = value;
    p.name = name;
    p.description = "description of " + name;
    return p;
}

struct GroupShape {
    int16_t size;
    std::array<int16_t, kGroupAttrCount> attributes;
    const char* nameTemplate;
    bool shortName; // slot 1 holds the "%d" short-name template
    std::vector<int> integerSlots;
};

inline const std::vector<GroupShape>& LayerGroupShapes()
{
    static const std::vector<GroupShape> shapes = {
        {96, {-2, -1, 4, -1, 80, -1}, "Carrier No. %d", true, {2, 36, 47, 58, 69, 80, 82, 84, 86, 88, 90, 92, 94}},
        {14, {2, 0, 0, 1, 2, -1}, "%s -> %s", false, {1, 2, 3}},
        {14, {2, 0, 0, 1, 2, -1}, "%s - %s generation", false, {1, 2, 3}},
        {15, {2, 0, 0, 1, 2, -1}, "%s - %s recombination", false, {1, 2, 3, 6, 7}},
        {21, {-2, -1, -1, 1, -1, -1}, "Bulk trap No. %d", true, {2, 3, 15, 16, 17, 18, 19}},
        {15, {2, 4, 0, 1, 2, 3}, "%s (%+d) <- %s capture", false, {1, 2, 3, 4}},
        {15, {2, 4, 0, 1, 2, 3}, "%s (%+d) -> %s release", false, {1, 2, 3, 4}},
        {4, {1, 4, 0, 1, 0, 3}, "%s (%+d)", false, {1, 2, 3}},
        {21, {3, 8, -1, 2, -1, -1}, "Interface trap No. %d", true, {2, 3, 15, 16, 17, 18, 19}},
        {15, {2, 8, 0, 1, 2, 3}, "%s (%+d) <- %s capture", false, {1, 2, 3, 4}},
        {15, {2, 8, 0, 1, 2, 3}, "%s (%+d) -> %s release", false, {1, 2, 3, 4}},
        {4, {1, 8, 0, 1, 0, 3}, "%s (%+d)", false, {1, 2, 3}},
        {15, {2, 0, 0, 1, 2, -1}, "%s - %s photogeneration", false, {1, 2, 4}},
        {7, {1, 4, 0, 1, 0, -1}, "%s (region)", false, {1}},
    };
    return shapes;
}

inline ParameterGroup LayerGroup(int g)
{
    const GroupShape& shape = LayerGroupShapes()[g];
    ParameterGroup group;
    group.fixedEnd = 14;
    group.paramsPerSet = shape.size;
    group.attributes = shape.attributes;
    for (int q = 0; q < shape.size; ++q) {
        const std::string name = q == 0 ? std::string() : "t" + std::to_string(g) + "_" + std::to_string(q);
        bool integer = false;
        for (int slot : shape.integerSlots)
            integer = integer || slot == q;
        // References start at "no set"; the carrier's charge at +1.
        const bool reference =
            q == shape.attributes[GROUP_FIRST_REF_SLOT] || q == shape.attributes[GROUP_SECOND_REF_SLOT];
        if (q == 0)
            group.templates.push_back(Text(name, shape.nameTemplate));
        else if (q == 1 && shape.shortName)
            group.templates.push_back(Text(name, "%d"));
        else if (integer)
            group.templates.push_back(Integer(name, g == 0 && q == 2 ? 1 : (reference ? -1 : 0)));
        else
            group.templates.push_back(Number(name, 1.0));
    }
    // An interface trap starts at both edges.
    if (g == 8)
        group.templates[2].integer = 0;
    // A carrier's edges start blocking and unlinked: the values of its
    // injection models, its barriers and its edge concentrations unused.
    if (g == 0) {
        for (int q : {84, 90})
            group.templates[q].integer = -1;
        for (int q = 37; q < 80; ++q)
            if (q != 47 && q != 58 && q != 69)
                group.templates[q].type = -PARM_DOUBLE;
        for (int q : {83, 85, 87, 89, 91, 93})
            group.templates[q].type = -PARM_DOUBLE;
    }
    return group;
}

inline ParameterRecord Layer(int number)
{
    ParameterRecord layer;
    layer.name = "Layer %d";
    layer.nameMode = -1;
    layer.fixedCount = 14;
    const char* bases[14] = {"", "", "", "", "", "", "", "", "w", "epshf", "nX", "dxR", "", ""};
    for (int i = 0; i < 14; ++i) {
        layer.baseNames.push_back(bases[i]);
        const std::string name = bases[i];
        if (i == 8 || i == 9 || i == 11)
            layer.params.push_back(Number(name, i == 8 ? number : 1.0));
        else
            layer.params.push_back(Integer(name, 0));
    }
    for (int g = 0; g < static_cast<int>(LayerGroupShapes().size()); ++g)
        layer.groups.push_back(LayerGroup(g));
    return layer;
}

inline ParameterRecord SystemRecord(int layers)
{
    ParameterRecord system;
    for (int i = 0; i < 92; ++i) {
        const std::string name = i == 18 ? "x0" : i == 19 ? "x1" : "s" + std::to_string(i);
        // The switches, the smoothing interval, the threads and the electrodes are integers.
        const bool integer =
            i == 5 || i == 6 || i == 8 || i == 12 || i == 15 || i == 17 || i == 22 || i == 23 || i == 28;
        system.params.push_back(integer ? Integer(name, 0) : Number(name, 0.0, i != 19));
    }
    system.fixedCount = 92;
    ParameterGroup components;
    components.fixedEnd = 92;
    components.paramsPerSet = 13;
    components.attributes = {0, -1, -1, -1, -1, -1};
    components.templates.push_back(Text("", "Spectral component No. %d"));
    components.templates.push_back(Number("wf", 1.0));
    for (int l = 0; l <= 10; ++l) {
        const std::string name = l == 1 && layers < 2 ? "abs" : "abs_" + std::to_string(l) + "_";
        components.templates.push_back(Number(name, 5.0, l == 1 || (l > 0 && l <= layers)));
    }
    system.groups.push_back(components);
    return system;
}

// A model of `layers` layers whose parameters carry their positional names.
inline ParameterBlock ModelLikeBlock(int layers)
{
    ParameterBlock block;
    block.languageCode = "EN";
    block.header = "%02d";
    block.records.push_back(SystemRecord(layers));
    for (int l = 1; l <= layers; ++l) {
        ParameterRecord layer = Layer(l);
        if (layers > 1)
            for (int i = 8; i < 12; ++i)
                layer.params[i].name += std::to_string(l);
        block.records.push_back(layer);
    }
    return block;
}

} // namespace testblocks
