// The interface transmission page: what its two sides show, the buttons and
// combos reaching both layers' carriers, the block Apply sends, and a
// refused barrier height keeping the page.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/InterfaceTransmission.h"
#include "editor/ui/ModelParmsDialog.h"
#include "editor/ui/TransmissionPage.h"

using namespace editor;

namespace {

// Sets up layers with carriers, chooses what lies on the two sides of an interface and checks the
// settings that result. An interface is stored in the carriers next to it: the layer on its left
// uses its right-edge slots and the layer on its right its left-edge slots. The tests call the
// page's handlers for combo choices and click the real buttons, then look at the controls, the
// records, or the keyed entries of the block that Apply returns. MakeLayers has to run before the
// page is shown.
constexpr int kPage = CParmSheet::TransmissionPage;
const CarrierEdge kLeft = CarrierEdgeSlots(96, 0);
const CarrierEdge kRight = CarrierEdgeSlots(96, 1);

class TransmissionPageTest : public PageTest {
protected:
    // A sheet whose layers hold carriers of the given charges, with nothing
    // yet to send.
    void MakeLayers(std::initializer_list<std::vector<int>> charges)
    {
        MakeSheet(static_cast<int>(charges.size()));
        int layer = 1;
        for (const auto& layerCharges : charges) {
            for (int charge : layerCharges) {
                ASSERT_TRUE(records->ChangeParameterSet(layer, SetAction::Append, 0, group::Carrier));
                const int count = records->m_records[layer].groups[group::Carrier].setCount;
                // The appended carrier is the last one, so its charge is written into set count -
                // 1.
                records->SetInteger(layer, First(layer, count - 1) + parm::CarrierCharge, charge);
            }
            ++layer;
        }
        // A separate pass after the carriers are in place: inside the first loop, a layer's lists
        // would be built before the next layer had its carriers.
        for (int r = 1; r < records->RecordCount(); ++r)
            records->BuildNeighbourLists(r);
        records->m_records[0].params[kArrangementParm].integer = 2;
        // Appending carriers has marked the records as changed. With the code and the marks
        // cleared, Apply sends the test's own edits as values instead of a new structure.
        records->m_changeCode = change::None;
        for (RecordMarks& marks : records->m_marks)
            std::fill(marks.parmModified.begin(), marks.parmModified.end(), 0);
    }
    int First(int layer, int carrier) { return SetStart(records->m_records[layer], group::Carrier, carrier); }
    CTransmissionPage* Page() { return static_cast<CTransmissionPage*>(sheet->page(kPage)); }
    // The member pointer names one control of SideIds, so the same expression reaches that control
    // on either side.
    template <typename T> T* Side(int side, uint32_t CTransmissionPage::SideIds::*id)
    {
        return Control<T>(kPage, CTransmissionPage::kIds[side].*id);
    }
    // The keyed entry of parameter `index` of `record` in a block; null when none.
    static const KeyedEntry* Entry(const ChangeBlock& block, int record, int index)
    {
        // The returned pointer leads into the block, so the caller has to keep the block while
        // using it.
        for (const KeyedRecord& r : block.keyed)
            if (r.record == record)
                for (const KeyedEntry& e : r.entries)
                    if (e.kind == EntryKind::Parameter && e.index == index)
                        return &e;
        return nullptr;
    }
};

using Ids = CTransmissionPage::SideIds;

} // namespace

