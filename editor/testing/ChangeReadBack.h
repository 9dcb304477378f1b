/*
 * Builds the receiver's shape from the sheet's parameter types, function counts and set sizes,
 * then parses the bytes against it. Because the shape is taken at the call, the sheet must not
 * have changed its sets since the block was written.
 */
#pragma once
// Reads a change block back as Curvidor would, with the shape of the records
// the sheet holds now.
#include <optional>

#include "blocks/ChangeBlock.h"
#include "editor/SheetRecords.h"

namespace testblocks {

inline std::optional<editor::ChangeBlock> ReadBack(const editor::SheetRecords& sheet, const std::vector<uint8_t>& bytes)
{
    using namespace editor;
    ReceiverShape shape;
    for (const ParameterRecord& record : sheet.m_records) {
        ReceiverShape::Record r;
        for (const Parameter& p : record.params)
            r.types.push_back(p.type);
        r.ftCount = static_cast<int>(record.ftNames.size());
        r.fxCount = static_cast<int>(record.fxNames.size());
        shape.records.push_back(r);
    }
    auto layoutOf = [](const ParameterRecord& record) {
        ReceiverShape::Layout layout{record.fixedCount, {}};
        for (const ParameterGroup& g : record.groups)
            layout.setSizes.push_back(g.paramsPerSet);
        return layout;
    };
    // Needs at least one layer: record 1's layout stands for every layer.
    shape.system = layoutOf(sheet.m_records[0]);
    shape.layer = layoutOf(sheet.m_records[1]);
    return ReadChangeBlock(bytes, shape);
}

} // namespace testblocks
