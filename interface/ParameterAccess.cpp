/*
 * Reads and writes parameter values by their declared type and works out where each parameter set
 * begins in a record. SetLayout computes the start of every group once, and FirstDescriptor then
 * finds a set by its size. It keeps references to both records, so they must outlive it.
 */
#include "interface/ParameterAccess.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace drift {

bool HasNumberValue(const PARMDESCRIPTOR& parameter)
{
    const int kind = std::abs(parameter.type);
    return parameter.value && (kind == PARM_DOUBLE || kind == PARM_INT);
}

double NumberValue(const PARMDESCRIPTOR& parameter)
{
    if (!HasNumberValue(parameter))
        return 0.0;
    if (std::abs(parameter.type) == PARM_DOUBLE)
        return *static_cast<const double*>(parameter.value);
    return *static_cast<const int32_t*>(parameter.value);
}

std::string TextValue(const PARMDESCRIPTOR& parameter)
{
    if (!parameter.value || std::abs(parameter.type) != PARM_TEXT)
        return {};
    const char* text = static_cast<const char*>(parameter.value);
    // The length is bounded by the block size, so a text that fills its block needs no terminator.
    return std::string(text, strnlen(text, kParameterTextSize));
}

void SetNumberValue(PARMDESCRIPTOR& parameter, double number)
{
    if (!HasNumberValue(parameter))
        return;
    // A number for an int32 parameter loses its fraction, 2.7 becoming 2, and must lie within the
    // int32 range.
    if (std::abs(parameter.type) == PARM_DOUBLE)
        *static_cast<double*>(parameter.value) = number;
    else
        *static_cast<int32_t*>(parameter.value) = static_cast<int32_t>(number);
}

void MarkNotUsed(PARMDESCRIPTOR& parameter)
{
    // Taking the magnitude first keeps a parameter that is already marked negative.
    parameter.type = static_cast<int16_t>(-std::abs(parameter.type));
}

SetLayout::SetLayout(const LAYERRECORD& definitions, const LAYERRECORD& record)
    : m_definitions(definitions)
    , m_record(record)
{
    const int groups = std::clamp<int>(definitions.nGroups, 0, kMaxGroups);
    // Leaving here keeps m_first empty, so the layout has no groups and every lookup fails.
    if (definitions.fixedEnd[0] < 0 || (groups > 0 && !definitions.paramsPerSet))
        return;
    int64_t position = definitions.fixedEnd[0];
    for (int g = 0; g < groups; ++g) {
        // The start must be stored before SetCount and SetSize are called, since they refuse a
        // group not yet in m_first. With fixedEnd 3 and 5 and two sets of 4, group 0 starts at 3
        // and group 1 at 3 + 8 + 2 = 13.
        m_first.push_back(position);
        const int fixedBetween = std::max(0, definitions.fixedEnd[g + 1] - definitions.fixedEnd[g]);
        position += int64_t(SetCount(g)) * SetSize(g) + fixedBetween;
    }
}

int SetLayout::SetCount(int group) const
{
    if (group < 0 || group >= GroupCount() || !m_record.setCount)
        return 0;
    return std::max<int>(0, m_record.setCount[group]);
}

int SetLayout::SetSize(int group) const
{
    if (group < 0 || group >= GroupCount())
        return 0;
    return std::max<int>(0, m_definitions.paramsPerSet[group]);
}

int SetLayout::FirstDescriptor(int group, int set) const
{
    if (set < 0 || set >= SetCount(group))
        return -1;
    const int64_t first = m_first[group] + int64_t(set) * SetSize(group);
    const int64_t end = first + SetSize(group);
    const int64_t limit = std::clamp<int64_t>(m_record.nParams, 0, kMaxParameters);
    // The whole set must fit, not just its first slot.
    return end <= limit ? static_cast<int>(first) : -1;
}

} // namespace drift
