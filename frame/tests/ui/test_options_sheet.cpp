/*
 * Works the options sheet through its own controls and checks what reaches the sheet's values, the
 * graphs and the stored settings. FakeOptionsWindows stands in for the open graphs, with one list
 * entry for each, and ScriptedMessageBoxes keeps the messages that refused entries bring up. An
 * entry is checked when its page is left or when OK or Apply is pressed; a refused one leaves the
 * old value in place. Tests that need other project settings store them before building the sheet.
 */
#include "frame/ui/OptionsSheet.h"

#include "core/AppSettings.h"
#include "frame/testing/FakeOptionsWindows.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/FontsPage.h"
#include "frame/ui/MultiplierPage.h"
#include "frame/ui/NumberFormatPage.h"
#include "frame/ui/OptionPages.h"
#include "frame/ui/OptionsPage.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace frame;

class OptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }

    // Types as a user would: key clicks make the line edit emit textEdited, which setText does
    // not. The page is brought up first and the old text selected, so that the typing replaces it.
    // The page passed must be a multiplier page, since the cast is not checked.
    void typeMultiplier(COptionsSheet& sheet, OptionsPage page, const char* text)
    {
        sheet.tabs()->setCurrentIndex(page);
        QLineEdit* edit = static_cast<CMultiplierPage*>(sheet.page(page))->edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Lives in the fixture and so outlasts the sheets, which are local to the tests; Apply writes
    // to its project copy.
    AppSettings settings;
};

TEST_F(OptionsSheetTest, WithoutAGraphOnlyTheDefaultTargetsAreOffered)
{
    // An empty list means that no graph is open.
    FakeOptionsWindows windows({});
    COptionsSheet sheet(settings, windows);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Project defaults"));
    EXPECT_EQ(sheet.tabs()->count(), 9);
    EXPECT_EQ(sheet.tabs()->tabText(8), QStringLiteral("Number format"));
    for (int page = 0; page < kOptionsPageCount; ++page) {
        COptionsPage* shown = sheet.page(static_cast<OptionsPage>(page));
        // A page without this target returns null and is passed over. Where the box exists, the
        // loop counts on an all-graphs box being there too.
        if (QCheckBox* current = shown->targetBox(OptionTarget::CurrentGraph)) {
            EXPECT_FALSE(current->isEnabled()) << page;
            EXPECT_FALSE(shown->targetBox(OptionTarget::AllGraphs)->isEnabled()) << page;
        }
    }
    EXPECT_EQ(sheet.page(kNumberFormatPage)->targetBox(OptionTarget::NewGraphs), nullptr);
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // OK without a change closes without applying.
    sheet.okButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(OptionsSheetTest, ARefusedMultiplierKeepsThePageAndItsValue)
{
    FakeOptionsWindows windows({true});
    COptionsSheet sheet(settings, windows);
    sheet.show();
    // Set up before the first refusal, so that its message is recorded in shown.
    ScriptedMessageBoxes boxes;
    typeMultiplier(sheet, kTimeMultiplierPage, "0");
    // The change of tab makes the sheet check the entry; 0 is refused and the index goes back to
    // the multiplier page.
    sheet.tabs()->setCurrentIndex(kFontsPage);
    EXPECT_EQ(sheet.tabs()->currentIndex(), kTimeMultiplierPage);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.back().text, "Time multiplier must be greater than 0.");

    // Just beyond the upper limit of 1e150. This time OK does the checking, and the sheet has to
    // stay open.
    typeMultiplier(sheet, kTimeMultiplierPage, "1e151");
    sheet.okButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(boxes.shown.back().text, "Time multiplier can not be greater than 1e150.");
    // Neither 0 nor 1e151 was taken over, so the value is still the one the sheet started with.
    EXPECT_EQ(sheet.values().timeMultiplier, 1.0);
}

TEST_F(OptionsSheetTest, AClickOnAnotherPageAfterARefusedEntryTellsOnceAndNeverShowsThatPage)
{
    FakeOptionsWindows windows({true});
    COptionsSheet sheet(settings, windows);
    sheet.show();
    ScriptedMessageBoxes boxes;
    typeMultiplier(sheet, kTimeMultiplierPage, "0");
    std::vector<int> pagesShown;
    // Connected only after typing, because typeMultiplier changes the tab itself and that change
    // would be recorded as well.
    QObject::connect(sheet.tabs(), &QTabWidget::currentChanged, [&](int page) { pagesShown.push_back(page); });
    QTabBar* bar = sheet.tabs()->tabBar();
    // A real click on the tab bar, unlike the setCurrentIndex call in the test before. The empty
    // list below shows that the page was not switched and then switched back, which the index
    // alone could not tell.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kFontsPage).center());
    EXPECT_EQ(sheet.tabs()->currentIndex(), kTimeMultiplierPage);
    EXPECT_TRUE(pagesShown.empty());
    EXPECT_EQ(boxes.shown.size(), 1u);

    // Once the entry is mended the click goes through.
    typeMultiplier(sheet, kTimeMultiplierPage, "2");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kFontsPage).center());
    EXPECT_EQ(sheet.tabs()->currentIndex(), kFontsPage);
    EXPECT_EQ(sheet.values().timeMultiplier, 2.0);
    // Still the one message from the refusal; the accepted 2 adds none.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(OptionsSheetTest, ATimeMultiplierTypedGoesToAllGraphsOnApply)
{
    FakeOptionsWindows windows({true, false, true}, 0);
    COptionsSheet sheet(settings, windows);
    sheet.show();
    typeMultiplier(sheet, kTimeMultiplierPage, "1000");
    // Typing before touching the graph targets ticks all graphs.
    EXPECT_TRUE(sheet.page(kTimeMultiplierPage)->targetBox(OptionTarget::AllGraphs)->isChecked());
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    sheet.applyButton()->click();
    // The graph listed as false takes the value like the other two.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(windows.graph(i).time, 1000.0) << i;
    EXPECT_EQ(settings.Settings(SettingCopy::Project).timeMultiplier, 1000.0);
    // Once applied there is nothing left to apply, so the button is disabled until the next
    // change.
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    EXPECT_EQ(static_cast<CMultiplierPage*>(sheet.page(kTimeMultiplierPage))->edit()->text(), QStringLiteral("1000"));
}

