// The whole way of an edit: the sheet over the parameter block of the real
// model, the user's changes on the layer and trap pages, Apply, Curvidor's
// receiver taking the block over, and a run computed with the new values.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "PageFixture.h"
#include "blocks/ParameterBlock.h"
#include "core/GraphApp.h"
#include "editor/ExternalParameters.h"
#include "editor/ui/ExternalParmsPage.h"
#include "editor/ui/LayerPage.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PhotoGenerationPage.h"
#include "editor/ui/TrapsPage.h"
#include "frame/ParameterChangeReceiver.h"
#include "platform/SystemInfo.h"

namespace {

class CurvidorTakesOverTest : public PageTest {
protected:
    void SetUp() override
    {
        app = std::make_unique<CGraphApp>();
        ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
        receiver = std::make_unique<frame::CParameterChangeReceiver>(app->host(), app->parameterEditor(),
                                                                     frame::ParameterChangeHooks{});
        auto block = editor::ReadParameterBlock(app->host().BuildParameterBlock(editor::BlockForm::Full),
                                                editor::BlockForm::Full);
        ASSERT_TRUE(block);
        MakeSheet(std::move(*block), [this](uint32_t dwData, std::span<const uint8_t> bytes) {
            receiver->OnCopyData(dwData, {bytes.begin(), bytes.end()});
            return true;
        });
    }
    // Runs the model to its end; the last node of layer 1 at its last stored time.
    float RightmostNode()
    {
        app->host().setEditorCalled(true);
        app->host().StartStopSimulation(false, false);
        EXPECT_TRUE(app->host().simulationRunning());
        app->host().WaitForSimulation();
        const LAYERRECORD& layer = app->host().model().records[1];
        const int32_t times = app->host().model().services.nTimes;
        EXPECT_GT(times, 0);
        EXPECT_EQ(layer.nodesFloat.count, times);
        if (times <= 0 || layer.nodesFloat.count != times)
            return -1;
        const int32_t nodes = layer.nodeCounts.data[times - 1];
        return layer.nodesFloat.data[times - 1][nodes - 1];
    }

    ScriptedMessageBoxes boxes; // outlives the application
    std::unique_ptr<CGraphApp> app;
    std::unique_ptr<frame::CParameterChangeReceiver> receiver;
};

} // namespace

TEST_F(CurvidorTakesOverTest, ANewThicknessAndABulkTrapReachTheModelAndTheNextRun)
{
    EXPECT_FLOAT_EQ(RightmostNode(), 1.0f);
    app->host().DeleteModelData(true, true);

    Show(CParmSheet::LayerPage);
    Type(Control<CParmEdit>(CParmSheet::LayerPage, CLayerPage::kThicknessEdit), "2,5");
    sheet->applyButton()->click();
    Show(CParmSheet::BulkTrapsPage);
    Answer(CNewParmSetDialog::kAddResult);
    Control<QPushButton>(CParmSheet::BulkTrapsPage, CTrapsPage::kAddOrRemoveTraps)->click();
    sheet->applyButton()->click();
    EXPECT_TRUE(boxes.shown.empty());

    const MODELRECORD& model = app->host().model();
    EXPECT_EQ(model.records[1].setCount[editor::group::BulkTrap], 1);
    EXPECT_EQ(model.records[1].setCount[editor::group::BulkChargeState], 1);
    EXPECT_FLOAT_EQ(RightmostNode(), 2.5f);
}

// The first layer's name placement also names record 0's surface charges at
// the left edge; Curvidor takes the new names over with the keyed block.
TEST_F(CurvidorTakesOverTest, TheFirstLayersNamePlacementRenamesTheLeftEdgeChargesInCurvidor)
{
    Show(CParmSheet::LayerPage);
    Control<QCheckBox>(CParmSheet::LayerPage, CLayerParmPage::kNameAfter)->click();
    sheet->applyButton()->click();
    EXPECT_TRUE(boxes.shown.empty());
    const LAYERRECORD& system = app->host().model().records[0];
    ASSERT_GT(system.nFt, 17);
    EXPECT_STREQ(system.ftNames[16], "Left edge surface charge density (e/cm^2) (01)");
    EXPECT_STREQ(system.ftNames[17], "Left edge free surface charge density (e/cm^2) (01)");
    EXPECT_GT(app->host().model().records[1].nameMode, 0);

    Control<QCheckBox>(CParmSheet::LayerPage, CLayerParmPage::kNameAfter)->click();
    sheet->applyButton()->click();
    EXPECT_STREQ(system.ftNames[16], "Left edge surface charge density (e/cm^2)");
    EXPECT_EQ(app->host().model().records[1].nameMode, 0);
}

// Pages further on: the left edge moved on the external parameters page and
// a spectral component with its photon flux on the photogeneration page; OK
// hands them over and the next run lays its nodes from the new edge.
TEST_F(CurvidorTakesOverTest, TheEdgeAndTheIlluminationReachTheModelWithOk)
{
    Show(CParmSheet::ExternalParmsPage);
    Control<QRadioButton>(CParmSheet::ExternalParmsPage, CExternalParmsPage::kX0Entered)->click();
    Type(Control<CParmEdit>(CParmSheet::ExternalParmsPage, 1342), "1");
    Show(CParmSheet::PhotoGenerationPage);
    const int components = app->host().model().records[0].setCount[editor::group::SpectralComponent];
    Answer(CNewParmSetDialog::kAddResult);
    Control<QPushButton>(CParmSheet::PhotoGenerationPage, CPhotoGenerationPage::kAddOrRemoveComponent)->click();
    Type(Control<CParmEdit>(CParmSheet::PhotoGenerationPage, CPhotoGenerationPage::kFlux), "1e17");
    sheet->okButton()->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(endCodes.size(), 1u);

    const LAYERRECORD& system = app->host().model().records[0];
    EXPECT_EQ(system.setCount[editor::group::SpectralComponent], components + 1);
    EXPECT_DOUBLE_EQ(*static_cast<const double*>(system.params[editor::illumination::Flux].value), 1e17);
    EXPECT_FLOAT_EQ(RightmostNode(), 2.0f);
}
