// The bulk and interface trap pages: traps, processes and regions added,
// inserted and deleted through their dialogs, the fields of the selected
// ones, and what Apply sends afterwards.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/ChargeStates.h"
#include "editor/EditorStrings.h"
#include "editor/TrapSets.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/TrapDialogs.h"
#include "editor/ui/TrapsPage.h"

using namespace editor;

namespace {

// Works the two trap pages as a user would: a button opens an add-or-delete dialog, a prepared
// answer closes it, and the page then shows the set that became selected. Choose queues such an
// answer and must come before the click that opens the dialog; where a second dialog follows, its
// answer is queued next, in the order of opening. The records are inspected directly between the
// steps, and Apply shows what is sent. Positions of sets are computed by First from the layer's
// current layout, so they are taken after the set exists.
constexpr int kBulk = CParmSheet::BulkTrapsPage, kInterface = CParmSheet::SurfaceTrapsPage;

class TrapPageTest : public PageTest {
protected:
    CTrapsPage* Page(int index) { return dynamic_cast<CTrapsPage*>(sheet->page(index)); }
    void Click(int page, int id) { Control<QPushButton>(page, id)->click(); }
    QString Text(int page, int id) { return Control<QLabel>(page, id)->text(); }
    int First(int layer, int group, int set) { return SetStart(records->m_records[layer], group, set); }
    // Answers the add-or-delete dialog, checking what it offers.
    void Choose(int result, int expectedMode)
    {
        // Captured by value, because the answer runs after Choose has returned. It returns the
        // code of the pretended button and changes nothing in the dialog.
        answers.push_back([=](QDialog& dialog) {
            auto& choice = dynamic_cast<CNewParmSetDialog&>(dialog);
            const bool add = choice.button(CNewParmSetDialog::kAdd)->isEnabled();
            const bool insert = choice.button(CNewParmSetDialog::kInsert)->isEnabled();
            const bool remove = choice.button(CNewParmSetDialog::kDelete)->isEnabled();
            // Turns the enabled buttons into one mode, testing add, then insert, then delete. With
            // add enabled and insert disabled it gives OnlyAdd, whatever the delete button shows;
            // 1 means that delete alone is disabled, and 0 that the three are enabled.
            const int mode = !add ? setdialog::OnlyDelete : !insert ? setdialog::OnlyAdd : !remove ? 1 : 0;
            EXPECT_EQ(mode, expectedMode);
            return result;
        });
    }
    void AddCarrier(int layer)
    {
        ASSERT_TRUE(records->ChangeParameterSet(layer, SetAction::Append, 0, group::Carrier));
        // The carrier went straight into the records and not through a page, so the sheet has to
        // be told that its pages are out of date.
        sheet->InvalidateOtherPages(nullptr);
    }
};

} // namespace

TEST_F(TrapPageTest, ABulkTrapIsAddedWithItsDensityAndSentInFull)
{
    MakeSheet(1);
    Show(kBulk);
    auto* name = Control<CParmEdit>(kBulk, CTrapsPage::kTrapName);
    EXPECT_EQ(Text(kBulk, CTrapsPage::kTrapCount), "0");
    // With no trap in the layer there is nothing to select or edit, so the selector and the fields
    // are disabled.
    EXPECT_FALSE(Control<QComboBox>(kBulk, CTrapsPage::kTrapSelector)->isEnabled());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(Control<CParmEdit>(kBulk, CTrapsPage::kDensity)->isEnabled());
    EXPECT_EQ(Text(kBulk, CTrapsPage::kDensityLabel), "description of t4_3");

    // An empty layer offers adding alone: inserting and deleting both need a trap that is already
    // there.
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    Click(kBulk, CTrapsPage::kAddOrRemoveTraps);
    EXPECT_EQ(Text(kBulk, CTrapsPage::kTrapCount), "1");
    EXPECT_EQ(Control<QComboBox>(kBulk, CTrapsPage::kTrapSelector)->itemText(0), "1");
    EXPECT_EQ(name->text(), "Bulk trap No. 1");
    // With a trap selected the label also names the parameter by its set number: t4_3 of trap 1 is
    // t4_31.
    EXPECT_EQ(Text(kBulk, CTrapsPage::kDensityLabel), "description of t4_3 (t4_31):");
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    // The name's template while it is edited; unchanged, no flag is set.
    name->onSetFocus();
    EXPECT_EQ(name->text(), "Bulk trap No. %d");
    // Leaving the field unmodified returns from the template to the formatted name, %d becoming 1,
    // without storing anything.
    name->setModified(false);
    name->onKillFocus();
    EXPECT_EQ(name->text(), "Bulk trap No. 1");

    // A decimal comma is accepted like a point, so this is stored as 1.5e13.
    Type(Control<CParmEdit>(kBulk, CTrapsPage::kDensity), "1,5e13");
    const int trap = First(1, group::BulkTrap, 0);
    EXPECT_EQ(records->NumberAt(1, trap + trapslot::Density), 1.5e13);
    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Structure);
    // A change of structure sends the records whole: record 0 and the one layer.
    ASSERT_EQ(block.records.size(), 2u);
    EXPECT_EQ(block.records[1].groups[group::BulkTrap].setCount, 1);
    // Adding the trap also created its charge state, with no process defined yet.
    EXPECT_EQ(block.records[1].groups[group::BulkChargeState].setCount, 1);
    EXPECT_EQ(block.records[1].params[trap + trapslot::Density].number, 1.5e13);
    // What is sent is the template and not the text on display, so the receiver can number the
    // name itself.
    EXPECT_EQ(block.records[1].params[trap].text, "Bulk trap No. %d");
}

