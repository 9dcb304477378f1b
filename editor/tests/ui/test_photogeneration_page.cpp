// The photogeneration page: spectral components reaching the processes of
// every layer, the processes of the selected carrier with their partner and
// quantum yields, and the photon flux with its time-dependence checks, each
// seen in the block Apply sends.
#include <QPushButton>
#include <QRadioButton>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/CarrierSets.h"
#include "editor/ChangeMarks.h"
#include "editor/ExternalParameters.h"
#include "editor/Photogeneration.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/PhotoGenerationPage.h"
#include "editor/ui/SpectralDialogs.h"

using namespace editor;
using namespace editor::photoslot;
using P = CPhotoGenerationPage;

namespace {

constexpr int kPage = CParmSheet::PhotoGenerationPage;

// Record 0 holds the spectral components and the illumination, and records 1 and up are the
// layers. Sets and list positions count from 0 while the page's texts count from 1, so carrier
// index 2 is shown as carrier 3.
class PhotoPageTest : public PageTest {
protected:
    // Layers whose processes carry counted lists, as the model's do, each
    // with the given carrier charges.
    void MakePhotoSheet(int layers, std::vector<int> charges)
    {
        MakeSheet(layers);
        for (int l = 1; l <= layers; ++l) {
            // The templates give new processes their shape, so they are changed here, before a
            // test appends any process.
            auto& templates = records->m_records[l].groups[group::Photogeneration].templates;
            for (int slot : {Stimulating, Yields}) {
                templates[slot].type = PARM_BYTES;
                // An empty counted list: four bytes of length, low byte first, that count
                // themselves. Each component later adds one byte to Stimulating and one eight-byte
                // double to Yields.
                templates[slot].bytes = {4, 0, 0, 0};
            }
            templates[YieldModel].integer = 0;
            for (size_t c = 0; c < charges.size(); ++c) {
                // Append works from the selected set, so the carrier before the new one is
                // selected first. For the first carrier that index is -1, which means no
                // selection.
                records->SelectSet(l, group::Carrier, static_cast<int>(c) - 1);
                ChangeCarrier(*records, l, SetAction::Append);
                // The charge is the parameter at offset 2 within a carrier's set.
                records->SetInteger(l, SetStart(records->m_records[l], group::Carrier, static_cast<int>(c)) + 2,
                                    charges[c]);
            }
            // Partners are chosen by opposite charge, so the lists are rebuilt once all the
            // charges of the layer are in place.
            RebuildPartnerLists(*records, l);
            records->SelectSet(l, group::Carrier, 0);
        }
        // Sends the changes made by this setup, so that a test's own blocks and change codes start
        // from an unchanged state.
        Apply();
    }
    P* Page() { return static_cast<P*>(sheet->page(kPage)); }
    void Click(uint32_t id) { Control<QPushButton>(kPage, id)->click(); }
    QString TextOf(uint32_t id) { return Control<QLabel>(kPage, id)->text(); }
    // Works out the index from the record's present layout on every call, as the start of the
    // process's set plus the slot within it.
    const Parameter& ProcessParm(int layer, int process, int slot)
    {
        return records->m_records[layer]
            .params[SetStart(records->m_records[layer], group::Photogeneration, process) + slot];
    }
    // The keyed entries of a record in Apply's block, by parameter.
    static std::map<int, KeyedEntry> Entries(const ChangeBlock& block, int record)
    {
        // A record that is not in the block gives an empty map, and at() on a missing parameter
        // then throws, which fails the test.
        std::map<int, KeyedEntry> entries;
        for (const KeyedRecord& keyed : block.keyed)
            if (keyed.record == record)
                for (const KeyedEntry& entry : keyed.entries)
                    entries[entry.index] = entry;
        return entries;
    }
};

} // namespace

