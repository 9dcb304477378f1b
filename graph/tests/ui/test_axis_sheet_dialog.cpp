// The axis sheet's widgets: a field is read once as it is left, a failed
// page check keeps the user on the page for one change, and Apply hands the
// built records to the graph.
#include "core/FixedText.h"
#include "core/SettingsRecords.h"
#include "frame/FormatTables.h"
#include "frame/testing/TestFont.h"
#include "graph/ui/AxisPages.h"
#include "graph/ui/AxisSheet.h"
#include "graph/ui/FormatPickers.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

using graph::AxisSheetPage;
using graph::MarginEdit;

frame::FormatTables Tables()
{
    frame::FormatTables tables;
    // Loaded before the tables are handed out, so that sheets built from them find their entries.
    tables.Load();
    return tables;
}

// Shows a sheet for a graph with built-in settings and records what Apply hands over. The member
// order matters: `tables` must exist before `sheet` is built from it, and `sheet` is destroyed
// before `applied` and `appliedFlags`, which its callback writes.
class AxisSheetDialogTest : public ::testing::Test {
protected:
    AxisSheetDialogTest()
        : tables(Tables())
        , sheet("Margins and axis options", Graph(), 2, "%g", tables, Stored(), AxisSheetPage::Margins,
                [this](const graph::AppliedAxes& axes, const graph::AxisApplyFlags& flags) {
                    // Stands in for the graph: it keeps each applied record for the tests to
                    // inspect and returns the Y limits unchanged, as a graph that accepts them as
                    // given.
                    applied.push_back(axes);
                    appliedFlags = flags;
                    return std::pair<double, double>{axes.yMin, axes.yMax};
                })
    {
        sheet.show();
        sheet.activateWindow();
        // Fields are read when they lose focus, and focus moves dependably only in an active
        // window. The tests therefore assert `active` before they type anything.
        active = QTest::qWaitForWindowActive(&sheet);
    }
    static graph::AxisSheetGraph Graph()
    {
        graph::AxisSheetGraph g;
        g.x = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
        g.y = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
        g.xMax = 10;
        return g;
    }
    static CAxisSheet::StoredCopies Stored()
    {
        // All three stored copies are the same built-in X and Y pair, equal to the settings the
        // graph starts with.
        const auto pair = std::make_pair(BuiltInAxisSettings(AxisGraphKind::TimeFunctions),
                                         BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions));
        return {pair, pair, pair};
    }
    // Types `text` into `edit` and leaves the focus there.
    static void Type(QLineEdit& edit, const char* text)
    {
        // Taking the focus also makes the field edited before lose it, which is when that field is
        // read. Selecting everything next lets the typed keys replace the old text instead of
        // adding to it.
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    ScriptedMessageBoxes boxes;
    frame::FormatTables tables;
    std::vector<graph::AppliedAxes> applied;
    graph::AxisApplyFlags appliedFlags;
    // Declared after everything its constructor and its callback use.
    CAxisSheet sheet;
    bool active = false;
};

} // namespace

