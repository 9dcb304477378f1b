/*
 * Serves one record's plain parameters and grouped sets as views into its own parameter array, at
 * positions and lengths taken from the definitions. Complete tells beforehand whether the sets can
 * be placed; Set answers one that cannot with an empty view.
 */
#include "model/LayerSets.h"

#include <algorithm>

namespace drift {

// Keeps references into the model, which must outlive this object and its views.
LayerSets::LayerSets(const MODELRECORD& model, int record)
    : m_record(model.records[record])
    , m_definitions(model.records[record == 0 ? 0 : 1])
    , m_layout(m_definitions, m_record)
{
}

bool LayerSets::Complete(int plainCount, std::span<const int> leastSetSizes) const
{
    if (Plain().Size() < plainCount || m_layout.GroupCount() < static_cast<int>(leastSetSizes.size()))
        return false;
    for (size_t g = 0; g < leastSetSizes.size(); ++g) {
        const int group = static_cast<int>(g);
        if (m_layout.SetSize(group) < leastSetSizes[g])
            return false;
        for (int s = 0; s < Count(group); ++s)
            if (m_layout.FirstDescriptor(group, s) < 0)
                return false;
    }
    return true;
}

ParameterView LayerSets::Plain() const
{
    const int count = std::clamp<int>(m_record.nParams, 0, kMaxParameters);
    // The view never passes the record's count: 12 parameters and an end of 20 give 12.
    const int plain = std::clamp<int>(m_definitions.fixedEnd[0], 0, count);
    return ParameterView(m_record.params, plain);
}

ParameterView LayerSets::Set(int group, int set) const
{
    const int first = m_layout.FirstDescriptor(group, set);
    if (first < 0)
        return {};
    return ParameterView(m_record.params + first, m_layout.SetSize(group));
}

} // namespace drift
