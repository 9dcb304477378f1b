// The algorithm page: stationary-state settings sent with the page's own
// change code, threads, the layer selector of the node grid, and the checks
// that keep the page.
#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "PageFixture.h"
#include "editor/AlgorithmSettings.h"
#include "editor/ui/AlgorithmPage.h"

using namespace editor;
using namespace editor::algorithm;

namespace {

// Drives the algorithm page through its controls and compares the outcome with the shared records,
// the change code and, in one test, the block that Apply sends. The tests begin with a sheet whose
// setup values are no longer marked as edits, then show the page, which takes its state from the
// records. Typing or clicking writes back to those records, while leaving the page runs checks
// that span several fields.
constexpr int kPage = CParmSheet::AlgorithmPage;

class AlgorithmPageTest : public PageTest {
protected:
    // Gives the page values that pass its leaving checks, so that a refusal in a test comes from
    // what the test typed: MinR 2 lies below MaxR 10, and the other three limits are above zero.
    void MakeAlgorithmSheet(int layers, int32_t threads)
    {
        MakeSheet(layers);
        for (int parm : {MaxChange, DtMax, DtMaxGraph})
            records->SetNumber(0, parm, 1.0);
        records->SetNumber(0, MaxR, 10.0);
        records->SetNumber(0, MinR, 2.0);
        records->SetInteger(0, Threads, threads);
        // The setters above may leave a change code and marks behind. Both are cleared so that the
        // sheet starts as unedited; otherwise Apply could be enabled at once and a sent block
        // could carry the setup values too.
        records->m_changeCode = change::None;
        for (RecordMarks& marks : records->m_marks)
            std::fill(marks.parmModified.begin(), marks.parmModified.end(), 0);
    }
    // The cast is unchecked, so kPage has to stay the index of the CAlgorithmPage.
    CAlgorithmPage* Page() { return static_cast<CAlgorithmPage*>(sheet->page(kPage)); }
    QAbstractButton* Button(uint32_t id) { return Control<QAbstractButton>(kPage, id); }
    CParmEdit* Edit(uint32_t id) { return Control<CParmEdit>(kPage, id); }
};

} // namespace

TEST_F(AlgorithmPageTest, StationaryStateSettingsAreSentWithThePagesOwnCode)
{
    MakeAlgorithmSheet(1, 4);
    Show(kPage);
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(Edit(1055)->isEnabled());
    Button(CAlgorithmPage::kStopWhenStationary)->click();
    // Asserted rather than expected, because the value typed next depends on the click having
    // opened this field.
    ASSERT_TRUE(Edit(1055)->isEnabled());
    EXPECT_EQ(Control<QLabel>(kPage, 1459)->text(), "description of s7 (s7)");
    Type(Edit(1055), "0.25");
    EXPECT_EQ(records->m_changeCode, kPageCode);

    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, kPageCode);
    ASSERT_EQ(block.keyed.size(), 1u);
    // Just the two touched settings travel, the check box as integer 1 and the typed limit as a
    // number. 0.25 is exact in binary, so plain equality is enough.
    ASSERT_EQ(block.keyed[0].entries.size(), 2u);
    EXPECT_EQ(block.keyed[0].entries[0].index, StopWhenStationary);
    EXPECT_EQ(block.keyed[0].entries[0].value.integer, 1);
    EXPECT_EQ(block.keyed[0].entries[1].index, AlphaMin);
    EXPECT_EQ(block.keyed[0].entries[1].value.number, 0.25);
}

TEST_F(AlgorithmPageTest, AThreadCountOfZeroMeansOptimiseAndTheConstantNumberComesBack)
{
    MakeAlgorithmSheet(1, 0);
    Show(kPage);
    EXPECT_TRUE(Button(CAlgorithmPage::kOptimise)->isChecked());
    // The sign carries the mode and the magnitude the constant number. Showing the page turns the
    // stored 0 into -1, which counts as a change and enables Apply. Going back to a constant count
    // then gives 1, and optimising after typing 8 stores -8.
    EXPECT_EQ(records->IntegerAt(0, Threads), -1);
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(Edit(1406)->isEnabled());
    Button(CAlgorithmPage::kConstantThreads)->click();
    EXPECT_TRUE(Button(CAlgorithmPage::kConstantThreads)->isChecked());
    EXPECT_FALSE(Button(CAlgorithmPage::kOptimise)->isChecked());
    EXPECT_EQ(Edit(1406)->text(), "1");
    Type(Edit(1406), "8");
    Button(CAlgorithmPage::kOptimise)->click();
    EXPECT_EQ(records->IntegerAt(0, Threads), -8);
}