TEST_F(PhotoPageTest, ComponentsComeAndGoInEveryProcessOfEveryLayer)
{
    MakePhotoSheet(2, {-1, 1});
    Show(kPage);
    EXPECT_EQ(TextOf(P::kComponentCount), "0");
    EXPECT_FALSE(Control<QComboBox>(kPage, P::kComponentSelector)->isEnabled());
    EXPECT_FALSE(Control<CParmEdit>(kPage, P::kWeight)->isEnabled());
    EXPECT_EQ(TextOf(P::kWeightLabel),
              QString::fromStdString(records->m_records[0].groups[group::SpectralComponent].templates[1].description));

    // A process in each layer before any component.
    for (int layer : {1, 2}) {
        if (layer == 2)
            Page()->OnLayerSelected(1);
        // The answer is queued before the click, because the dialog opens and is answered while
        // the click is still being handled.
        Answer(static_cast<int>(SetAction::Append));
        Click(P::kAddOrRemoveProcess);
        EXPECT_EQ(TextOf(P::kProcessCount), "1");
    }
    // Without components only "Add" is offered.
    answers.push_back([](QDialog& dialog) {
        auto& choice = dynamic_cast<CNewParmSetDialog&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Add or remove a spectral component");
        EXPECT_FALSE(choice.button(CNewParmSetDialog::kDelete)->isEnabled());
        EXPECT_FALSE(choice.button(CNewParmSetDialog::kInsert)->isEnabled());
        return static_cast<int>(SetAction::Append);
    });
    // The first click uses up the checking answer above, the second the plain Append queued after
    // it.
    Click(P::kAddOrRemoveComponent);
    Answer(static_cast<int>(SetAction::Append));
    Click(P::kAddOrRemoveComponent);
    EXPECT_EQ(TextOf(P::kComponentCount), "2");
    auto* selector = Control<QComboBox>(kPage, P::kComponentSelector);
    EXPECT_EQ(selector->currentIndex(), 1);
    // The selected entry shows just its number, while the other one shows number and name. The
    // component appended last is selected, so the first has the long text.
    EXPECT_EQ(selector->itemText(0), "1:   Spectral component No. 1");
    EXPECT_EQ(selector->itemText(1), "2");
    for (int layer : {1, 2}) {
        SCOPED_TRACE(layer);
        // A new component starts out stimulating in every process, in the layer not on the page as
        // well.
        EXPECT_EQ(StimulatingComponents(ProcessParm(layer, 0, Stimulating), 2), (std::vector<uint8_t>{1, 1}));
        // Four bytes of length and two one-byte flags make 6; the yields take 4 + 2 * 8 = 20.
        EXPECT_EQ(ProcessParm(layer, 0, Stimulating).bytes.size(), 6u);
        EXPECT_EQ(ProcessParm(layer, 0, Yields).bytes.size(), 20u);
    }
    ChangeBlock block = Apply();
    EXPECT_EQ(FormOfChangeCode(block.code), ChangeForm::Full);
    // Record 0 with the components and the two layers.
    ASSERT_EQ(block.records.size(), 3u);
    EXPECT_EQ(block.records[0].groups[group::SpectralComponent].setCount, 2);
    const int first = SetStart(records->m_records[2], group::Photogeneration, 0);
    EXPECT_EQ(QuantumYields(block.records[2].params[first + Yields], 2, -1.0), (std::vector<double>{1.0, 1.0}));

    // Deleting the first component drops its entry, leaving the second's.
    StoreStimulatingComponents(
        records->m_records[1].params[SetStart(records->m_records[1], group::Photogeneration, 0) + Stimulating], {0, 1});
    Page()->OnComponentSelected(0);
    Answer(static_cast<int>(SetAction::Delete));
    Click(P::kAddOrRemoveComponent);
    EXPECT_EQ(TextOf(P::kComponentCount), "1");
    // The flags were 0 and 1, so the 1 that is left shows that the first entry went and not the
    // last. The length is now 4 + 1 = 5. The page is on layer 2 at this point, so the deletion
    // also reached the layer that is not shown.
    EXPECT_EQ(ProcessParm(1, 0, Stimulating).bytes, (std::vector<uint8_t>{5, 0, 0, 0, 1}));
    EXPECT_EQ(ProcessParm(2, 0, Yields).bytes.size(), 12u);

    // Components without a selection, as a model may send them: the first is shown.
    records->SelectSet(0, group::SpectralComponent, -1);
    // Changing the selection in the records does not touch the page, so it is refilled by hand.
    Page()->ShowSpectralComponents();
    EXPECT_TRUE(selector->isEnabled());
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_TRUE(Control<CParmEdit>(kPage, P::kWeight)->isEnabled());
}

