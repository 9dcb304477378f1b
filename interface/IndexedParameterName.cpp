#include "interface/IndexedParameterName.h"

#include <cstdlib>

#include "interface/ParameterAccess.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {

int GroupAttributeOf(const LAYERRECORD& definitions, int attribute, int group)
{
    // A missing table reads as -1, which SlotOf refuses as a slot and which as a kind means plain
    // numbering. The group itself is not checked here, so the caller must do that first.
    const int16_t* table = definitions.groupAttr[attribute];
    return table ? table[group] : -1;
}

// The descriptor at `slot` of the set that starts at `first`, when the record holds it.
const PARMDESCRIPTOR* SlotOf(const LAYERRECORD& record, const SetLayout& layout, int group, int first, int slot)
{
    // Holding the slot against the set's size keeps it from reaching into the next set. A first of
    // -1, as FirstDescriptor returns for a set that does not fit, ends here too.
    if (slot < 0 || slot >= layout.SetSize(group) || first < 0 || first + slot >= record.nParams)
        return nullptr;
    return &record.params[first + slot];
}

// The value of a descriptor as a format argument, by the magnitude of its
// type; false for a descriptor that has no printable value.
bool ValueArgument(const PARMDESCRIPTOR* d, platform::FormatArgument& argument)
{
    if (!d || !d->value)
        return false;
    // A negative type only marks the parameter as not used; its value is still printed.
    switch (std::abs(d->type)) {
    case PARM_DOUBLE: argument = platform::FormatArgument(NumberValue(*d)); return true;
    case PARM_INT: argument = platform::FormatArgument(static_cast<int>(NumberValue(*d))); return true;
    case PARM_TEXT: argument = platform::FormatArgument(TextValue(*d)); return true;
    default: return false;
    }
}

// The text naming the set that reference slot `referenceSlot` of this set
// points to: that set's slot `nameSlot` printed with its number.
std::string ReferenceText(const LAYERRECORD& record, const SetLayout& layout, int group, int first, int referenceSlot,
                          int referencedGroup, int nameSlot)
{
    const PARMDESCRIPTOR* reference = SlotOf(record, layout, group, first, referenceSlot);
    // References are stored from 0 and printed from 1: a stored 2 with the name "Trap %d" gives
    // "Trap 3".
    const int target = reference ? static_cast<int>(NumberValue(*reference)) : -1;
    const int targetFirst = layout.FirstDescriptor(referencedGroup, target);
    const PARMDESCRIPTOR* name = SlotOf(record, layout, referencedGroup, targetFirst, nameSlot);
    if (target < 0 || !name)
        return "???";
    return platform::formatText(TextValue(*name), {target + 1});
}

} // namespace

std::string FormatIndexedParameterName(const LAYERRECORD& record, const LAYERRECORD& definitions, int group, int set,
                                       int first)
{
    const SetLayout layout(definitions, record);
    if (group < 0 || group >= layout.GroupCount())
        return {};
    const PARMDESCRIPTOR* nameSlot = SlotOf(record, layout, group, first, 0);
    const std::string format = nameSlot ? TextValue(*nameSlot) : std::string();

    const int kind = GroupAttributeOf(definitions, GROUP_NAME_KIND, group);
    const int valueSlot = GroupAttributeOf(definitions, GROUP_VALUE_SLOT, group);
    platform::FormatArgument value(0);
    const bool hasValue = valueSlot >= 0 && ValueArgument(SlotOf(record, layout, group, first, valueSlot), value);

    // Other kinds, -1 included, number the set itself, so set 0 prints as 1.
    if (kind != 1 && kind != 2) {
        if (hasValue)
            return platform::formatText(format, {set + 1, value});
        return platform::formatText(format, {set + 1});
    }

    // Kind 1 names the referenced set by its slot 0, kind 2 by its slot 1.
    const std::string firstReference =
        ReferenceText(record, layout, group, first, GroupAttributeOf(definitions, GROUP_FIRST_REF_SLOT, group),
                      GroupAttributeOf(definitions, GROUP_FIRST_REF_GROUP, group), kind == 1 ? 0 : 1);
    if (kind == 1) {
        if (hasValue)
            return platform::formatText(format, {firstReference, value});
        return platform::formatText(format, {firstReference});
    }

    const std::string secondReference =
        ReferenceText(record, layout, group, first, GroupAttributeOf(definitions, GROUP_SECOND_REF_SLOT, group),
                      GroupAttributeOf(definitions, GROUP_SECOND_REF_GROUP, group), 1);
    // The value stands between the two names, so the format must ask for text, value, text in this
    // order.
    if (hasValue)
        return platform::formatText(format, {firstReference, value, secondReference});
    return platform::formatText(format, {firstReference, secondReference});
}

} // namespace drift
