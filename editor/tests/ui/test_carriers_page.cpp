// The free carrier page: an empty layer, carriers and processes through the
// dialogs with their partners, a refused and an accepted charge, and the
// blocks Apply sends.
#include <QPushButton>
#include <QTest>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/CarrierSets.h"
#include "editor/ui/CarriersPage.h"
#include "editor/ui/ModelParmsDialog.h"

using namespace editor;

namespace {

// Builds up carriers and processes on the free carrier page and checks the controls, the records
// and the blocks sent. A click opens its dialog and waits for the result, so a test queues the
// answer before it clicks. Process kinds are indexed 0 for transmutation, 1 for generation and 2
// for recombination. Changing a combo box from code does not emit activated, so the tests call the
// page's handler or emit the signal themselves afterwards.
constexpr int kPage = CParmSheet::CarriersPage;

class CarriersPageTest : public PageTest {
protected:
    CCarriersPage* Page() { return static_cast<CCarriersPage*>(sheet->page(kPage)); }
    // The member pointer picks one control out of the row of identifiers for a kind: kind 1 with
    // &ProcessIds::count finds the control numbered kProcessIds[1].count.
    template <typename T> T* Process(int kind, uint32_t CCarriersPage::ProcessIds::*id)
    {
        return Control<T>(kPage, CCarriersPage::kProcessIds[kind].*id);
    }
    void Click(uint32_t id) { Control<QPushButton>(kPage, id)->click(); }
    // Adds a carrier through the dialog and gives it a charge.
    void AddCarrier(int charge)
    {
        // The result code of the dialog is the chosen action, so Append alone makes the page add a
        // carrier. The page then shows the new carrier, which is why the charge typed below goes
        // to it and not to an earlier one.
        Answer(static_cast<int>(SetAction::Append));
        Click(CCarriersPage::kAddOrRemoveCarriers);
        Type(Control<CParmEdit>(kPage, CCarriersPage::kCharge), QString::number(charge));
    }
    // A layer with carriers of charge -1 and +1 and a recombination of the
    // second with the first, shown on the page.
    void ShowRecombinationOfTwoCarriers()
    {
        MakeSheet(1);
        Show(kPage);
        // The order matters: the carrier added last stays selected, so the recombination belongs
        // to the +1 carrier. Partner entry 0 means none, and entry 1 is the -1 carrier.
        AddCarrier(-1);
        AddCarrier(1);
        Answer(static_cast<int>(SetAction::Append));
        Click(CCarriersPage::kProcessIds[2].addOrRemove);
        Page()->OnPartnerSelected(2, 1);
    }
};

} // namespace

TEST_F(CarriersPageTest, ALayerWithoutCarriersShowsNothingToEditAndRefusesProcesses)
{
    MakeSheet(1);
    Show(kPage);
    EXPECT_EQ(Control<QLabel>(kPage, CCarriersPage::kCarrierCount)->text(), "0");
    EXPECT_FALSE(Control<QComboBox>(kPage, CCarriersPage::kCarrierSelector)->isEnabled());
    EXPECT_FALSE(Control<CParmEdit>(kPage, CCarriersPage::kCharge)->isEnabled());
    EXPECT_EQ(Control<QLabel>(kPage, CCarriersPage::kChargeLabel)->text(), "description of t0_2");
    for (const auto& row : CCarriersPage::kModelRows) {
        EXPECT_FALSE(Control<QComboBox>(kPage, row.combo)->isEnabled());
        // isHidden tells whether the button itself was hidden. isVisible would be false for every
        // control here, since the sheet is not shown.
        EXPECT_TRUE(Control<QPushButton>(kPage, row.button)->isHidden());
    }
    for (int kind = 0; kind < kProcessKinds; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Process<QLabel>(kind, &CCarriersPage::ProcessIds::count)->text(), "0");
        // A new script for each kind keeps the expected count at one. No dialog answer is queued,
        // so a dialog opening instead of the message would fail in the fixture's handler.
        ScriptedMessageBoxes boxes;
        Click(CCarriersPage::kProcessIds[kind].addOrRemove);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "There are no free charge carriers in this layer.");
    }
}

