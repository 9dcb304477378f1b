// The function-model parameters dialog: the rows of the chosen model, what
// its fields take on OK, and the minimum field of impact ionization checked
// against the maximum typed beside it.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PageFixture.h"
#include "blocks/RecordLayout.h"
#include "editor/ui/ModelParmsDialog.h"
#include "editor/ui/NewParmSetDialog.h"

using namespace editor;

namespace {

constexpr int16_t kCounts[] = {1, 2, 3};

class ModelParmsDialogTest : public PageTest {
protected:
    void SetUp() override
    {
        MakeSheet(1);
        ASSERT_TRUE(records->ChangeParameterSet(1, SetAction::Append, 0, group::Carrier));
        first = SetStart(records->m_records[1], group::Carrier, 0) + 10; // a run of numbers
        combo.addItems({"Constant", "Impact ionization", "Three parameters"});
        records->m_changeCode = change::None;
        auto& flags = records->m_marks[1].parmModified;
        flags.assign(flags.size(), 0);
    }
    std::unique_ptr<CModelParmsDialog> Open(int model)
    {
        combo.setCurrentIndex(model);
        return std::make_unique<CModelParmsDialog>(FieldPage{*records}, 1, first, kCounts, &combo, QString(),
                                                   std::span<const QString>{});
    }
    static void Enter(CModelParmsDialog& dialog, int row, const QString& text)
    {
        dialog.edit(row)->setText(text);
        dialog.edit(row)->setModified(true);
        dialog.edit(row)->onKillFocus();
    }
    double Value(int parm) const { return records->NumberAt(1, parm); }

    QComboBox combo;
    int first = -1;
};

} // namespace

TEST_F(ModelParmsDialogTest, TheChosenModelsRowsAreShownAndStoredOnlyByOk)
{
    auto dialog = Open(2);
    EXPECT_EQ(dialog->windowTitle(), "Three parameters");
    ASSERT_EQ(dialog->rowCount(), 3);
    EXPECT_EQ(dialog->label(0)->text().toStdString(), ParameterLabel(*records, 1, first + 3));
    EXPECT_EQ(dialog->findChild<QWidget*>("1261"), nullptr); // no fourth row
    // Checked on leaving, stored by OK only: Cancel keeps the records.
    Enter(*dialog, 1, "2,5");
    dialog->reject();
    EXPECT_EQ(dialog->result(), -1);
    EXPECT_EQ(Value(first + 4), 1.0);
    EXPECT_EQ(records->m_changeCode, change::None);

    dialog = Open(2);
    Enter(*dialog, 1, "2,5");
    Enter(*dialog, 2, "1"); // the stored value again
    dialog->OnOK();
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(Value(first + 4), 2.5);
    EXPECT_EQ(records->m_changeCode, change::Values);
    EXPECT_TRUE(records->m_marks[1].parmModified[first + 4]);
    EXPECT_FALSE(records->m_marks[1].parmModified[first + 5]);
}

TEST_F(ModelParmsDialogTest, TheMinimumFieldOfImpactIonizationMayNotExceedTheTypedMaximum)
{
    ScriptedMessageBoxes boxes;
    auto dialog = Open(1);
    ASSERT_EQ(dialog->rowCount(), 2);
    Enter(*dialog, 0, "4.7");
    Enter(*dialog, 1, "4,5");
    dialog->OnOK();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Minimum electric field can not be greater than maximum electric field.");
    EXPECT_EQ(Value(first + 1), 1.0);
    EXPECT_NE(dialog->result(), 1);

    // The maximum is read with its comma: 4.2 lies below 4,5.
    Enter(*dialog, 0, "4.2");
    dialog->OnOK();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(Value(first + 1), 4.2);
    EXPECT_EQ(Value(first + 2), 4.5);
}

// The add-or-delete dialog answers Enter as the focused button would: the
// focused OK takes the choice, the focused Cancel cancels, and Enter on a
// choice closes nothing.
TEST(NewParmSetDialogKeys, EnterActsOnTheFocusedButtonOnly)
{
    struct Case {
        const char* focused;
        bool closes;
        int result;
    };
    const Case cases[] = {{"1064", false, 0}, {"OK", true, CNewParmSetDialog::kInsertResult}, {"Cancel", true, 0}};
    for (const Case& c : cases) {
        CNewParmSetDialog dialog(CNewParmSetDialog::kSetDialog, "Add or remove", 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.button(CNewParmSetDialog::kInsert)->click();
        QWidget* target = dialog.findChild<QWidget*>(c.focused);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if ((button == dialog.okButton()) == (std::string(c.focused) == "OK") && std::isalpha(c.focused[0]))
                target = button;
        ASSERT_NE(target, nullptr) << c.focused;
        target->setFocus();
        dialog.setResult(-7);
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.focused;
        EXPECT_EQ(dialog.result(), c.closes ? c.result : -7) << c.focused;
    }
}