TEST_F(TrapPageTest, ProcessesOfTheSelectedTrapTakeACarrierAndTheChargeStatesFollow)
{
    MakeSheet(1);
    AddCarrier(1);
    Show(kBulk);
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    Click(kBulk, CTrapsPage::kAddOrRemoveTraps);
    const auto& capture = CTrapsPage::kProcessIds[0];
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    Click(kBulk, capture.addOrRemove);
    EXPECT_EQ(Text(kBulk, capture.count), "1");
    // Without a carrier the process changes nothing yet.
    auto* carrier = Control<QComboBox>(kBulk, capture.carrier);
    // Entry 0 stands for no carrier and is the current one for a new process; the layer's carrier
    // follows as entry 1.
    ASSERT_EQ(carrier->count(), 2);
    EXPECT_EQ(carrier->currentIndex(), 0);
    EXPECT_EQ(carrier->itemText(1), "1:   Carrier No. 1");
    EXPECT_FALSE(Control<CParmEdit>(kBulk, capture.initial)->isEnabled());

    // The first argument picks the kind of process, as in kProcessIds, with 0 for captures; the
    // second is the combo's entry.
    Page(kBulk)->OnProcessCarrierSelected(0, 1);
    EXPECT_EQ(carrier->itemText(1), "1"); // the carrier's short name
    EXPECT_EQ(Text(kBulk, capture.charge), "(charge: +1)  ");
    auto* initial = Control<CParmEdit>(kBulk, capture.initial);
    ASSERT_TRUE(initial->isEnabled());
    Type(initial, "2.7");
    // A charge is a whole number: 2.7 is cut to 2, not rounded to 3.
    EXPECT_EQ(initial->text(), "2");
    // The trap's own charge 0, then 2 and 2 + 1 by the capture.
    EXPECT_EQ(TrapChargeStates(*records, 1, group::BulkTrap, 0), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(Control<QComboBox>(kBulk, capture.selector)->itemText(0), "1");
    // The name is put together from the trap's short name, the initial charge, an arrow toward the
    // trap for a capture, and the carrier's short name.
    EXPECT_EQ(Control<CParmEdit>(kBulk, capture.name)->text(), "1 (+2) <- 1 capture");

    // A second trap lists none of the first trap's processes.
    Choose(CNewParmSetDialog::kAddResult, setdialog::Everything);
    Click(kBulk, CTrapsPage::kAddOrRemoveTraps);
    // The count covers the selected trap and not the layer. The first trap's capture still exists,
    // and returns to view once the new trap is deleted.
    EXPECT_EQ(Text(kBulk, capture.count), "0");
    Choose(CNewParmSetDialog::kDeleteResult, setdialog::Everything);
    Click(kBulk, CTrapsPage::kAddOrRemoveTraps);
    EXPECT_EQ(Text(kBulk, capture.count), "1");

    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Structure);
    EXPECT_EQ(block.records[1].groups[group::BulkCapture].setCount, 1);
    // One set for each of the states 0, 2 and 3 found above; the deleted trap has left none
    // behind.
    EXPECT_EQ(block.records[1].groups[group::BulkChargeState].setCount, 3);

    // The coefficient is a value: the keyed block carries it.
    Type(Control<CParmEdit>(kBulk, capture.coefficient), "2e-10");
    const ChangeBlock keyed = Apply();
    EXPECT_EQ(keyed.code, change::Values);
    // In the keyed block the key lies 2 above the parameter's index: a coefficient at index 40
    // would have the key 42.
    const int coefficient = First(1, group::BulkCapture, 0) + trapslot::Coefficient;
    bool found = false;
    for (const KeyedRecord& record : keyed.keyed)
        for (const KeyedEntry& entry : record.entries)
            if (record.record == 1 && entry.key == coefficient + 2) {
                found = true;
                EXPECT_EQ(entry.value.number, 2e-10);
            }
    // Without this flag a block lacking the coefficient would pass, as the loop would have nothing
    // to compare.
    EXPECT_TRUE(found);
}

