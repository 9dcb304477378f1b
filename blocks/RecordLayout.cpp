/*
 * Turns a record's group table into positions in its flat parameter vector, and checks that table
 * and vector agree. RecordLayoutFits tests the counts first and, with full definitions, goes on to
 * templates, references and the exact parameter total. The position functions test only that the
 * group or set exists, so only a record whose full layout fits is sure to hold the parameters they
 * point to.
 */
#include "blocks/RecordLayout.h"

namespace editor {

namespace {

bool GroupReferenceFits(int16_t reference, size_t groups)
{
    // The sign is tested before the cast, since a negative number cast to size_t would become a
    // huge index.
    return reference == -1 || (reference >= 0 && static_cast<size_t>(reference) < groups);
}

bool SlotFits(int16_t slot, int16_t setSize)
{
    return slot == -1 || (slot >= 0 && slot < setSize);
}

bool DefinitionsFit(const ParameterRecord& record)
{
    int64_t parameters = record.fixedCount;
    int64_t templates = 0;
    for (const ParameterGroup& group : record.groups) {
        if (group.paramsPerSet < 0 || group.templates.size() != static_cast<size_t>(group.paramsPerSet))
            return false;
        if (!GroupReferenceFits(group.attributes[GROUP_FIRST_REF_GROUP], record.groups.size()) ||
            !GroupReferenceFits(group.attributes[GROUP_SECOND_REF_GROUP], record.groups.size()) ||
            !SlotFits(group.attributes[GROUP_FIRST_REF_SLOT], group.paramsPerSet) ||
            !SlotFits(group.attributes[GROUP_SECOND_REF_SLOT], group.paramsPerSet) ||
            !SlotFits(group.attributes[GROUP_VALUE_SLOT], group.paramsPerSet))
            return false;
        templates += group.paramsPerSet;
        // With 14 fixed parameters and one set of 96, the record must hold exactly 110.
        parameters += int64_t(group.setCount) * group.paramsPerSet;
    }
    return templates <= kMaxParameters && parameters == static_cast<int64_t>(record.params.size());
}

} // namespace

int GroupStart(const ParameterRecord& record, int group)
{
    if (group < 0 || static_cast<size_t>(group) >= record.groups.size())
        return -1;
    // With fixedEnd 14 and two sets of 96 in group 0, group 1 starts at 14 + 2 * 96 = 206.
    int start = record.groups[group].fixedEnd;
    for (int g = 0; g < group; ++g)
        start += record.groups[g].setCount * record.groups[g].paramsPerSet;
    return start;
}

int SetStart(const ParameterRecord& record, int group, int set)
{
    if (group < 0 || static_cast<size_t>(group) >= record.groups.size() || set < 0 ||
        set >= record.groups[group].setCount)
        return -1;
    return GroupStart(record, group) + set * record.groups[group].paramsPerSet;
}

int TotalSets(const ParameterRecord& record)
{
    int sets = 0;
    for (const ParameterGroup& group : record.groups)
        sets += group.setCount;
    return sets;
}

bool RecordLayoutFits(const ParameterRecord& record, bool fullDefinitions)
{
    if (record.fixedCount < 0 || static_cast<size_t>(record.fixedCount) > record.params.size())
        return false;
    int16_t previousEnd = 0;
    int sets = 0;
    for (const ParameterGroup& group : record.groups) {
        // Equal ends are allowed: several groups may follow the same fixed parameters.
        if (group.fixedEnd < previousEnd || group.fixedEnd > record.fixedCount || group.setCount < 0)
            return false;
        previousEnd = group.fixedEnd;
        sets += group.setCount;
    }
    if (sets > kMaxSets)
        return false;
    // The short form carries no paramsPerSet, so the parameter total can be checked only with full
    // definitions.
    return !fullDefinitions || DefinitionsFit(record);
}

} // namespace editor