TEST_F(AlgorithmPageTest, TheLayerSelectorShowsTheNodeGridOfEachLayer)
{
    MakeAlgorithmSheet(2, 1);
    // Record 0 holds the general settings and layers start at record 1, so selector index 1 stands
    // for record 2.
    records->SetInteger(2, Nodes, 77);
    Show(kPage);
    auto* selector = Control<QComboBox>(kPage, CAlgorithmPage::kLayerSelector);
    // The closed selector shows the short name, while its list entries carry the long one.
    EXPECT_EQ(selector->currentText(), "1");
    EXPECT_EQ(selector->itemText(1), "2:   Layer 2");
    Page()->OnLayerSelected(1);
    EXPECT_EQ(records->m_currentLayer, 2);
    EXPECT_EQ(Edit(1345)->text(), "77");
    // The current layer is shared through the records, but -1 is no record number, so the layer
    // page does not pass for showing layer 2 already.
    EXPECT_EQ(sheet->page(CParmSheet::LayerPage)->m_shownLayer, -1);
    // Uniform nodes: the interval end is stored without raising the code.
    records->SetNumber(2, IntervalRatio, 1.0);
    // Cleared after the ratio is set, so that the code read below can come from the click alone.
    records->m_changeCode = change::None;
    Button(CAlgorithmPage::kRightMaximum)->click();
    EXPECT_TRUE(Button(CAlgorithmPage::kRightMaximum)->isChecked());
    EXPECT_FALSE(Button(CAlgorithmPage::kRightMinimum)->isChecked());
    EXPECT_EQ(records->IntegerAt(2, RightInterval), 1);
    EXPECT_EQ(records->m_changeCode, change::None);
    // Apply is enabled although the code is still None, so the button can't depend on the code
    // alone.
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
}

TEST_F(AlgorithmPageTest, TheStepLimitsAndTheRatiosKeepThePage)
{
    MakeAlgorithmSheet(1, 1);
    Show(kPage);
    ScriptedMessageBoxes boxes;
    Type(Edit(1054), "20"); // accepted by the field itself
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "s3 can not be greater than s2.");
    // 5 is below the limit of 10, which settles the first check and lets the next refusal come
    // from the ratios.
    Type(Edit(1054), "5");
    for (uint32_t edit : {1044u, 1046u, 1052u})
        Type(Edit(edit), "0");
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));
    // The count runs over the whole test: two boxes mean that typing the zeros raised none and
    // that the check waits until the page is left.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "At least one of parameters s0, s1 and s4 must be greater than zero.");
    // One positive value among the three is enough, however small.
    Type(Edit(1046), "1e-3");
    EXPECT_TRUE(sheet->SetActivePage(CParmSheet::LayerPage));
}

TEST_F(AlgorithmPageTest, AnEntryCorrectedAfterARefusalIsTakenLikeAnyOther)
{
    MakeAlgorithmSheet(1, 1);
    // Real key events and focus changes need a shown and active window, unlike the direct calls of
    // the fixture's Type.
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    Show(kPage);
    // A message box that takes the activation and leaves none when it closes,
    // as on an X server without a window manager.
    std::vector<std::string> shown;
    platform::MessageBoxHandler previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
        shown.push_back(r.text);
        QDialog box;
        box.show();
        box.activateWindow();
        // The box must really hold the activation before it is hidden, or the loss of focus under
        // test would not happen.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
        return platform::answer::Ok;
    });
    const auto typeAndLeave = [](QWidget* edit, const char* text) {
        // Ctrl+A selects the old text so that the keys replace it, and Tab leaves the field.
        // Events are then processed twice to give work queued in the first pass its turn.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    CParmEdit* nodes = Edit(1345);
    nodes->setFocus();
    typeAndLeave(nodes, "20001");
    // 20001 is above the limit of 10001 and brings up one box; 7001 is within it and must reach
    // the record by the same keys.
    ASSERT_EQ(shown, std::vector<std::string>{"nX can not be greater than 10001."});
    EXPECT_TRUE(nodes->hasFocus()) << "the refused field has the focus again";
    typeAndLeave(nodes, "7001");
    platform::setMessageBoxHandler(std::move(previous));
    EXPECT_EQ(records->IntegerAt(1, Nodes), 7001);
    EXPECT_EQ(records->m_changeCode, change::Meaning) << "the structural mark of nX";
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
}