TEST_F(TrapPageTest, RegionsBelongToTheSelectedBulkTrap)
{
    MakeSheet(1);
    Show(kBulk);
    ScriptedMessageBoxes boxes;
    // No dialog answer is queued here, since a region needs a trap to belong to and the page
    // responds with a message instead.
    Click(kBulk, CBulkTrapsPage::kAddOrRemoveRegion);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "There are no bulk traps in this layer.");

    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    Click(kBulk, CTrapsPage::kAddOrRemoveTraps);
    EXPECT_EQ(Text(kBulk, CBulkTrapsPage::kRegionCount), "0");
    EXPECT_FALSE(Control<CParmEdit>(kBulk, CBulkTrapsPage::kRegionEdits[0])->isEnabled());
    // Adding the trap has already set the change code. It is cleared so that the code checked
    // below comes from the region.
    records->m_changeCode = change::None;
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    Click(kBulk, CBulkTrapsPage::kAddOrRemoveRegion);
    EXPECT_EQ(Text(kBulk, CBulkTrapsPage::kRegionCount), "1");
    EXPECT_EQ(records->m_changeCode, change::Meaning);
    auto* width = Control<CParmEdit>(kBulk, CBulkTrapsPage::kRegionEdits[0]);
    EXPECT_TRUE(width->isEnabled());
    Type(width, "1e150");
    // The large width arrives unaltered, neither limited nor refused.
    EXPECT_EQ(records->NumberAt(1, First(1, group::Region, 0) + trapslot::FirstRegionValue), 1e150);
    EXPECT_EQ(Control<QLabel>(kBulk, CBulkTrapsPage::kRegionLabels[0])->text(), "description of t13_2 (t13_21)");
}