TEST_F(CarriersPageTest, AGenerationProcessTakesAPartnerOfOppositeChargeAndIsSentInFull)
{
    MakeSheet(1);
    Show(kPage);
    AddCarrier(-1);
    AddCarrier(1);
    EXPECT_EQ(Control<QLabel>(kPage, CCarriersPage::kCarrierCount)->text(), "2");
    EXPECT_EQ(Control<QComboBox>(kPage, CCarriersPage::kCarrierSelector)->currentText(), "2");
    // No other carrier of charge +1: no transmutation.
    {
        ScriptedMessageBoxes boxes;
        Click(CCarriersPage::kProcessIds[0].addOrRemove);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "There are no other carriers of the same charge in this layer.");
    }
    Answer(static_cast<int>(SetAction::Append));
    Click(CCarriersPage::kProcessIds[1].addOrRemove);
    auto* partner = Process<QComboBox>(1, &CCarriersPage::ProcessIds::partner);
    // The empty entry and the -1 carrier. The selected +1 carrier is not offered as its own
    // partner.
    ASSERT_EQ(partner->count(), 2);
    EXPECT_EQ(partner->currentIndex(), 0);
    EXPECT_EQ(partner->itemText(1), "1:   Carrier No. 1");
    // Without its second carrier the rate is not edited.
    EXPECT_FALSE(Process<QComboBox>(1, &CCarriersPage::ProcessIds::model)->isEnabled());
    EXPECT_EQ(Process<QLabel>(1, &CCarriersPage::ProcessIds::count)->text(), "1");

    // The arguments are the process kind and the entry in the partner list, not a carrier number.
    Page()->OnPartnerSelected(1, 1);
    EXPECT_EQ(partner->currentText(), "1"); // the short name
    auto* model = Process<QComboBox>(1, &CCarriersPage::ProcessIds::model);
    EXPECT_TRUE(model->isEnabled());
    ASSERT_EQ(model->count(), 2);
    model->setCurrentIndex(1); // impact ionization with its four parameters
    Page()->OnProcessModelSelected(1);
    auto* button = Process<QPushButton>(1, &CCarriersPage::ProcessIds::button);
    EXPECT_FALSE(button->isHidden());
    // Runs inside the click below, while the dialog exists. The cast to a reference throws if a
    // dialog of another class was opened.
    answers.push_back([](QDialog& dialog) {
        auto& parms = dynamic_cast<CModelParmsDialog&>(dialog);
        EXPECT_EQ(parms.rowCount(), 4);
        for (auto [row, unit] : {std::pair{0, "V/cm"}, {3, "1/cm"}}) {
            auto* label = dialog.findChild<QLabel*>(QString::number(CModelParmsDialog::kUnitIds[row]));
            EXPECT_TRUE(label && label->text() == unit) << row;
        }
        return 0;
    });
    button->click();

    const ChangeBlock block = Apply();
    // Added sets change the layout of a layer, so the block carries both records in full, the
    // general one and the layer, instead of keyed entries.
    EXPECT_EQ(FormOfChangeCode(block.code), ChangeForm::Full);
    ASSERT_EQ(block.records.size(), 2u);
    const ParameterRecord& layer = block.records[1];
    EXPECT_EQ(layer.groups[group::Carrier].setCount, 2);
    ASSERT_EQ(layer.groups[ProcessGroupOfKind(1)].setCount, 1);
    // The block's parameters lie as the sheet's.
    const int first = SetStart(records->m_records[1], ProcessGroupOfKind(1), 0);
    // Carriers are stored counting from zero: the selected carrier 2 is stored as 1 and its
    // partner, carrier 1, as 0. The model is stored as its index in the combo box.
    EXPECT_EQ(layer.params[first + processslot::Primary].integer, 1);
    EXPECT_EQ(layer.params[first + processslot::Secondary].integer, 0);
    EXPECT_EQ(layer.params[first + processslot::Model].integer, 1);
    EXPECT_EQ(layer.params[SetStart(records->m_records[1], group::Carrier, 0) + parm::CarrierCharge].integer, -1);
}

