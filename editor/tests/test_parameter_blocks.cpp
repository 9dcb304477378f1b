// The bundled model's parameters as the editor's blocks carry them, and the
// editor's changes written back into the model.
#include "core/HostCallbacks.h"
#include "core/testing/ModelHostFixture.h"
#include "editor/EditorStrings.h"
#include "editor/SheetRecords.h"

namespace {

// These tests take parameters on a full round trip: the host builds a block from the loaded model,
// the editor's reader turns it into sheet records, the records are edited, and a change block goes
// back through bytes into the model. The change code picks the way back, keyed for single values
// and names or full for a new structure. The sheet is a copy made in SetUp, so edits reach the
// model only through Apply, and the tests then compare the two sides.
class ParameterBlocksTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ModelHostTest::SetUp();
        editor::RegisterEditorStrings(); // the texts of the names the editor composes
        // The library must be loaded first, since the block below is built from its model.
        ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
        const auto block = editor::ReadParameterBlock(app->host().BuildParameterBlock(editor::BlockForm::Full),
                                                      editor::BlockForm::Full);
        ASSERT_TRUE(block);
        sheet = std::make_unique<editor::SheetRecords>(*block);
    }
    // The editor's change block, read and applied as the main frame does.
    void Apply(const editor::ChangeBlock& change)
    {
        // Writing and reading back sends the change through its byte form, and the reader needs
        // the host's present parameter layout to take it apart.
        const auto read = editor::ReadChangeBlock(editor::WriteChangeBlock(change), app->host().ParameterChangeShape());
        ASSERT_TRUE(read);
        // Only the keyed path fills in renamed; after a full change it keeps what it held before.
        if (editor::FormOfChangeCode(read->code) == editor::ChangeForm::Keyed)
            app->host().ApplyKeyedParameterChanges(*read, renamed);
        else
            app->host().ApplyFullParameterChanges(*read);
    }
    // Valid only for parameters that hold a double, because the stored pointer is cast without
    // looking at the type.
    double Number(int record, int index) { return *static_cast<double*>(Model().records[record].params[index].value); }
    std::unique_ptr<editor::SheetRecords> sheet;
    RenamedFunctions renamed;
};

} // namespace

TEST_F(ParameterBlocksTest, TheModelsBlockCarriesEveryRecordInBothForms)
{
    ASSERT_EQ(sheet->RecordCount(), Model().nRecords);
    const editor::ParameterRecord& layer = sheet->m_records[1];
    EXPECT_EQ(layer.params.size(), size_t(Model().records[1].nParams));
    EXPECT_EQ(layer.groups.size(), 14u);
    // The 96 parameters of one carrier set are also the growth expected when a carrier is added in
    // the last test.
    EXPECT_EQ(layer.groups[editor::group::Carrier].paramsPerSet, 96);
    EXPECT_EQ(layer.baseNames[editor::parm::Thickness], "w");
    EXPECT_EQ(sheet->m_languageCode, "EN");
    EXPECT_EQ(layer.ftNames.size(), size_t(Model().records[1].nFt));
    const auto shortBlock =
        editor::ReadParameterBlock(app->host().BuildParameterBlock(editor::BlockForm::Short), editor::BlockForm::Short);
    ASSERT_TRUE(shortBlock);
    EXPECT_EQ(shortBlock->records[1].params.size(), layer.params.size());
}

TEST_F(ParameterBlocksTest, KeyedChangesReachTheModelWithTheirRestartRequest)
{
    sheet->m_records[1].params[editor::parm::Thickness].number = 2.5;
    // The sign is part of what is sent, so the model must end up with the negative type as well as
    // the number.
    sheet->m_records[1].params[editor::parm::Thickness].type = -PARM_DOUBLE;
    // The number was put straight into the record, past the page code that would flag it, so the
    // flag is set by hand.
    sheet->m_marks[1].parmModified[editor::parm::Thickness] = 1;
    sheet->OnLayerNameChanged("Front %d");
    sheet->m_changeCode = editor::change::Values;
    Apply(sheet->BuildKeyedChangeBlock());

    EXPECT_EQ(Number(1, editor::parm::Thickness), 2.5);
    EXPECT_EQ(Model().records[1].params[editor::parm::Thickness].type, -PARM_DOUBLE);
    EXPECT_STREQ(Model().records[1].name, "Front %d");
    // Code Values asks for restart 1.
    EXPECT_EQ(Services().restartRequest, 1);
    // The layer's f(t) functions and the two of the system's left edge named after it.
    EXPECT_EQ(renamed.ft.size(), size_t(Model().records[1].nFt) + 2);
    EXPECT_STREQ(Model().records[1].ftNames[0], sheet->m_records[1].ftNames[0].c_str());
    // The model keeps the layer's name with its %d, while names composed from it carry the layer's
    // number: "Front %d" becomes "Front 1" for record 1.
    EXPECT_STREQ(Model().records[0].ftNames[16], "Front 1: Left edge surface charge density (e/cm^2)");

    // A block with a code and no parameters is still valid, and its request replaces the earlier 1
    // instead of being merged with it.
    editor::ChangeBlock lighter;
    lighter.code = -12;
    Apply(lighter);
    EXPECT_EQ(Services().restartRequest, 7);
}

TEST_F(ParameterBlocksTest, AFullChangeWithANewCarrierAndLayerRebuildsTheRecords)
{
    ASSERT_TRUE(sheet->ChangeParameterSet(1, editor::SetAction::Append, 0, editor::group::Carrier));
    ASSERT_TRUE(sheet->AddOrDeleteLayer(editor::LayerAction::Append));
    // Taken before Apply, because the full change replaces the count it is compared with.
    const int parameters = Model().records[1].nParams;
    Apply(sheet->BuildFullChangeBlock());

    // Record 0 for the system, the first layer and the appended one.
    EXPECT_EQ(Model().nRecords, 3);
    EXPECT_EQ(Model().records[1].setCount[editor::group::Carrier], 1);
    EXPECT_EQ(Model().records[1].nParams, parameters + 96);
    EXPECT_EQ(Model().records[1].nFx, int(sheet->m_records[1].fxNames.size()));
    EXPECT_EQ(Model().records[2].nParams, int(sheet->m_records[2].params.size()));
    // The store's total must match the sum over the rebuilt records, including the new layer's
    // functions.
    EXPECT_EQ(app->host().store().ftTotal(), Model().records[0].nFt + Model().records[1].nFt + Model().records[2].nFt);
    // The plug-in's definitions are there again, for the records it now has.
    EXPECT_STREQ(Model().records[2].params[editor::parm::Thickness].name, "w2");
    EXPECT_EQ(Model().records[1].nPrimary, 1);

    // The model's block of the new records reads back.
    EXPECT_TRUE(
        editor::ReadParameterBlock(app->host().BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full));
}
