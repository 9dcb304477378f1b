// The Shockley-Read-Hall recombination dialog over a layer with electrons,
// holes and one trap whose four processes form the cycle.
#include <QCheckBox>
#include <QPushButton>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/ChargeStates.h"
#include "editor/TrapSets.h"
#include "editor/ui/SrhRecombDialog.h"

using namespace editor;

namespace {

// Builds a layer whose single trap can pass between charge 0 and -1 by capture and release of two
// carriers, then works the recombination dialog on it. The fixture writes the sets straight into
// the records, Open constructs the dialog on them, and the tests choose a capture and press a
// button found by its text. What OK or Cancel did is read back from the records and their change
// code. Later dialogs in a test reopen on the same records, so they start from what the earlier
// one stored.
constexpr int kFillingMode = 15, kChargeA = 17, kChargeB = 18, kReleaseModel = 4;
constexpr int16_t kRecombinationCounts[] = {1, 0, 1, 2};
constexpr int kShockleyReadHall = 3;

class SrhDialogTest : public PageTest {
protected:
    void SetUp() override
    {
        MakeSheet(1);
        // Carrier 0 gets charge -1 and carrier 1 gets +1; the processes below refer to them by
        // these indices.
        for (int32_t charge : {-1, 1}) {
            ASSERT_TRUE(records->ChangeParameterSet(1, SetAction::Append, 0, group::Carrier));
            Set(group::Carrier, records->m_records[1].groups[group::Carrier].setCount - 1, parm::CarrierCharge, charge);
        }
        ASSERT_TRUE(ChangeTrap(*records, 1, group::BulkTrap, SetAction::Append));
        Set(group::BulkTrap, 0, kFillingMode, 1);
        Set(group::BulkTrap, 0, kChargeA, 0);
        Set(group::BulkTrap, 0, kChargeB, -1);
        // The trap's charges were written as plain integers above, so its charge states are
        // brought up to date before processes are added.
        UpdateChargeStates(*records, group::BulkTrap, 1, ChargeStateChange::OneTrap, 0);
        // Capturing carrier 0 takes the trap from 0 to -1, and capturing carrier 1 takes it from
        // -1 to 0. The two releases run the same steps backwards, from -1 and from 0, which closes
        // the cycle.
        AddProcess(group::BulkCapture, 0, 0, 0);
        AddProcess(group::BulkCapture, 1, -1, 0);
        AddProcess(group::BulkRelease, 0, -1, 1);
        AddProcess(group::BulkRelease, 1, 0, 2);
        ASSERT_TRUE(records->ChangeParameterSet(1, SetAction::Append, 0, group::Recombination));
        constant = SetStart(records->m_records[1], group::Recombination, 0) + 4;
        // The slot two after the constant holds the index of the chosen capture; -1 means that
        // none is chosen yet.
        records->SetInteger(1, constant + 2, -1);
        // Building the layer counts as a change too. Clearing the code lets the tests attribute a
        // later one to the dialog.
        records->m_changeCode = change::None;
    }
    void Set(int g, int s, int q, int32_t value)
    {
        records->SetInteger(1, SetStart(records->m_records[1], g, s) + q, value);
    }
    void AddProcess(int g, int carrier, int32_t charge, int32_t model)
    {
        ASSERT_TRUE(ChangeProcess(*records, 1, g, SetAction::Append));
        // The appended process is the last set of its group, so its index is the new count less
        // one.
        const int process = records->m_records[1].groups[g].setCount - 1;
        Set(g, process, trapslot::InitialCharge, charge);
        Set(g, process, kReleaseModel, model);
        SetProcessCarrier(*records, 1, g, process, carrier);
    }
    std::unique_ptr<CSRHRecombDialog> Open()
    {
        return std::make_unique<CSRHRecombDialog>(*records, 1, 0, 1, constant, kRecombinationCounts, kShockleyReadHall);
    }
    template <typename T> static T* Find(QDialog& dialog, int id)
    {
        T* control = dialog.findChild<T*>(QString::number(id));
        // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(control) << id;
        return control;
    }
    static QPushButton* Button(QDialog& dialog, const QString& text)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    static bool NamesShown(QDialog& dialog)
    {
        // isVisibleTo tells whether a label would appear if the dialog were shown, so this works
        // on dialogs that were never shown, where isVisible is false throughout.
        return Find<QLabel>(dialog, CSRHRecombDialog::kProcessNames[0])->isVisibleTo(&dialog) &&
            !Find<QLabel>(dialog, CSRHRecombDialog::kConditions)->isVisibleTo(&dialog);
    }
    int constant = -1;
};

} // namespace

