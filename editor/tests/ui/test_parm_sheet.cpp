/*
 * Drives a real parameter sheet over records built from a model-like block and watches what leaves
 * it. The fixture hands the sheet two callbacks: one keeps a copy of each message and answers
 * true, the other notes the end codes. The tests press buttons or change the shared records
 * directly, then compare both lists. Neither list is cleared within a test, so later checks count
 * the earlier messages too.
 */
#include "editor/ui/ParmSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "blocks/testing/ModelLikeBlock.h"
#include "editor/ui/ParmPage.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace editor;

namespace {

struct Sent {
    uint32_t dwData;
    std::vector<uint8_t> bytes;
};

class ParmSheetTest : public ::testing::Test {
protected:
    ParmSheetTest()
        : records(testblocks::ModelLikeBlock(1))
        , sheet(
              records,
              [this](uint32_t dwData, std::span<const uint8_t> bytes) {
                  // The span does not own its bytes, so they are copied to be compared after the
                  // call.
                  sent.push_back({dwData, {bytes.begin(), bytes.end()}});
                  return true;
              },
              kGreetingId, [this](int code) { endCodes.push_back(code); })
    {
    }
    // Apply's message carries this number as its dwData, whereas OK and Cancel send kOkDwData.
    static constexpr uint32_t kGreetingId = 4321;
    // Members are built in this order and destroyed in reverse, so the records and both lists
    // exist before the sheet's constructor runs and outlast the sheet.
    SheetRecords records;
    std::vector<Sent> sent;
    std::vector<int> endCodes;
    CParmSheet sheet;
};

} // namespace

TEST_F(ParmSheetTest, NinePagesInTheirOrderAndApplyWaitsForAChange)
{
    const QStringList expected = {"Layer thickness and other parameters",
                                  "Free carrier parameters",
                                  "Interface transmission",
                                  "Bulk trap parameters",
                                  "Interface trap parameters",
                                  "Initial carrier distribution",
                                  "Simulation algorithm parameters",
                                  "External parameters",
                                  "Photogeneration parameters"};
    ASSERT_EQ(sheet.pages()->count(), CParmSheet::kPageCount);
    for (int i = 0; i < CParmSheet::kPageCount; ++i)
        EXPECT_EQ(sheet.pages()->tabText(i), expected[i]);
    EXPECT_EQ(sheet.windowTitle(), "Model parameters");
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // As wide as the row of tabs, where the screen has room.
    EXPECT_GE(sheet.width(),
              std::min(sheet.pages()->tabBar()->sizeHint().width(), sheet.screen()->availableGeometry().width()));

    // No record has changed, so Apply's message is just change code 0 in four zero bytes.
    sheet.SetModified(true);
    sheet.applyButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dwData, kGreetingId);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(ParmSheetTest, CancelAndTheCloseBoxSendTheCloseNoticeAndEndTheEditor)
{
    sheet.cancelButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dwData, CParmSheet::kOkDwData);
    // Cancel sends no bytes at all, unlike a block without changes, which still has its four-byte
    // code.
    EXPECT_TRUE(sent[0].bytes.empty());
    EXPECT_EQ(endCodes, (std::vector<int>{0}));

    sheet.reject(); // Escape and the close box
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(endCodes, (std::vector<int>{0, 0}));
}

TEST_F(ParmSheetTest, OkIsRefusedWhileCurvidorHasADialogOpenAndAStructuralChangeIsDue)
{
    // The set is appended straight to the records and stays due after the refusal, so the second
    // OK sends it.
    ASSERT_TRUE(records.ChangeParameterSet(1, SetAction::Append, 0, 0));
    records.m_dialogState = 1;
    ScriptedMessageBoxes boxes;
    sheet.okButton()->click();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(endCodes.empty());
    EXPECT_EQ(boxes.shown.size(), 1u);

    records.m_dialogState = 0;
    sheet.okButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dwData, CParmSheet::kOkDwData);
    EXPECT_EQ(sent[0].bytes[0], 1); // the full form of change code 1
    EXPECT_EQ(endCodes, (std::vector<int>{0}));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(ParmSheetTest, CtrlTabTurnsThePagesAlsoFromAComboBox)
{
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* combo = sheet.page(0)->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // Each row starts from the page the row before reached. With nine pages the path is 0, 1, 0,
    // 8, 0, 8, which wraps around at both ends.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, CParmSheet::kPageCount - 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, CParmSheet::kPageCount - 1},
    };
    for (const auto& k : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k.key, k.modifiers);
        EXPECT_EQ(sheet.pages()->currentIndex(), k.page) << k.key;
        // A page may have no combo box or a hidden one; the focus then stays where the page turn
        // left it.
        combo = sheet.page(k.page)->findChild<QComboBox*>();
        if (combo && combo->isVisibleTo(sheet.page(k.page)))
            combo->setFocus();
    }
}
