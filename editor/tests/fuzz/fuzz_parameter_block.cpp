// The parameter block reader against any bytes: a block is refused or read
// whole; a block that is read writes back to the same bytes, and the sheet's
// operations run on its records without leaving them or their flags out of
// step.
#include <cstdlib>

#include "BlockEdits.h"
#include "blocks/ParameterBlock.h"
#include "blocks/testing/ModelLikeBlock.h"
#include "editor/EditorStrings.h"
#include "editor/SheetRecords.h"

namespace {

const std::vector<uint8_t>& ValidBlock()
{
    static const std::vector<uint8_t> bytes = [] {
        editor::RegisterEditorStrings();
        editor::SheetRecords sheet(testblocks::ModelLikeBlock(2));
        for (int g : {0, 0, 4, 5, 7, 8, 9, 3})
            sheet.ChangeParameterSet(1, editor::SetAction::Append, 0, g, 1);
        sheet.ChangeParameterSet(0, editor::SetAction::Append, 0, 0);
        editor::ParameterBlock block{"EN", "%02d", sheet.m_records};
        return editor::WriteParameterBlock(block, editor::BlockForm::Full);
    }();
    return bytes;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckInStep(const editor::SheetRecords& sheet)
{
    for (int r = 0; r < sheet.RecordCount(); ++r) {
        Check(sheet.m_marks[r].parmModified.size() == sheet.m_records[r].params.size());
        Check(sheet.m_marks[r].timeNameModified.size() == sheet.m_records[r].ftNames.size());
        Check(sheet.m_marks[r].coordNameModified.size() == sheet.m_records[r].fxNames.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes = FuzzBlock(data, size, ValidBlock());
    for (editor::BlockForm form : {editor::BlockForm::Full, editor::BlockForm::Short}) {
        const auto block = editor::ReadParameterBlock(bytes, form);
        if (!block)
            continue;
        Check(editor::WriteParameterBlock(*block, form) == bytes);
        if (form == editor::BlockForm::Short)
            continue;
        editor::SheetRecords sheet(*block);
        // A few operations chosen by the input's last bytes.
        const uint8_t choice = size ? data[size - 1] : 0;
        const int record = 1 + choice % 3;
        const int group = (choice >> 2) % 15;
        sheet.ChangeParameterSet(record, editor::SetAction::Append, 0, group, choice & 1 ? 2 : 0);
        sheet.ChangeParameterSet(record, editor::SetAction::Insert, 0, group, -2);
        sheet.ChangeParameterSet(record, editor::SetAction::Delete, 0, (group + 4) % 15);
        sheet.m_currentLayer = static_cast<int16_t>(record);
        sheet.AddOrDeleteLayer(static_cast<editor::LayerAction>(1 + (choice >> 6) % 3));
        sheet.OnLayerNameChanged("%s %d %n");
        CheckInStep(sheet);
        sheet.SendParameterChanges([](uint32_t, std::span<const uint8_t>) { return true; }, 2);
    }
    return 0;
}