TEST_F(AxisSheetDialogTest, ARefusedFieldIsReportedOnceAndKeepsTheSheetOpen)
{
    ASSERT_TRUE(active);
    EXPECT_EQ(sheet.marginsPage().edit(MarginEdit::Left).text(), "20");
    EXPECT_FALSE(sheet.applyButton().isEnabled());
    Type(sheet.marginsPage().edit(MarginEdit::Left), "100.5");
    // Return both leaves the field and asks for OK, so a value that was checked on each of these
    // would be reported twice; exactly one message is expected.
    QTest::keyClick(&sheet.marginsPage().edit(MarginEdit::Left), Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Left margin can not be greater than 100 %.");
    // The request to change the page is made from code here, and it too is turned down while the
    // refused text stands.
    sheet.tabs().setCurrentIndex(1);
    EXPECT_EQ(sheet.tabs().currentIndex(), 0) << "the page keeps the refused field";

    Type(sheet.marginsPage().edit(MarginEdit::Left), "30");
    // With a valid value the same key closes the sheet and applies once. The field is in percent
    // and the record holds a fraction, so 30 becomes 0.3.
    QTest::keyClick(&sheet.marginsPage().edit(MarginEdit::Left), Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_DOUBLE_EQ(applied[0].x.margin1, 0.3);
    EXPECT_TRUE(appliedFlags.allGraphs == false);
}

TEST_F(AxisSheetDialogTest, AFailedApplyKeepsTheUserOnThePageForOneChange)
{
    ASSERT_TRUE(active);
    // Each value is valid alone and only the pair fails: 60 is not less than 100 - 40 = 60.
    // Equality counts as a failure, and the message comes with Apply, not while typing.
    Type(sheet.marginsPage().edit(MarginEdit::Left), "60");
    Type(sheet.marginsPage().edit(MarginEdit::Right), "40");
    sheet.applyButton().click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Left margin must be less than the difference 100 % - right margin.");
    EXPECT_TRUE(applied.empty());

    // The first page change after the failed Apply is refused without a second message, since the
    // user has just read it.
    sheet.tabs().setCurrentIndex(2);
    EXPECT_EQ(sheet.tabs().currentIndex(), 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "the refusal of one change says nothing";

    // Now 60 is less than 100 - 8 = 92, so the page check passes and the page can be left.
    Type(sheet.marginsPage().edit(MarginEdit::Right), "8");
    // Ticking the box for new projects ticks the one for new graphs as well, and the choice shows
    // on the other pages too.
    sheet.marginsPage().applyBox(graph::AxisApplyBox::NewProjects).click();
    EXPECT_TRUE(sheet.marginsPage().applyBox(graph::AxisApplyBox::NewGraphs).isChecked());
    sheet.tabs().setCurrentIndex(2);
    EXPECT_EQ(sheet.tabs().currentIndex(), 2);
    EXPECT_TRUE(sheet.axisPage(true).applyBox(graph::AxisApplyBox::NewProjects).isChecked());
    // Pressed on the Y axis page, yet the record contains the left margin typed on the margins
    // page. Once the apply has succeeded nothing is pending, and the button is disabled again.
    sheet.applyButton().click();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_DOUBLE_EQ(applied[0].x.margin1, 0.6);
    EXPECT_TRUE(appliedFlags.newGraphs && appliedFlags.newProjects);
    EXPECT_FALSE(sheet.applyButton().isEnabled());
}

// A click or key on the tabs that would leave a page with a refused check
// is stopped before the other page shows: while the message is up the sheet
// still shows the fields it is about.
TEST_F(AxisSheetDialogTest, ARefusedPageIsNeverLeftForTheMessageOfTheClickThatWouldLeaveIt)
{
    ASSERT_TRUE(active);
    std::vector<int> pagesShown;
    // Records every page switch from here on, so an empty list proves that no other page appeared
    // even briefly, which checking the final index alone would not show.
    QObject::connect(&sheet.tabs(), &QTabWidget::currentChanged, [&](int page) { pagesShown.push_back(page); });
    QTabBar* bar = sheet.tabs().tabBar();
    Type(sheet.marginsPage().edit(MarginEdit::Left), "60");
    Type(sheet.marginsPage().edit(MarginEdit::Right), "40");
    // A real click on the third tab, unlike the setCurrentIndex calls in the other tests, takes
    // the path a user takes through the tab bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Left margin must be less than the difference 100 % - right margin.");
    EXPECT_TRUE(pagesShown.empty()) << "the Y axis page showed behind the message";
    EXPECT_EQ(sheet.tabs().currentIndex(), 0);

    sheet.tabs().setFocus();
    // Ctrl+Tab asks for the next page by keyboard. The margins are still 60 and 40, so the check
    // fails again and gives its own message, the second.
    QTest::keyClick(&sheet.tabs(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(pagesShown.empty());

    // With the margins corrected the same click goes through, and the message count stays at two.
    Type(sheet.marginsPage().edit(MarginEdit::Right), "8");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(sheet.tabs().currentIndex(), 2);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(AxisSheetDialogTest, ResetOnAnAxisPageShowsTheBuiltInMarginsLater)
{
    ASSERT_TRUE(active);
    // Differs from the built-in value, so the reset has something to undo; moving to the next tab
    // takes the focus away and lets the field be read.
    Type(sheet.marginsPage().edit(MarginEdit::Top), "33");
    sheet.tabs().setCurrentIndex(1);
    ASSERT_EQ(sheet.tabs().currentIndex(), 1);
    // Pressed on the X axis page, but the reset covers the margins as well: on return all the
    // fields hold built-in values and the 33 is gone.
    sheet.axisPage(false).loadButton(CAxisSheetPage::BuiltIn).click();
    EXPECT_TRUE(sheet.applyButton().isEnabled());
    sheet.tabs().setCurrentIndex(0);
    // Indexed by the value of MarginEdit, so the order here must follow that enumeration and the
    // array needs an entry for each of its values.
    const char* shown[] = {"20", "8", "10", "15"};
    for (int i = 0; i < graph::kMarginEditCount; ++i)
        EXPECT_EQ(sheet.marginsPage().edit(static_cast<MarginEdit>(i)).text(), shown[i]);
}

// The lists of the axis line's and the grid's colour, width and style show
// their entries as lines drawn in the other two attributes the record has.
TEST_F(AxisSheetDialogTest, LineListsShowTheirSamplesInTheLinesOtherAttributes)
{
    ASSERT_TRUE(active);
    sheet.tabs().setCurrentIndex(2);
    CAxisParmPage& page = sheet.axisPage(true);
    // Reads the colour, width and style with which a list draws its samples. A combo that is not a
    // CSymbolListBox gives -1 three times, so the comparison fails instead of dereferencing null.
    const auto samples = [&page](int32_t AXISOPTIONS::*field) {
        const auto* box = dynamic_cast<const CSymbolListBox*>(page.combo(field));
        return box ? std::array<int, 3>{box->m_format[CSymbolListBox::Color], box->m_format[CSymbolListBox::LineWidth],
                                        box->m_format[CSymbolListBox::LineStyle]}
                   : std::array<int, 3>{-1, -1, -1};
    };
    EXPECT_EQ(samples(&AXISOPTIONS::gridStyle), (std::array<int, 3>{11, 0, 0})) << "light grey, thin, solid";
    // activated is the signal for a choice by the user, and setting the index from code does not
    // send it; it is emitted directly to run the page's handler.
    emit page.combo(&AXISOPTIONS::gridColor)->activated(2);
    emit page.combo(&AXISOPTIONS::gridStyle)->activated(1);
    // Colour 2 and style 1 were chosen and the width stayed 0, so all three grid lists must now
    // draw with {2, 0, 1}, not just the list that was changed.
    for (auto field : {&AXISOPTIONS::gridColor, &AXISOPTIONS::gridWidth, &AXISOPTIONS::gridStyle})
        EXPECT_EQ(samples(field), (std::array<int, 3>{2, 0, 1}));
    // The axis line has attributes of its own: width 3 gives {0, 3, 0}, with nothing taken over
    // from the grid choices above.
    emit page.combo(&AXISOPTIONS::axisWidth)->activated(3);
    for (auto field : {&AXISOPTIONS::axisColor, &AXISOPTIONS::axisWidth})
        EXPECT_EQ(samples(field), (std::array<int, 3>{0, 3, 0}));
}

// A tick-label face the display lacks still shows in the "Font:" box; the
// user keeps it or chooses another.
TEST(AxisPageFontTest, AStoredFaceTheDisplayLacksShowsAndStaysUntilAnotherIsChosen)
{
    const QString installed = AddTestFont(QStringLiteral("Curvidor Tick Face"), {});
    // An empty name means the font could not be added, and the later choice of it would test
    // nothing.
    ASSERT_FALSE(installed.isEmpty());
    const frame::FormatTables tables = Tables();
    graph::AxisSheetGraph graph;
    graph.x = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
    graph.y = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
    graph.xMax = 10;
    // Set before `stored` is built, so the graph and the stored copies agree on the missing face.
    SetFixedText(graph.x.fontName, "Curvidor Missing Face");
    const auto stored = std::make_pair(graph.x, graph.y);
    std::vector<graph::AppliedAxes> applied;
    CAxisSheet sheet("Margins and axis options", graph, 2, "%g", tables, {stored, stored, stored}, AxisSheetPage::XAxis,
                     [&applied](const graph::AppliedAxes& axes, const graph::AxisApplyFlags&) {
                         applied.push_back(axes);
                         return std::pair<double, double>{axes.yMin, axes.yMax};
                     });
    sheet.show();
    CAxisParmPage& page = sheet.axisPage(false);
    QComboBox& box = *page.fontBox();
    EXPECT_EQ(box.currentText(), "Curvidor Missing Face");
    // Choosing the entry that is already shown is not a change, so Apply has to stay disabled.
    emit box.activated(box.currentIndex());
    EXPECT_FALSE(sheet.applyButton().isEnabled()) << "the face shown is the one stored";

    // Moving the index only changes what the box shows; the activated signal after it is what
    // passes the new face to the page.
    box.setCurrentIndex(box.findText(installed));
    emit box.activated(box.currentIndex());
    sheet.applyButton().click();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(FixedTextView(applied[0].x.fontName).data()), installed);
}