TEST_F(PhotoPageTest, ProcessesOfTheSelectedCarrierTakeAPartnerAndYieldsPerComponent)
{
    MakePhotoSheet(1, {1, -1, 1});
    Show(kPage);
    Answer(static_cast<int>(SetAction::Append));
    Click(P::kAddOrRemoveComponent);
    // A name of 40 characters, longer than the yields dialog shows; the cut is checked further
    // down.
    StoreParameterText(*records, 0, SetStart(records->m_records[0], group::SpectralComponent, 0), std::string(40, 'n'));

    // Carrier 3 generates, carrier 2 of opposite charge is its partner; a
    // process of carrier 1 naming carrier 3 counts for carrier 3 too.
    Answer(static_cast<int>(SetAction::Append));
    Click(P::kAddOrRemoveProcess);
    // Entry 1 of the partner list is carrier 2, the one with the opposite charge. The process
    // therefore does not involve carrier 3, whose count is still 0 below.
    Page()->OnPartnerSelected(1);
    auto* carriers = Control<QComboBox>(kPage, P::kCarrierSelector);
    EXPECT_EQ(carriers->count(), 3);
    Page()->OnCarrierSelected(2);
    EXPECT_EQ(TextOf(P::kProcessCount), "0");
    EXPECT_FALSE(Control<QComboBox>(kPage, P::kProcessSelector)->isEnabled());
    Answer(static_cast<int>(SetAction::Append));
    Click(P::kAddOrRemoveProcess);
    auto* partner = Control<QComboBox>(kPage, P::kPartner);
    // An entry for no partner and carrier 2; carrier 1 is left out because it has the same charge
    // as carrier 3.
    ASSERT_EQ(partner->count(), 2);
    EXPECT_EQ(partner->itemText(1), "2:   Carrier No. 2");
    EXPECT_FALSE(Control<QComboBox>(kPage, P::kYieldModel)->isEnabled()); // no partner yet
    Page()->OnPartnerSelected(1);
    EXPECT_EQ(partner->currentText(), "2");
    // The selector numbers the processes of the selected carrier: this one is its first, though it
    // is the second set in the record.
    EXPECT_EQ(Control<QComboBox>(kPage, P::kProcessSelector)->currentText(), "1");

    const ChangeBlock sets = Apply();
    ASSERT_EQ(sets.records.size(), 2u); // new sets: the full form
    const int first = SetStart(records->m_records[1], group::Photogeneration, 1);
    ASSERT_EQ(sets.records[1].groups[group::Photogeneration].setCount, 2);
    // Both are stored as indexes from 0: 2 is carrier 3 and 1 is carrier 2.
    EXPECT_EQ(sets.records[1].params[first + Carrier].integer, 2);
    EXPECT_EQ(sets.records[1].params[first + Partner].integer, 1);

    // The stimulating components: an OK that changes nothing stores nothing.
    auto answerStimulating = [this](bool stimulates) {
        // The flag is captured by value because the answer runs later, after this helper has
        // returned.
        answers.push_back([stimulates](QDialog& dialog) {
            auto& active = dynamic_cast<CActiveSpectDialog&>(dialog);
            // Holds for both uses, since the first OK leaves the component selected.
            EXPECT_TRUE(active.list()->item(0)->isSelected());
            active.list()->item(0)->setSelected(stimulates);
            active.OnOK();
            return active.result();
        });
    };
    answerStimulating(true);
    Click(P::kStimulating);
    EXPECT_EQ(records->m_changeCode, change::None);
    answerStimulating(false);
    Click(P::kStimulating);
    EXPECT_EQ(StimulatingComponents(ProcessParm(1, 1, Stimulating), 1), std::vector<uint8_t>{0});
    EXPECT_EQ(records->m_changeCode, MarkValueChange(change::None));
    // Puts the flag back to 1 directly in the record, past the dialog; the mark left by the second
    // OK stays.
    StoreStimulatingComponents(records->m_records[1].params[first + Stimulating], {1});

    auto* model = Control<QComboBox>(kPage, P::kYieldModel);
    ASSERT_TRUE(model->isEnabled());
    // The handler takes no index, so the combo box has to be set before it is called.
    model->setCurrentIndex(1);
    Page()->OnYieldModelSelected();
    // Yield model 1 replaces the single yield with the list per component: one parameter goes
    // inactive and the other active.
    EXPECT_FALSE(ProcessParm(1, 1, Yield).IsActive());
    EXPECT_TRUE(ProcessParm(1, 1, Yields).IsActive());
    auto* yields = Control<QPushButton>(kPage, P::kYields);
    EXPECT_FALSE(yields->isHidden());
    EXPECT_EQ(yields->text(), "Quantum yields...");
    EXPECT_FALSE(Control<QPushButton>(kPage, P::kStimulating)->isEnabled());

    answers.push_back([](QDialog& dialog) {
        auto& spect = dynamic_cast<CSpectPGDialog&>(dialog);
        // The name is cut to 30 characters. With "  1: " before it and "...:" after it, that gives
        // 5 + 30 + 4 = 39 characters to compare.
        EXPECT_EQ(spect.list()->item(0)->text().toStdString().substr(0, 39), "  1: " + std::string(30, 'n') + "...:");
        return QDialog::Rejected;
    });
    yields->click();
    EXPECT_EQ(QuantumYields(ProcessParm(1, 1, Yields), 1, -1.0), std::vector<double>{1.0});
    // Confirmed, a changed yield is stored.
    answers.push_back([this](QDialog& dialog) {
        auto& spect = dynamic_cast<CSpectPGDialog&>(dialog);
        // OnChange opens a second dialog while this answer is still running. Its answer goes to
        // the front of the queue so that it is the next one taken.
        answers.push_front([](QDialog& value) {
            auto& entry = dynamic_cast<CNewValDialog&>(value);
            entry.edit()->setText("0.25");
            // Setting the text of a Qt line edit from code clears its modified flag, so the flag
            // is set here as typing would do.
            entry.edit()->setModified(true);
            entry.OnOK();
            return value.result();
        });
        spect.list()->setCurrentRow(0);
        spect.OnChange();
        return static_cast<int>(QDialog::Accepted);
    });
    yields->click();
    EXPECT_EQ(QuantumYields(ProcessParm(1, 1, Yields), 1, -1.0), std::vector<double>{0.25});

    const auto entries = Entries(Apply(), 1);
    EXPECT_EQ(entries.at(first + YieldModel).value.integer, 1);
    // The sign of a key tells whether the parameter is active: negative for the single yield now
    // out of use, positive for the list.
    EXPECT_LT(entries.at(first + Yield).key, 0);
    EXPECT_GT(entries.at(first + Yields).key, 0);
    EXPECT_EQ(QuantumYields(entries.at(first + Yields).value, 1, -1.0), std::vector<double>{0.25});
    // The value is back at 1, as last sent, yet the entry is still in the block because the
    // parameter was marked as changed.
    EXPECT_EQ(StimulatingComponents(entries.at(first + Stimulating).value, 1), std::vector<uint8_t>{1});
}