TEST_F(TrapPageTest, ANewInterfaceTrapLiesAtAnEdgeOrCoincidesWithATrapOfANeighbour)
{
    MakeSheet(2);
    Show(kInterface);
    // Layer 1: a trap at the right edge; there is no candidate, so no question.
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    // The second answer of this click: after the add dialog comes the question of which edge, and
    // 2 picks the right one, stored as code 1.
    answers.push_back([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "CSurfaceTrapPosDialog");
        return 2;
    });
    // A box would be answered with Yes and recorded, so the empty list below proves that none
    // appeared.
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    Click(kInterface, CTrapsPage::kAddOrRemoveTraps);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(records->IntegerAt(1, First(1, group::InterfaceTrap, 0) + trapslot::EdgeCode), 1);
    EXPECT_EQ(Text(kInterface, CSurfaceTrapsPage::kEdgeLabel), "(the traps are at the right edge of the layer)");

    // Layer 2: it coincides with that trap.
    Page(kInterface)->OnLayerSelected(1);
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    answers.push_back([](QDialog& dialog) {
        auto& primary = dynamic_cast<CPrimaryTrapsDialog&>(dialog);
        EXPECT_EQ(primary.layerCombo()->count(), 1);
        EXPECT_EQ(primary.layerCombo()->itemText(0), "Layer 1");
        EXPECT_EQ(primary.sideLabel()->text(), "(on the left)");
        EXPECT_EQ(primary.trapCombo()->itemText(0), "Interface trap No. 1");
        // The dialog itself turns its chosen layer and trap into the code to store, and that code
        // is its result.
        return primary.EdgeCodeOfChoice();
    });
    Click(kInterface, CTrapsPage::kAddOrRemoveTraps);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Should the new traps coincide with previously defined traps belonging to the adjacent layer?");
    // A negative code marks a trap that coincides with a neighbour's; the trap of layer 1, placed
    // at an edge, has 1.
    EXPECT_EQ(records->IntegerAt(2, First(2, group::InterfaceTrap, 0) + trapslot::EdgeCode), -2);
    // A secondary trap shows the trap it coincides with in place of its density.
    EXPECT_FALSE(Control<QGroupBox>(kInterface, CSurfaceTrapsPage::kCoincideBox)->isHidden());
    EXPECT_TRUE(Control<QLabel>(kInterface, CTrapsPage::kDensityLabel)->isHidden());
    EXPECT_TRUE(Control<QLabel>(kInterface, CSurfaceTrapsPage::kEdgeLabel)->isHidden());
    EXPECT_EQ(Text(kInterface, CSurfaceTrapsPage::kNeighbourLayer), "Layer 1");
    EXPECT_EQ(Text(kInterface, CSurfaceTrapsPage::kPrimaryTrap), "Interface trap No. 1");

    // Cancel at the position leaves everything as it was.
    const int traps = records->m_records[2].groups[group::InterfaceTrap].setCount;
    Choose(CNewParmSetDialog::kAddResult, setdialog::Everything);
    // This answer to the question about coinciding replaces the Yes of before, so the position
    // dialog opens next and is cancelled with 0.
    boxes.answers.push_back(platform::answer::No);
    Answer(0);
    Click(kInterface, CTrapsPage::kAddOrRemoveTraps);
    EXPECT_EQ(records->m_records[2].groups[group::InterfaceTrap].setCount, traps);
    // The selection has to stay too: a cancelled addition must not leave it pointing at a set that
    // was never made.
    EXPECT_EQ(records->SelectedSet(2, group::InterfaceTrap), 0);

    // Deleting the primary trap takes the secondary one along.
    Page(kInterface)->OnLayerSelected(0);
    Choose(CNewParmSetDialog::kDeleteResult, setdialog::Everything);
    Click(kInterface, CTrapsPage::kAddOrRemoveTraps);
    // Layer 2 was not touched directly. A trap left there would refer to a primary trap that no
    // longer exists.
    EXPECT_EQ(records->m_records[2].groups[group::InterfaceTrap].setCount, 0);
    // The neighbour's page shows no trap, and its selection points at none.
    Page(kInterface)->OnLayerSelected(1);
    EXPECT_EQ(Text(kInterface, CTrapsPage::kTrapCount), "0");
    // -1 means no selection. The old index 0 would point past the end of an empty group.
    EXPECT_EQ(records->SelectedSet(2, group::InterfaceTrap), -1);
    EXPECT_FALSE(Control<CParmEdit>(kInterface, CTrapsPage::kTrapName)->isEnabled());
    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Structure);
    EXPECT_EQ(block.records[2].groups[group::InterfaceTrap].setCount, 0);
}

// Names and templates the user types are formats of the set number: only
// the safe formatter prints them, and a longer entry than a record holds is
// cut, its first line only.
TEST_F(TrapPageTest, TypedNamesAreFormattedSafelyAndCutToWhatARecordHolds)
{
    MakeSheet(1);
    Show(kBulk);
    Choose(CNewParmSetDialog::kAddResult, setdialog::OnlyAdd);
    Click(kBulk, CTrapsPage::kAddOrRemoveTraps);
    auto* name = Control<CParmEdit>(kBulk, CTrapsPage::kTrapName);
    const int trap = First(1, group::BulkTrap, 0);

    name->onSetFocus();
    // Other format specifiers surround the one for the number, and a line break follows. The
    // stored template ends before the break, with the specifiers kept as typed.
    Type(name, "%s %n %x %d\nsecond line");
    EXPECT_EQ(records->m_records[1].params[trap].text, "%s %n %x %d");
    // The first specifier takes the set number, here 1; the rest stay as plain text and are not
    // interpreted.
    EXPECT_EQ(name->text(), "1 %n %x %d");
    EXPECT_EQ(Control<QComboBox>(kBulk, CTrapsPage::kTrapSelector)->itemText(0), "1");

    name->onSetFocus();
    Type(name, QString(2100, 'a'));
    // 2100 characters are cut to 1999, the longest text that a parameter keeps.
    EXPECT_EQ(records->m_records[1].params[trap].text, std::string(1999, 'a'));

    auto* layerName = Control<CParmEdit>(kBulk, CLayerParmPage::kLayerName);
    layerName->onSetFocus();
    Type(layerName, "%s%s%n " + QString(2100, 'b'));
    // A layer's name is cut earlier, at 999 characters: the 7 typed before the letters and 992 of
    // the 2100 letters.
    EXPECT_EQ(records->m_records[1].name.size(), 999u);
    // The cut name goes through the same formatting: the first %s becomes 1, while the second and
    // %n remain.
    EXPECT_TRUE(layerName->text().startsWith("1%s%n b"));
}
