// The change block reader against any bytes, for a receiver shaped like the
// bundled model: a block is refused or read whole, and a block that is read
// (other than one of a meaningless code) writes back to the same bytes.
#include <cstdlib>

#include "BlockEdits.h"
#include "blocks/ChangeBlock.h"
#include "blocks/testing/ModelLikeBlock.h"
#include "editor/EditorStrings.h"
#include "editor/SheetRecords.h"

namespace {

struct Fixture {
    editor::ReceiverShape shape;
    std::vector<uint8_t> keyed;
    std::vector<uint8_t> full;
};

const Fixture& Prepared()
{
    static const Fixture fixture = [] {
        editor::RegisterEditorStrings();
        editor::SheetRecords sheet(testblocks::ModelLikeBlock(2));
        for (int g : {0, 4, 7, 8})
            sheet.ChangeParameterSet(1, editor::SetAction::Append, 0, g, 1);
        Fixture f;
        for (const editor::ParameterRecord& record : sheet.m_records) {
            editor::ReceiverShape::Record r;
            for (const editor::Parameter& p : record.params)
                r.types.push_back(p.type);
            r.ftCount = static_cast<int>(record.ftNames.size());
            r.fxCount = static_cast<int>(record.fxNames.size());
            f.shape.records.push_back(r);
        }
        auto layout = [](const editor::ParameterRecord& record) {
            editor::ReceiverShape::Layout l{record.fixedCount, {}};
            for (const editor::ParameterGroup& g : record.groups)
                l.setSizes.push_back(g.paramsPerSet);
            return l;
        };
        f.shape.system = layout(sheet.m_records[0]);
        f.shape.layer = layout(sheet.m_records[1]);
        f.full = editor::WriteChangeBlock(sheet.BuildFullChangeBlock());
        sheet.m_changeCode = editor::change::Values;
        f.keyed = editor::WriteChangeBlock(sheet.BuildKeyedChangeBlock());
        return f;
    }();
    return fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Fixture& f = Prepared();
    const bool keyedBase = size > 1 && (data[size - 1] & 1);
    const std::vector<uint8_t> bytes = FuzzBlock(data, size, keyedBase ? f.keyed : f.full);
    const auto block = editor::ReadChangeBlock(bytes, f.shape);
    if (block && !editor::IsMeaninglessChangeCode(block->code) && editor::WriteChangeBlock(*block) != bytes)
        std::abort();
    return 0;
}