TEST_F(PhotoPageTest, ALayerWithOneChargeRefusesProcesses)
{
    MakePhotoSheet(1, {1, 1});
    Show(kPage);
    ScriptedMessageBoxes boxes;
    // No answer is queued, as the refusal has to come before any dialog opens.
    Click(P::kAddOrRemoveProcess);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "There are no carriers of opposite charge in this layer.");
    EXPECT_EQ(records->m_records[1].groups[group::Photogeneration].setCount, 0);
}

TEST_F(PhotoPageTest, AFluxPulseNotShorterThanItsPeriodKeepsTheTypeAndThePage)
{
    MakePhotoSheet(1, {1, -1});
    Show(kPage);
    auto* type = Control<QComboBox>(kPage, P::kFluxType);
    const auto& rows = P::kRows;
    type->setCurrentIndex(1);
    Page()->OnFluxTypeSelected(1);
    EXPECT_EQ(Control<QLabel>(kPage, rows[1].unit)->text(), "1/s/cm^2");
    Type(Control<CParmEdit>(kPage, rows[1].edit), "5");
    Type(Control<CParmEdit>(kPage, rows[3].edit), "1");
    // Row 2 is now 2 and row 3 is 1. Flux type 1 accepts this, but type 3 requires row 2 to be
    // less than row 3, and 2 < 1 fails.
    Type(Control<CParmEdit>(kPage, rows[2].edit), "2");
    ScriptedMessageBoxes boxes;
    type->setCurrentIndex(3);
    Page()->OnFluxTypeSelected(3);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "s64 must be less than s65.");
    // The refusal sets the combo box back from 3 to 1, and the record never takes the new type.
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_EQ(records->IntegerAt(0, illumination::FluxType), 1);
    // The sheet also refuses to turn to another page while the clash stands.
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));

    Type(Control<CParmEdit>(kPage, rows[2].edit), "0.5");
    // With 0.5 < 1 the type is accepted. The handler goes by its argument: the combo box is not
    // set here, yet the block below carries 3.
    Page()->OnFluxTypeSelected(3);
    EXPECT_TRUE(Control<QLabel>(kPage, rows[3].label)->isHidden());
    Control<QRadioButton>(kPage, P::kLeftEdge)->click();
    EXPECT_TRUE(Control<QRadioButton>(kPage, P::kLeftEdge)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(kPage, P::kRightEdge)->isChecked());

    const auto entries = Entries(Apply(), 0);
    // The type may be held as an integer or as a floating-point number, so it is read according to
    // its kind.
    EXPECT_EQ(entries.at(illumination::FluxType).value.ValueKind() == PARM_INT
                  ? entries.at(illumination::FluxType).value.integer
                  : static_cast<int>(entries.at(illumination::FluxType).value.number),
              3);
    EXPECT_EQ(entries.at(illumination::LeftExposed).key, illumination::LeftExposed + 2);
    // A key is the parameter's index plus 2, negated when the parameter is inactive. Type 3 turns
    // 62 to 65 off and 69 to 71 on, so 62 has key -64 and 69 has key 71.
    for (int parm : {62, 63, 64, 65})
        EXPECT_EQ(entries.at(parm).key, -(parm + 2)) << parm;
    for (int parm : {69, 70, 71})
        EXPECT_EQ(entries.at(parm).key, parm + 2) << parm;
}