TEST_F(CarriersPageTest, AZeroChargeKeepsThePageAndANewChargeSendsAFullBlock)
{
    MakeSheet(1);
    sheet->show();
    Show(kPage);
    AddCarrier(1);
    // Sends the added carrier first, to keep that change apart from the charge edits that follow.
    Apply();

    auto* charge = Control<CParmEdit>(kPage, CCarriersPage::kCharge);
    ScriptedMessageBoxes boxes;
    charge->setFocus();
    charge->setText("0");
    // setText clears the modified flag, so it has to be set after the text. The field is not left
    // here, which makes the page change itself take the pending entry.
    charge->setModified(true);
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("can not be zero."), std::string::npos);
    // The refused 0 did not reach the record, which still holds the charge of 1.
    EXPECT_EQ(records->IntegerAt(1, SetStart(records->m_records[1], group::Carrier, 0) + parm::CarrierCharge), 1);

    charge->setText("-2");
    charge->setModified(true);
    EXPECT_TRUE(sheet->SetActivePage(CParmSheet::LayerPage));
    // The accepted -2 is stored on leaving the page and raises the structural code, though no
    // carrier was added or removed.
    EXPECT_EQ(records->m_changeCode, change::Structure);
    EXPECT_EQ(Apply().code, change::Structure);
}

TEST_F(CarriersPageTest, TheRecombinationModelsOpenTheirOwnDialogs)
{
    ShowRecombinationOfTwoCarriers();
    auto* model = Process<QComboBox>(2, &CCarriersPage::ProcessIds::model);
    auto* button = Process<QPushButton>(2, &CCarriersPage::ProcessIds::button);
    struct Case {
        int model;
        bool srh;
    } cases[] = {{2, false}, {3, true}};
    // Model 2 opens the general parameter dialog with a single row, and model 3 opens a dialog
    // with a different object name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        model->setCurrentIndex(c.model);
        Page()->OnProcessModelSelected(2);
        ASSERT_FALSE(button->isHidden());
        ASSERT_TRUE(button->isEnabled());
        // The case is captured by reference, which holds because the answer is used up by the
        // click in the same pass.
        answers.push_back([&c](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName() == "CModelParmsDialog", !c.srh) << dialog.objectName().toStdString();
            if (auto* parms = dynamic_cast<CModelParmsDialog*>(&dialog)) {
                EXPECT_EQ(parms->rowCount(), 1);
                auto* unit = dialog.findChild<QLabel*>(QString::number(CModelParmsDialog::kUnitIds[0]));
                EXPECT_TRUE(unit && unit->text() == "cm^3/s");
            }
            return -1;
        });
        button->click();
        // An empty queue proves that a dialog did open. Without this, a click that did nothing
        // would pass, as the checks inside the answer would not run.
        EXPECT_TRUE(answers.empty());
    }
}

TEST_F(CarriersPageTest, ModelParamAppearsOnlyForAModelThatHasParameters)
{
    // The recombination rows of the table need a process with a partner, because the model can't
    // be chosen before the second carrier is known.
    ShowRecombinationOfTwoCarriers();
    const auto& recombination = CCarriersPage::kProcessIds[2];
    struct Case {
        uint32_t combo, value, button;
        int model;
        bool shown;
    };
    const auto& mobility = CCarriersPage::kModelRows[0];
    const auto& diffusion = CCarriersPage::kModelRows[1];
    const auto& density = CCarriersPage::kModelRows[2];
    // Mobility goes from a model with parameters to one without, and recombination the other way,
    // so the button has to disappear as well as appear on the same row.
    const Case cases[] = {
        {mobility.combo, mobility.value, mobility.button, 1, true},                 // Poole-Frenkel: a and b
        {mobility.combo, mobility.value, mobility.button, 2, false},                // Si electrons: none
        {diffusion.combo, diffusion.value, diffusion.button, 1, false},             // Einstein relation
        {density.combo, density.value, density.button, 1, false},                   // free particle
        {recombination.model, recombination.value, recombination.button, 1, false}, // Langevin
        {recombination.model, recombination.value, recombination.button, 2, true},  // beta
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.combo << " model " << c.model);
        auto* combo = Control<QComboBox>(kPage, c.combo);
        combo->setCurrentIndex(c.model);
        // Stands in for the user's choice: setCurrentIndex moves the selection, but activated is
        // what tells the page about it.
        emit combo->activated(c.model);
        auto* button = Control<QPushButton>(kPage, c.button);
        EXPECT_EQ(!button->isHidden(), c.shown);
        EXPECT_EQ(button->isEnabled(), c.shown);
        // The value field stays hidden in all six cases, with or without the button, so a model
        // that has no parameters leaves neither control on its row.
        EXPECT_TRUE(Control<CParmEdit>(kPage, c.value)->isHidden());
    }
}
