// The initial distribution page: trap filling through its radios and
// fields with the block Apply sends, the reference traps of a carrier, and
// the charge-density rule keeping the page and the layer.
#include <QFrame>
#include <QRadioButton>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/InitialDistribution.h"
#include "editor/ui/InitConcPage.h"
#include "editor/ui/LayerParmPage.h"

using namespace editor;
using namespace editor::initslot;

namespace {

constexpr int kPage = CParmSheet::InitConcPage;
using Ids = CInitConcPage::SectionIds;

// Controls are found by section as well as by id: in these tests section 0 serves the carriers and
// section 1 the bulk traps, so one member of Ids names the same kind of control in both.
class InitConcPageTest : public PageTest {
protected:
    CInitConcPage* Page() { return static_cast<CInitConcPage*>(sheet->page(kPage)); }
    template <typename T> T* Section(int section, uint32_t Ids::*id)
    {
        return Control<T>(kPage, CInitConcPage::kIds[section].*id);
    }
    // ASSERT_TRUE leaves only this helper, not the calling test, so a failed append is reported
    // while the caller goes on.
    void AddSets(int layer, int group, int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(records->ChangeParameterSet(layer, SetAction::Append, 0, group));
    }
    // Parameters lie in one list per layer; the set's start plus an offset such as FillingMode
    // gives the index. It is computed when needed, because adding sets changes the layout.
    int First(int layer, int group, int set) { return SetStart(records->m_records[layer], group, set); }
};

} // namespace

TEST_F(InitConcPageTest, ATrapFilledByEitherOfTwoChargesIsEditedAndSentInFull)
{
    MakeSheet(1);
    AddSets(1, group::BulkTrap, 1);
    // Sending the new set by itself first leaves the Structure code checked below to the edits
    // made on the page.
    Apply();
    Show(kPage);
    auto* either = Section<QRadioButton>(1, &Ids::either);
    EXPECT_TRUE(Section<QRadioButton>(1, &Ids::allEqual)->isChecked());
    EXPECT_FALSE(Section<CParmEdit>(1, &Ids::firstCharge)->isEnabled());
    EXPECT_FALSE(Section<QComboBox>(1, &Ids::model)->isEnabled());

    either->click();
    EXPECT_TRUE(either->isChecked());
    EXPECT_TRUE(Section<QRadioButton>(1, &Ids::firstSpecified)->isChecked());
    EXPECT_EQ(Section<QFrame>(1, &Ids::firstFrame)->frameShape(), QFrame::Box);
    EXPECT_EQ(Section<QFrame>(1, &Ids::secondFrame)->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(Section<CParmEdit>(1, &Ids::secondCharge)->isEnabled());
    auto* model = Section<QComboBox>(1, &Ids::model);
    ASSERT_TRUE(model->isEnabled());
    EXPECT_EQ(model->itemText(1), "Fraction of all traps = ");

    // A relative value is a fraction, 0.25 below, so the unit beside it disappears.
    Page()->OnModelSelected(1, initmodel::Relative);
    EXPECT_TRUE(Section<QLabel>(1, &Ids::unit)->isHidden());
    Type(Section<CParmEdit>(1, &Ids::firstCharge), "-1");
    Type(Section<CParmEdit>(1, &Ids::value), "0.25");
    {
        ScriptedMessageBoxes boxes;
        // The first charge is already -1, so the same second charge is refused when it is entered.
        Type(Section<CParmEdit>(1, &Ids::secondCharge), "-1");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Charge values must be different.");
    }
    // The refusal's mark is cleared by hand, since a sheet holding a refused entry sends nothing.
    records->m_inputInvalid = 0;

    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Structure);
    // Record 0 is the system and record 1 the layer.
    ASSERT_EQ(block.records.size(), 2u);
    const int first = First(1, group::BulkTrap, 0);
    const auto& params = block.records[1].params;
    EXPECT_EQ(params[first + FillingMode].integer, filling::FirstSpecified);
    EXPECT_EQ(params[first + FirstCharge].integer, -1);
    EXPECT_EQ(params[first + TrapModel].integer, initmodel::Relative);
    EXPECT_EQ(params[first + TrapValue].number, 0.25);
    // The sign of the type tells use: the common charge of equal filling is out of use now, the
    // typed fraction is in use.
    EXPECT_LT(params[first + AllCharge].type, 0);
    EXPECT_GT(params[first + TrapValue].type, 0);
}

TEST_F(InitConcPageTest, ACarriersFactorNamesReferenceTrapsOnlyWhenThereAreAny)
{
    MakeSheet(1);
    AddSets(1, group::Carrier, 1);
    Show(kPage);
    auto* references = Control<QComboBox>(kPage, CInitConcPage::kReferenceTraps);
    EXPECT_TRUE(references->isHidden());
    Page()->OnModelSelected(0, initmodel::Relative);
    EXPECT_FALSE(references->isHidden());
    EXPECT_FALSE(references->isEnabled());
    EXPECT_EQ(references->count(), 0);
    // Without bulk traps section 1 shows only its value's description.
    EXPECT_EQ(Section<QLabel>(1, &Ids::valueLabel)->text(), "description of t4_20");
}

TEST_F(InitConcPageTest, TwoCarriersFromTheChargeDensityKeepThePageAndTheLayer)
{
    MakeSheet(2);
    AddSets(1, group::Carrier, 2);
    // Written straight into the records, the models pass no check until the page is left.
    for (int c = 0; c < 2; ++c)
        records->SetInteger(1, First(1, group::Carrier, c) + CarrierModel, initmodel::ChargeDensity);
    Show(kPage);
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Searching backwards from position 0 can match only there, so this compares the beginning of
    // the text.
    EXPECT_EQ(boxes.shown[0].text.rfind("Laisvųjų krūvininkų", 0), 0u);
    // The selector counts from 0 and m_currentLayer from 1: index 1 asks for layer 2, and the
    // refusal keeps layer 1.
    Page()->OnLayerSelected(1);
    EXPECT_EQ(records->m_currentLayer, 1);
    EXPECT_EQ(boxes.shown.size(), 2u);

    // One carrier from the charge density is allowed; with the second constant, both the layer and
    // the page can change.
    records->SetInteger(1, First(1, group::Carrier, 1) + CarrierModel, initmodel::Constant);
    Page()->OnLayerSelected(1);
    EXPECT_EQ(records->m_currentLayer, 2);
    EXPECT_TRUE(sheet->SetActivePage(CParmSheet::LayerPage));
}