TEST_F(SrhDialogTest, TheChosenCaptureShowsTheOtherProcessesOfTheCycleOrItsConditions)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Shockley-Read-Hall recombination parameters");
    auto* captures = Find<QComboBox>(*dialog, CSRHRecombDialog::kCaptureCombo);
    // The layer has two captures, but the one of carrier 1 isn't offered as a choice; it appears
    // below among the other processes.
    ASSERT_EQ(captures->count(), 1);
    EXPECT_EQ(captures->currentIndex(), -1);
    EXPECT_EQ(captures->itemText(0), "1 (+0) <- 1 capture");
    EXPECT_EQ(Find<QLabel>(*dialog, CSRHRecombDialog::kCaptureLabel)->text(), "description of t3_6");
    // Nothing chosen: the names are shown empty.
    EXPECT_TRUE(NamesShown(*dialog));
    EXPECT_EQ(Find<QLabel>(*dialog, CSRHRecombDialog::kProcessNames[0])->text(), "");

    captures->setCurrentIndex(0);
    EXPECT_TRUE(NamesShown(*dialog));
    EXPECT_EQ(Find<QLabel>(*dialog, CSRHRecombDialog::kProcessLabels[0])->text(), "Primary carrier release process:");
    // For the capture of the first carrier at charge 0, the names follow the cycle: its release at
    // -1, the second carrier's capture at -1, and that carrier's release at 0.
    EXPECT_EQ(Find<QLabel>(*dialog, CSRHRecombDialog::kProcessNames[0])->text(), "1 (-1) -> 1 release");
    EXPECT_EQ(Find<QLabel>(*dialog, CSRHRecombDialog::kProcessNames[1])->text(), "1 (-1) <- 2 capture");
    EXPECT_EQ(Find<QLabel>(*dialog, CSRHRecombDialog::kProcessNames[2])->text(), "1 (+0) -> 2 release");
    Button(*dialog, "OK")->click();
    EXPECT_EQ(dialog->result(), 1);
    // OK stores the index of the capture, so the -1 from SetUp becomes 0.
    EXPECT_EQ(records->IntegerAt(1, constant + 2), 0);
    EXPECT_EQ(records->m_changeCode, change::Values);

    // A secondary release of the constant model breaks the cycle.
    Set(group::BulkRelease, 1, kReleaseModel, 0);
    dialog = Open();
    // The choice comes back from the record; nothing was selected in this new dialog.
    EXPECT_EQ(Find<QComboBox>(*dialog, CSRHRecombDialog::kCaptureCombo)->currentIndex(), 0);
    EXPECT_FALSE(NamesShown(*dialog));
    EXPECT_FALSE(Find<QLabel>(*dialog, CSRHRecombDialog::kProcessLabels[2])->isVisibleTo(dialog.get()));
    EXPECT_TRUE(Find<QLabel>(*dialog, CSRHRecombDialog::kConditions)
                    ->text()
                    .startsWith("SRH recombination is not possible, because these conditions are not satisfied:\n1) "));
}

TEST_F(SrhDialogTest, CancelWritesNothingAndOkWritesTheSwitchEvenWhenSetBack)
{
    auto dialog = Open();
    Find<QComboBox>(*dialog, CSRHRecombDialog::kCaptureCombo)->setCurrentIndex(0);
    Find<QCheckBox>(*dialog, CSRHRecombDialog::kIncludeCharge)->click();
    Button(*dialog, "Cancel")->click();
    // Cancel ends with -1, not with Qt's usual 0 for a rejected dialog.
    EXPECT_EQ(dialog->result(), -1);
    EXPECT_EQ(records->IntegerAt(1, constant + 2), -1);
    EXPECT_EQ(records->m_changeCode, change::None);

    dialog = Open();
    auto* include = Find<QCheckBox>(*dialog, CSRHRecombDialog::kIncludeCharge);
    include->click();
    // The second click restores the box's first state, yet OK still has to report a change: the
    // block below carries one keyed record, the layer.
    include->click();
    Button(*dialog, "OK")->click();
    EXPECT_EQ(dialog->result(), 1);
    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Values);
    ASSERT_EQ(block.keyed.size(), 1u);
    EXPECT_EQ(block.keyed[0].record, 1);
}

TEST_F(SrhDialogTest, TheConditionsFitTheDialogWhenTheCycleBreaksAfterItOpened)
{
    // Opened with a valid cycle, then a capture into a second trap that has
    // no other process: the conditions show all their lines.
    ASSERT_TRUE(ChangeTrap(*records, 1, group::BulkTrap, SetAction::Append));
    AddProcess(group::BulkCapture, 0, 0, 0);
    // This is the layer's third capture, index 2, but the second entry of the combo, since carrier
    // 1's capture isn't listed there.
    Set(group::BulkCapture, 2, trapslot::ProcessTrap, 1);
    auto dialog = Open();
    auto* captures = Find<QComboBox>(*dialog, CSRHRecombDialog::kCaptureCombo);
    captures->setCurrentIndex(0);
    dialog->show();
    // Lets Qt carry out the pending layout, so the dialog has its size for the process names
    // before the longer conditions replace them.
    QCoreApplication::processEvents();
    ASSERT_TRUE(NamesShown(*dialog));
    captures->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(NamesShown(*dialog));
    auto* conditions = Find<QLabel>(*dialog, CSRHRecombDialog::kConditions);
    // The height a wrapped label needs depends on its width; anything less would cut off lines of
    // the conditions.
    EXPECT_GE(conditions->height(), conditions->heightForWidth(conditions->width()));
    // Both positions are mapped to the dialog, as the widgets may have different parents. The
    // conditions must start below the combo and not grow up over it.
    EXPECT_GE(conditions->mapTo(dialog.get(), QPoint(0, 0)).y(),
              captures->mapTo(dialog.get(), QPoint(0, 0)).y() + captures->height());
}
