/*
 * Builds a LAYERRECORD over an editor record without copying names or values. The constructor
 * fills the parameter table with pointers into the record, then gathers the numbers kept inside
 * each group into the view's own arrays, because LAYERRECORD wants one array per property.
 * SetDisplayName hands the result to the model's name formatter.
 */
#include "editor/LayerRecordView.h"

#include <algorithm>

#include "interface/IndexedParameterName.h"

namespace editor {

namespace {

void* ValueAddress(const Parameter& parameter)
{
    switch (parameter.ValueKind()) {
    case PARM_DOUBLE: return const_cast<double*>(&parameter.number);
    case PARM_INT: return const_cast<int32_t*>(&parameter.integer);
    case PARM_TEXT: return const_cast<char*>(parameter.text.c_str());
    case PARM_BYTES: return parameter.bytes.empty() ? nullptr : const_cast<uint8_t*>(parameter.bytes.data());
    default: return nullptr;
    }
}

} // namespace

LayerRecordView::LayerRecordView(const ParameterRecord& record)
    : m_layer(std::make_unique<LAYERRECORD>())
{
    LAYERRECORD& layer = *m_layer;
    // The table has a fixed size, so parameters beyond kMaxParameters do not appear in the view.
    layer.nParams = static_cast<int16_t>(std::min<size_t>(record.params.size(), kMaxParameters));
    for (int i = 0; i < layer.nParams; ++i) {
        const Parameter& parameter = record.params[i];
        layer.params[i] = {parameter.type, ValueAddress(parameter), const_cast<char*>(parameter.name.c_str()),
                           const_cast<char*>(parameter.description.c_str())};
    }
    const int groups = static_cast<int>(std::min<size_t>(record.groups.size(), kMaxGroups));
    layer.nGroups = static_cast<int16_t>(groups);
    m_setCount.resize(groups);
    m_paramsPerSet.resize(groups);
    for (auto& attribute : m_attributes)
        attribute.resize(groups);
    for (int g = 0; g < groups; ++g) {
        const ParameterGroup& group = record.groups[g];
        layer.fixedEnd[g] = group.fixedEnd;
        m_setCount[g] = group.setCount;
        m_paramsPerSet[g] = group.paramsPerSet;
        for (int a = 0; a < kGroupAttrCount; ++a)
            m_attributes[a][g] = group.attributes[a];
    }
    // One entry more than there are groups: with two groups, entries 0 and 1 end the fixed
    // parameters before each, and entry 2 holds the total.
    layer.fixedEnd[groups] = record.fixedCount;
    // Taken after the last resize, since resizing could move the arrays.
    layer.setCount = m_setCount.data();
    layer.paramsPerSet = m_paramsPerSet.data();
    for (int a = 0; a < kGroupAttrCount; ++a)
        layer.groupAttr[a] = m_attributes[a].data();
}

std::string LayerRecordView::SetDisplayName(int group, int set, int first) const
{
    return drift::FormatIndexedParameterName(*m_layer, *m_layer, group, set, first);
}

} // namespace editor