TEST_F(TransmissionPageTest, ABarrierToAPartnerReachesBothLayersAndIsSentKeyed)
{
    MakeLayers({{1}, {1, -1}});
    Show(kPage);
    auto* layer0 = Side<QComboBox>(0, &Ids::layer);
    // The left electrode and the two layers. The current entry shows the layer's short name, the
    // others their number and full name.
    ASSERT_EQ(layer0->count(), 3);
    EXPECT_EQ(layer0->itemText(0), "Left electrode");
    EXPECT_EQ(layer0->currentText(), "1");
    EXPECT_EQ(layer0->itemText(2), "2:   Layer 2");
    EXPECT_EQ(Side<QComboBox>(1, &Ids::layer)->currentText(), "2");
    EXPECT_EQ(Side<QComboBox>(1, &Ids::layer)->itemText(2), "Right electrode");
    EXPECT_EQ(Side<QComboBox>(0, &Ids::carrier)->currentText(), "1");
    EXPECT_TRUE(Side<QCheckBox>(0, &Ids::schottky)->isHidden());
    auto* partner = Side<QComboBox>(0, &Ids::partner);
    // An empty entry and the two carriers of layer 2. Item 0 stands for no partner, so carrier n
    // is item n + 1.
    ASSERT_EQ(partner->count(), 3);
    EXPECT_EQ(partner->itemText(0), "");
    EXPECT_EQ(partner->itemText(1), "1:   Carrier No. 1");
    EXPECT_TRUE(Side<QRadioButton>(0, &Ids::blocks)->isChecked());
    // Without a partner there is nothing across the interface to pass to, so the carrier can only
    // be blocked.
    EXPECT_FALSE(Side<QRadioButton>(0, &Ids::barrier)->isEnabled());
    // Side 1 has not shown a carrier yet.
    EXPECT_EQ(Side<QComboBox>(1, &Ids::carrier)->currentIndex(), -1);
    EXPECT_FALSE(Side<QRadioButton>(1, &Ids::blocks)->isEnabled());

    // Item 1 is carrier 0 of layer 2. Choosing it is what enables the barrier button.
    Page()->OnPartnerChosen(0, 1);
    auto* barrier = Side<QRadioButton>(0, &Ids::barrier);
    ASSERT_TRUE(barrier->isEnabled());
    barrier->click();
    EXPECT_TRUE(barrier->isChecked());
    EXPECT_FALSE(Side<QRadioButton>(0, &Ids::blocks)->isChecked());
    // The other side follows the link; the injection value is edited there.
    EXPECT_EQ(Side<QComboBox>(1, &Ids::carrier)->currentText(), "1");
    EXPECT_TRUE(Side<QRadioButton>(1, &Ids::barrier)->isChecked());
    EXPECT_TRUE(Side<QComboBox>(0, &Ids::model)->isEnabled());
    // Between two layers there are two models; beside an electrode, in the last test, there are
    // four.
    EXPECT_EQ(Side<QComboBox>(0, &Ids::model)->count(), 2);
    EXPECT_FALSE(Side<CParmEdit>(0, &Ids::value)->isHidden());
    EXPECT_TRUE(sheet->applyButton()->isEnabled());

    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Values);
    const KeyedEntry* setting = Entry(block, 1, First(1, 0) + kRight.setting);
    const KeyedEntry* linked = Entry(block, 1, First(1, 0) + kRight.linked);
    const KeyedEntry* partnerSetting = Entry(block, 2, First(2, 0) + kLeft.setting);
    const KeyedEntry* partnerLink = Entry(block, 2, First(2, 0) + kLeft.linked);
    // Checked together before use, since Entry returns null for a parameter that the block doesn't
    // carry.
    ASSERT_TRUE(setting && linked && partnerSetting && partnerLink);
    EXPECT_EQ(setting->value.integer, edge::Barrier);
    // Links hold indices counted from 0: the carrier shown as number 1 is stored as 0, here and in
    // the partner's link back.
    EXPECT_EQ(linked->value.integer, 0);
    EXPECT_EQ(partnerSetting->value.integer, edge::Barrier);
    EXPECT_EQ(partnerLink->value.integer, 0);
    // The constant injection toward layer 2 is in use.
    const KeyedEntry* injection = Entry(block, 1, First(1, 0) + kRight.layerInjection + 1);
    ASSERT_TRUE(injection);
    // A positive key marks a parameter in use, so finding the entry alone would not be enough.
    EXPECT_GT(injection->key, 0);
}

