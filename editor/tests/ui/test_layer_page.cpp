// The layer page and the layer controls every per-layer page shares, and
// what the sheet does while a page holds an entry it refuses.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "PageFixture.h"
#include "editor/ui/LayerPage.h"
#include "editor/ui/NewParmSetDialog.h"

using namespace editor;

namespace {

class LayerPageTest : public PageTest {
protected:
    // The field is looked up at each call, so the same expression still works after MakeSheet has
    // built another sheet.
    CParmEdit* Thickness() { return Control<CParmEdit>(CParmSheet::LayerPage, CLayerPage::kThicknessEdit); }
};

} // namespace

// The layers start 1 and 2 thick. A thickness changes the meaning of the model and sends whole
// records, while a permittivity changes a value and sends keyed entries only.
TEST_F(LayerPageTest, ANewThicknessMovesTheFreeEndAndIsSentInFull)
{
    MakeSheet(2);
    Show(CParmSheet::LayerPage);
    EXPECT_EQ(Thickness()->text(), "1");
    EXPECT_EQ(Control<QLabel>(0, CLayerPage::kThicknessLabel)->text(), "description of w (w1)");
    EXPECT_FALSE(sheet->applyButton()->isEnabled());

    // The comma is read as a decimal point, so the later "2.5" equals the stored value.
    Type(Thickness(), "2,5");
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    EXPECT_EQ(records->m_changeCode, change::Meaning);
    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Meaning);
    EXPECT_EQ(block.x0, 0.0);
    EXPECT_EQ(block.x1, 4.5); // 2.5 + 2
    ASSERT_EQ(block.records.size(), 3u);
    EXPECT_EQ(block.records[1].params[CLayerPage::kThickness].number, 2.5);
    EXPECT_FALSE(sheet->applyButton()->isEnabled());

    // The same value again changes nothing; a permittivity is a value only.
    Type(Thickness(), "2.5");
    EXPECT_EQ(records->m_changeCode, change::None);
    Type(Control<CParmEdit>(0, CLayerPage::kPermittivityEdit), "4");
    const ChangeBlock keyed = Apply();
    EXPECT_EQ(keyed.code, change::Values);
    // The full block left the flags: the thickness and the end go again.
    ASSERT_EQ(keyed.keyed.size(), 2u);
    // A key is the parameter's index plus 2, negative for a parameter that is not in use as an
    // input; the value travels with it either way.
    EXPECT_EQ(keyed.keyed[0].record, 0);
    EXPECT_EQ(keyed.keyed[0].entries[0].key, -(parm::RightCoordinate + 2)); // x1 is the dependent end
    EXPECT_EQ(keyed.keyed[0].entries[0].value.number, 4.5);
    EXPECT_EQ(keyed.keyed[1].record, 1);
    ASSERT_EQ(keyed.keyed[1].entries.size(), 2u);
    EXPECT_EQ(keyed.keyed[1].entries[0].key, CLayerPage::kThickness + 2);
    EXPECT_EQ(keyed.keyed[1].entries[1].key, CLayerPage::kPermittivity + 2);
    EXPECT_EQ(keyed.keyed[1].entries[1].value.number, 4.0);
}

TEST_F(LayerPageTest, ARefusedEntryKeepsThePageTheSheetAndApply)
{
    MakeSheet(1);
    // The mouse click and the focus below need a shown window.
    sheet->show();
    Show(CParmSheet::LayerPage);
    ScriptedMessageBoxes boxes;
    Thickness()->setFocus();
    Thickness()->setText("-1");
    // Setting the text from code clears the modified state, so it is set afterwards to make the
    // text count as typed.
    Thickness()->setModified(true);

    // A click on another tab runs the check and stays.
    QTabBar* bar = sheet->pages()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(CParmSheet::BulkTrapsPage).center());
    EXPECT_EQ(sheet->pages()->currentIndex(), CParmSheet::LayerPage);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "w can not be less than 0.");
    // Neither Apply nor OK go on.
    EXPECT_FALSE(sheet->SendParameterChanges());
    // OK sends before it closes, so a refused entry must leave both the messages and the end codes
    // empty.
    sheet->okButton()->click();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(endCodes.empty());
    EXPECT_EQ(records->NumberAt(1, CLayerPage::kThickness), 1.0);

    // Zero is the lowest thickness accepted: the same click that stayed for -1 now changes the tab
    // and stores 0.
    Thickness()->setText("0");
    Thickness()->setModified(true);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(CParmSheet::BulkTrapsPage).center());
    EXPECT_EQ(sheet->pages()->currentIndex(), CParmSheet::BulkTrapsPage);
    EXPECT_EQ(records->NumberAt(1, CLayerPage::kThickness), 0.0);
    sheet->cancelButton()->click();
    EXPECT_EQ(endCodes, (std::vector<int>{0}));
}