TEST_F(PhotoPageTest, ANameChangedSinceTheLastBlockCountsAsEditedAgainAfterARefill)
{
    MakePhotoSheet(1, {-1, 1});
    Show(kPage);
    Answer(static_cast<int>(SetAction::Append));
    Click(P::kAddOrRemoveComponent);
    Answer(static_cast<int>(SetAction::Append));
    Click(P::kAddOrRemoveProcess);
    Apply();
    auto* componentName = Control<CParmEdit>(kPage, P::kComponentName);
    auto* processName = Control<CParmEdit>(kPage, P::kProcessName);
    Type(componentName, "Sun");
    Type(processName, "Glow");

    // Another carrier and back refills the page: the entries are short again,
    // and a pass through each name, as through any field changed since the
    // last block, takes it as edited.
    Page()->OnCarrierSelected(1);
    Page()->OnCarrierSelected(0);
    auto* components = Control<QComboBox>(kPage, P::kComponentSelector);
    auto* processes = Control<QComboBox>(kPage, P::kProcessSelector);
    // The entries must be short here, or the long texts checked below could be left over from the
    // typing rather than come from the pass.
    ASSERT_EQ(components->itemText(0), "1");
    ASSERT_EQ(processes->itemText(0), "1");
    // Nothing is typed before the focus is lost; the name's difference from the last block is
    // enough to rewrite the entry.
    componentName->onKillFocus();
    processName->onKillFocus();
    EXPECT_EQ(components->itemText(0), "1            (Sun)");
    EXPECT_EQ(processes->itemText(0), "1            (Glow)");

    // Once sent, a pass changes nothing.
    Apply();
    // The same round trip as before. The one difference is the Apply before it, after which the
    // names no longer count as changed and the entries stay short.
    Page()->OnCarrierSelected(1);
    Page()->OnCarrierSelected(0);
    componentName->onKillFocus();
    processName->onKillFocus();
    EXPECT_EQ(components->itemText(0), "1");
    EXPECT_EQ(processes->itemText(0), "1");
}