TEST_F(TransmissionPageTest, ANegativeBarrierHeightIsRefusedAndKeepsThePage)
{
    MakeLayers({{1}});
    // Qt gives keyboard focus to visible widgets, and the height edit is focused below.
    sheet->show();
    Show(kPage);
    // The left electrode and layer 1.
    Page()->OnLayerChosen(0, 0);
    EXPECT_EQ(Side<QComboBox>(0, &Ids::layer)->currentText(), "Left electrode");
    Side<QRadioButton>(1, &Ids::barrier)->click();
    Page()->OnInjectionModelChosen(1, 1); // free particles cross the barrier
    auto* height = Side<CParmEdit>(1, &Ids::barrierEdit);
    ASSERT_TRUE(height->isEnabled());
    // With this model the barrier's height takes the place of the constant injection value.
    EXPECT_TRUE(Side<CParmEdit>(1, &Ids::value)->isHidden());

    ScriptedMessageBoxes boxes;
    height->setFocus();
    height->setText("-0.5");
    height->setModified(true);
    // Leaving the page has to take over the pending text first; -0.5 is refused with one message
    // and the page stays.
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("can not be less than 0."), std::string::npos) << boxes.shown[0].text;
    // Sending is held up by the same text, and no block goes out.
    EXPECT_FALSE(sheet->SendParameterChanges());
    EXPECT_TRUE(sent.empty());

    height->setText("0.25");
    // setText has cleared the flag again, so without this line the new height would not count as
    // an edit.
    height->setModified(true);
    EXPECT_TRUE(sheet->SetActivePage(CParmSheet::LayerPage));
    EXPECT_EQ(records->NumberAt(1, First(1, 0) + kLeft.barrier), 0.25);
}

TEST_F(TransmissionPageTest, AnElectrodesModelParametersAreEditedInTheModelDialogWithTheirUnits)
{
    MakeLayers({{1}});
    Show(kPage);
    Page()->OnLayerChosen(0, 0);
    Side<QRadioButton>(1, &Ids::barrier)->click();
    // The end side: the electrode's four models and the Schottky box.
    auto* model = Side<QComboBox>(0, &Ids::model);
    ASSERT_EQ(model->count(), 4);
    EXPECT_EQ(model->itemText(3), "Richardson equaton with an additional factor");
    EXPECT_FALSE(Side<QCheckBox>(0, &Ids::schottky)->isHidden());
    // The box is visible beside an electrode, but stays disabled until a model that can use it is
    // chosen below.
    EXPECT_FALSE(Side<QCheckBox>(0, &Ids::schottky)->isEnabled());
    EXPECT_TRUE(Side<QPushButton>(0, &Ids::modelButton)->isHidden());

    model->setCurrentIndex(1);
    // Setting the index from code doesn't make Qt emit activated, the signal of a user's choice,
    // so the handler is called as well.
    Page()->OnInjectionModelChosen(0, 1);
    auto* button = Side<QPushButton>(0, &Ids::modelButton);
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(Side<QCheckBox>(0, &Ids::schottky)->isEnabled());
    EXPECT_TRUE(Side<CParmEdit>(0, &Ids::barrierEdit)->isEnabled());
    // Queued before the click, because the model dialog is answered while click() is still
    // running.
    answers.push_back([](QDialog& dialog) {
        auto& parms = dynamic_cast<CModelParmsDialog&>(dialog);
        EXPECT_EQ(parms.rowCount(), 2);
        EXPECT_EQ(dialog.findChild<QLabel*>(QString::number(CModelParmsDialog::kUnitIds[0]))->text(), "1/cm^3");
        EXPECT_EQ(dialog.findChild<QLabel*>(QString::number(CModelParmsDialog::kUnitIds[1]))->text(), "* m0");
        // Ends the dialog as accepted without changing its two values.
        return 1;
    });
    button->click();
    // The answer was used up, which proves that the button opened the dialog and the checks inside
    // ran.
    EXPECT_TRUE(answers.empty());

    Side<QCheckBox>(0, &Ids::schottky)->click();
    const ChangeBlock block = Apply();
    const KeyedEntry* schottky = Entry(block, 1, First(1, 0) + kLeft.schottky);
    // The barrier toward an electrode has a slot of its own, apart from the barrier between
    // layers.
    const KeyedEntry* electrodeBarrier = Entry(block, 1, First(1, 0) + kLeft.electrodeBarrier);
    ASSERT_TRUE(schottky && electrodeBarrier);
    EXPECT_EQ(schottky->value.integer, 1);
    EXPECT_GT(electrodeBarrier->key, 0); // in use
}