TEST_F(OptionsSheetTest, TheDataImportPageSetsWhenNewCurvesStartHidden)
{
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    // The complement stores two things in one number: ~20 is -21, whose sign says that all curves
    // are hidden, and complementing it again gives back 20 for the edit.
    project.curveIdOptions[2] = ~20; // "Hide all new curves", 20 kept
    settings.SetSettings(SettingCopy::Project, project);
    FakeOptionsWindows windows({true, true}, 0);
    COptionsSheet sheet(settings, windows);
    sheet.show();
    sheet.tabs()->setCurrentIndex(kImportPage);
    auto* page = static_cast<CImportOptionsPage*>(sheet.page(kImportPage));
    EXPECT_EQ(sheet.tabs()->tabText(kImportPage), QStringLiteral("Data import"));
    // One value: its sources are named in the singular.
    EXPECT_EQ(page->sourceButton(SettingCopy::Project)->text(), QStringLiteral("Restore current project setting"));
    EXPECT_EQ(page->sourceButton(SettingCopy::ProgramDefault)->text(),
              QStringLiteral("Set to current Curvidor default"));
    EXPECT_TRUE(page->hideAllButton()->isChecked());
    EXPECT_EQ(page->thresholdEdit()->text(), QStringLiteral("20"));
    EXPECT_FALSE(page->thresholdEdit()->isEnabled());

    page->hideFromButton()->click();
    EXPECT_TRUE(page->thresholdEdit()->isEnabled());
    // Choosing the other button turns -21 back into the plain threshold 20 without any typing.
    EXPECT_EQ(sheet.values().importHiding, 20);
    ScriptedMessageBoxes boxes;
    page->thresholdEdit()->setFocus();
    page->thresholdEdit()->selectAll();
    // Over the limit, so Apply reports it and the value stays 20.
    QTest::keyClicks(page->thresholdEdit(), "2e9");
    sheet.applyButton()->click();
    ASSERT_EQ(boxes.shown.size(), 1u) << "above 1e9";
    EXPECT_EQ(sheet.values().importHiding, 20);
    page->thresholdEdit()->selectAll();
    // The fraction is cut off, not rounded: 7.9 reaches the graphs and the project copy as 7.
    QTest::keyClicks(page->thresholdEdit(), "7.9");
    sheet.applyButton()->click();
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Typed before a graph target was touched: all graphs take it.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(windows.graph(i).hiding, 7) << i;
    EXPECT_EQ(settings.Settings(SettingCopy::Project).curveIdOptions[2], 7);
}

TEST_F(OptionsSheetTest, FontKindsShowTheirFontAndBorder)
{
    FakeOptionsWindows windows({true});
    COptionsSheet sheet(settings, windows);
    auto* fonts = static_cast<CFontsPage*>(sheet.page(kFontsPage));
    // The sheet is not shown here, so isVisible would be false in any case; isHidden tells whether
    // the box itself was hidden.
    EXPECT_TRUE(fonts->borderBox()->isHidden());
    // The font constants serve as row numbers in the list, so the two orders have to agree.
    fonts->kindList()->setCurrentRow(kLegendFont);
    EXPECT_FALSE(fonts->borderBox()->isHidden());
    EXPECT_TRUE(fonts->borderBox()->isChecked());
    EXPECT_EQ(fonts->sizeList()->currentText(), QStringLiteral("10"));
    // The legend's border differs from the text labels': only its own box.
    EXPECT_TRUE(fonts->fontBox(kLegendFont)->isChecked());
    EXPECT_FALSE(fonts->fontBox(kTextLabelFont)->isChecked());
    EXPECT_TRUE(fonts->fontBox(kXTickLabelFont)->isChecked());
}

TEST_F(OptionsSheetTest, NumberFormatsShowDigitsAndTheExponentEntry)
{
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    // Has to be stored before the sheet is built. Precision 13 counts the digits after the point;
    // with the one before it the list shows 14. The e conversion always writes an exponent, hence
    // "Always" below.
    SetFixedText(project.numberFormats[0], "%-.13e");
    settings.SetSettings(SettingCopy::Project, project);
    FakeOptionsWindows windows({});
    COptionsSheet sheet(settings, windows);
    auto* formats = static_cast<CNumberFormatPage*>(sheet.page(kNumberFormatPage));
    EXPECT_EQ(formats->digitsList(0)->currentText(), QStringLiteral("14"));
    EXPECT_EQ(formats->exponentList(0)->currentText(), QStringLiteral("Always"));
    EXPECT_EQ(formats->digitsList(1)->count(), 4);
    EXPECT_EQ(formats->digitsList(1)->currentText(), QStringLiteral("7"));
    // The upper bound goes with the digit count: as in printf's g conversion, 7 digits bring in
    // the exponent from 1e7 on, while the lower bound is 1e-4.
    EXPECT_EQ(formats->exponentList(1)->currentText(), QStringLiteral("When < 1e-4  or  >= 1e7"));
    EXPECT_EQ(sheet.page(kNumberFormatPage)->targetBox(OptionTarget::NewProjects)->isChecked(), false);
}