// A refused entry never holds the user: Cancel, Escape and the close box
// close the sheet, telling Curvidor only that the editor closes.
TEST_F(LayerPageTest, CancelEscapeAndTheCloseBoxCloseTheSheetOverARefusedEntry)
{
    // The Escape case reaches the field through the fixture and therefore finds the one on the
    // sheet built in that turn.
    const std::function<void(CParmSheet&)> ways[] = {
        [](CParmSheet& s) { QTest::mouseClick(s.cancelButton(), Qt::LeftButton); },
        [this](CParmSheet&) { QTest::keyClick(Thickness(), Qt::Key_Escape); },
        [](CParmSheet& s) { s.close(); },
    };
    for (const auto& way : ways) {
        // The fixture gathers messages and end codes over the whole test, so each way starts with
        // empty lists.
        sent.clear();
        endCodes.clear();
        MakeSheet(1);
        sheet->show();
        Show(CParmSheet::LayerPage);
        ScriptedMessageBoxes boxes;
        QApplication::setActiveWindow(sheet.get());
        Thickness()->setFocus();
        Thickness()->setText("-1");
        Thickness()->setModified(true);
        QTabBar* bar = sheet->pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(CParmSheet::BulkTrapsPage).center());
        ASSERT_EQ(boxes.shown.size(), 1u);

        way(*sheet);
        // Closing takes the focus from a field that still holds -1; the count stays at 1 only if
        // that does not run the check into a second box.
        EXPECT_EQ(boxes.shown.size(), 1u) << "the refusal is told once";
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].dwData, CParmSheet::kOkDwData);
        EXPECT_TRUE(sent[0].bytes.empty());
        EXPECT_EQ(endCodes, (std::vector<int>{0}));
        EXPECT_EQ(records->NumberAt(1, CLayerPage::kThickness), 1.0);
    }
}

TEST_F(LayerPageTest, LayersAreAddedAndDeletedThroughTheDialogAndTheSelectorFollows)
{
    MakeSheet(1);
    CParmPage* page = Show(CParmSheet::LayerPage);
    auto* selector = Control<CSelectorCombo>(0, CLayerParmPage::kLayerSelector);
    // The function stands in for the user: it receives the opened dialog, and what it returns
    // becomes the dialog's answer.
    answers.push_back([](QDialog& dialog) {
        // A cast to a reference throws when some other dialog opens, so the test fails instead of
        // checking the wrong one.
        auto& choice = dynamic_cast<CNewParmSetDialog&>(dialog);
        // One layer: it cannot be deleted.
        EXPECT_FALSE(choice.button(CNewParmSetDialog::kDelete)->isEnabled());
        EXPECT_TRUE(choice.button(CNewParmSetDialog::kInsert)->isEnabled());
        return CNewParmSetDialog::kAddResult;
    });
    Control<QPushButton>(0, CLayerParmPage::kAddOrDeleteLayer)->click();
    // Record 0 is the system, so two layers make three records.
    ASSERT_EQ(records->RecordCount(), 3);
    EXPECT_EQ(Control<QLabel>(0, CLayerParmPage::kLayerCount)->text(), "2");
    // Closed, the current layer shows its number; the others their names.
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemText(0), "1");
    // The new layer's template "%02d", formatted with its number 2, gives the name "02".
    EXPECT_EQ(selector->itemText(1), "2:   02");

    // Index 1 in the selector is layer 2.
    dynamic_cast<CLayerParmPage*>(page)->OnLayerSelected(1);
    EXPECT_EQ(records->m_currentLayer, 2);
    EXPECT_EQ(selector->itemText(0), "1:   Layer 1");
    EXPECT_EQ(selector->itemText(1), "2");
    EXPECT_EQ(Thickness()->text(), "1"); // the first layer's thickness, the new one's template
    EXPECT_EQ(Control<CParmEdit>(0, CLayerParmPage::kLayerName)->text(), "02");
    // Pages shown before refill for the new layer.
    EXPECT_EQ(sheet->page(CParmSheet::BulkTrapsPage)->m_shownLayer, -1);

    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Structure);
    ASSERT_EQ(block.records.size(), 3u);
    EXPECT_EQ(block.records[2].name, "%02d");

    // Deleting takes away the current layer 2, and the selection falls back to layer 1.
    Answer(CNewParmSetDialog::kDeleteResult);
    Control<QPushButton>(0, CLayerParmPage::kAddOrDeleteLayer)->click();
    EXPECT_EQ(records->RecordCount(), 2);
    EXPECT_EQ(records->m_currentLayer, 1);
    Answer(0); // Cancel
    Control<QPushButton>(0, CLayerParmPage::kAddOrDeleteLayer)->click();
    EXPECT_EQ(records->RecordCount(), 2);
}

