/*
 * Reduces a short parameter block to the numbers of f(t) and f(x,t) functions per record, and
 * refuses one with too many records or functions.
 */
#include "core/project/ModelShape.h"

#include "blocks/ParameterBlock.h"

namespace {

// The most functions of all model records together.
constexpr size_t kMaxModelFunctions = 2000;

} // namespace

std::optional<ModelShape> ShapeOfParameterBlock(const std::vector<uint8_t>& bytes)
{
    ModelShape shape;
    // No bytes give a shape without records, not nullopt, so a missing model stays distinct from
    // an unreadable one.
    if (bytes.empty())
        return shape;
    const std::optional<editor::ParameterBlock> block = editor::ReadParameterBlock(bytes, editor::BlockForm::Short);
    if (!block || block->records.size() > static_cast<size_t>(editor::kMaxRecords))
        return std::nullopt;
    size_t functions = 0;
    for (const editor::ParameterRecord& record : block->records) {
        shape.ftCounts.push_back(static_cast<int32_t>(record.ftNames.size()));
        shape.fxCounts.push_back(static_cast<int32_t>(record.fxNames.size()));
        functions += record.ftNames.size() + record.fxNames.size();
    }
    // The limit covers both kinds over all records; exactly 2000 still passes.
    if (functions > kMaxModelFunctions)
        return std::nullopt;
    return shape;
}