TEST_F(LayerPageTest, TheSelectorWidensLeftwardsWhileItsListIsOpen)
{
    MakeSheet(2);
    // Without a shown sheet the label would never count as visible, whatever the selector does.
    sheet->show();
    Show(CParmSheet::LayerPage);
    auto* selector = Control<CSelectorCombo>(0, CLayerParmPage::kLayerSelector);
    auto* label = Control<QLabel>(0, CLayerParmPage::kSelectedLayerLabel);
    records->m_records[2].name = "A layer with a name much longer than its selector %d";
    // The name went straight into the record, so the page has to be filled again before the
    // selector knows it.
    sheet->page(0)->ShowLayer();
    const QRect closed = selector->geometry();
    selector->showPopup();
    EXPECT_EQ(selector->itemText(0), "1:   Layer 1");
    EXPECT_FALSE(label->isVisible());
    EXPECT_GT(selector->width(), closed.width());
    // A fixed right edge with a greater width means that the selector grew to the left.
    EXPECT_EQ(selector->geometry().right(), closed.right());
    selector->hidePopup();
    EXPECT_EQ(selector->geometry(), closed);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(selector->itemText(0), "1");
}

TEST_F(LayerPageTest, NamesAndTheirPlacementTravelByTheirFlags)
{
    MakeSheet(1);
    Show(CParmSheet::LayerPage);
    auto* name = Control<CParmEdit>(0, CLayerParmPage::kLayerName);
    // While edited the name shows its template; afterwards the formatted name.
    name->onSetFocus();
    EXPECT_EQ(name->text(), "Layer %d");
    // The record keeps the template with %d, while the field shows it formatted with layer number
    // 1.
    Type(name, "Absorber %d");
    EXPECT_EQ(name->text(), "Absorber 1");
    Control<QCheckBox>(0, CLayerParmPage::kNameAfter)->click();
    EXPECT_FALSE(Control<QCheckBox>(0, CLayerParmPage::kNameBefore)->isChecked());
    EXPECT_EQ(records->m_records[1].nameMode, 1);

    const ChangeBlock block = Apply();
    // Names do not raise the change code: the block says None and still carries keyed entries, so
    // the code alone does not tell whether there is something to send.
    EXPECT_EQ(block.code, change::None);
    ASSERT_FALSE(block.keyed.empty());
    // The layer's record is taken from the end, because entries for record 0 may stand before it.
    const KeyedRecord& layer = block.keyed.back();
    EXPECT_EQ(layer.record, 1);
    // The layer's entries begin with the name template, then its placement, then the parameter
    // names, which are already formatted with the layer's name.
    ASSERT_GE(layer.entries.size(), 3u);
    EXPECT_EQ(layer.entries[0].value.text, "Absorber %d");
    EXPECT_EQ(layer.entries[1].value.integer, 1);
    EXPECT_EQ(layer.entries[2].value.text, "Number of nodes in the layer (Absorber 1)");
}

TEST_F(LayerPageTest, TheBoxOfARefusedEntryDoesNotStartTheCheckAgain)
{
    MakeSheet(1);
    Show(CParmSheet::LayerPage);
    CParmEdit* thickness = Thickness();
    thickness->setFocus();
    thickness->setText("x");
    thickness->setModified(true);
    // The box takes the focus from the field while it is shown.
    int boxes = 0;
    // Committing from inside the handler imitates the field losing its focus to the box. The
    // running check must ignore it; otherwise the same "x" would be refused again and open box
    // after box.
    auto previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest&) {
        ++boxes;
        EXPECT_TRUE(CParmEdit::CheckRunning());
        thickness->CommitNow();
        return platform::answer::Ok;
    });
    EXPECT_FALSE(sheet->LeaveActivePage());
    // The handler refers to local variables of this test, so the previous one must be back before
    // they go out of scope.
    platform::setMessageBoxHandler(std::move(previous));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(records->m_inputInvalid, 1);
}
