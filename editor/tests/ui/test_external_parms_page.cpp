// The external parameters page: one electrode and the parameters it leaves
// unused in the block, the circuit picture over the page's background, the
// resistance rule, and a voltage type kept by its checks.
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PageFixture.h"
#include "editor/ExternalParameters.h"
#include "editor/ui/CircuitPicture.h"
#include "editor/ui/ExternalParmsPage.h"

using namespace editor;
using namespace editor::external;

namespace {

constexpr int kPage = CParmSheet::ExternalParmsPage;

class ExternalPageTest : public PageTest {
protected:
    void MakeExternalSheet()
    {
        MakeSheet(1);
        records->SetInteger(0, Electrodes, TwoElectrodes);
        records->SetNumber(0, Resistance, 100.0);
        records->SetNumber(0, Area, 1.0);
        records->SetNumber(0, Temperature, 300.0);
        records->m_changeCode = change::None;
        for (RecordMarks& marks : records->m_marks)
            std::fill(marks.parmModified.begin(), marks.parmModified.end(), 0);
    }
    CExternalParmsPage* Page() { return static_cast<CExternalParmsPage*>(sheet->page(kPage)); }
    QRadioButton* Button(uint32_t id) { return Control<QRadioButton>(kPage, id); }
    CParmEdit* Edit(uint32_t id) { return Control<CParmEdit>(kPage, id); }
    // The picture's pixel at (x, y) as the page shows it.
    QColor PagePixel(int x, int y)
    {
        const QImage page = Page()->grab().toImage();
        return page.pixelColor(Page()->picture()->geometry().topLeft() + QPoint(x, y));
    }
};

} // namespace

TEST_F(ExternalPageTest, OneElectrodeSendsTheCircuitInactiveAndHidesThePicture)
{
    MakeExternalSheet();
    Show(kPage);
    EXPECT_TRUE(Button(CExternalParmsPage::kTwoElectrodes)->isChecked());
    EXPECT_FALSE(Page()->picture()->isHidden());
    Button(CExternalParmsPage::kLeftElectrode)->click();
    EXPECT_TRUE(Button(CExternalParmsPage::kLeftElectrode)->isChecked());
    EXPECT_FALSE(Button(CExternalParmsPage::kTwoElectrodes)->isChecked());
    EXPECT_TRUE(Page()->picture()->isHidden());
    auto* type = Control<QComboBox>(kPage, CExternalParmsPage::kVoltageType);
    EXPECT_FALSE(type->isEnabled());
    EXPECT_EQ(type->currentIndex(), -1);
    EXPECT_FALSE(Edit(1347)->isEnabled());

    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Values);
    ASSERT_EQ(block.keyed.size(), 1u);
    std::map<int, int16_t> keys;
    for (const KeyedEntry& entry : block.keyed[0].entries)
        keys[entry.index] = entry.key;
    EXPECT_EQ(keys[Electrodes], Electrodes + 2);
    for (int parm : {U0, U1, Area, Resistance, Capacitance, 29, 55})
        EXPECT_EQ(keys[parm], -(parm + 2)) << parm;

    // Two electrodes again: the circuit and the type's parameters in use.
    Button(CExternalParmsPage::kTwoElectrodes)->click();
    EXPECT_FALSE(Page()->picture()->isHidden());
    EXPECT_TRUE(Edit(1347)->isEnabled());
    for (int parm : {U0, U1, Area, Resistance, Capacitance})
        EXPECT_TRUE(records->m_records[0].params[parm].IsActive()) << parm;
    EXPECT_FALSE(records->m_records[0].params[29].IsActive()); // the constant voltage has none
}

TEST_F(ExternalPageTest, ThePictureDarkensThePageOnlyUnderItsLinesAndFollowsTheVariedElectrode)
{
    MakeExternalSheet();
    sheet->resize(1100, 760);
    Show(kPage);
    const QColor background = Page()->palette().color(QPalette::Window);
    EXPECT_EQ(PagePixel(150, 150), background);        // inside the loop: the diagram's white
    EXPECT_EQ(PagePixel(180, 120), QColor(Qt::black)); // the return line on the right
    EXPECT_EQ(PagePixel(20, 150), QColor(Qt::black));

    Button(CExternalParmsPage::kVariedRight)->click();
    EXPECT_TRUE(Page()->picture()->rightVaried());
    EXPECT_EQ(Button(CExternalParmsPage::kSourceFollows)->text(), "s24 = s21");
    // The mirror image: the capacitor's line moves to the other side.
    EXPECT_EQ(PagePixel(110, 150), background);
    EXPECT_EQ(PagePixel(90, 150), QColor(Qt::black));
}

TEST_F(ExternalPageTest, NoResistanceMakesTheSourceFollowTheElectrode)
{
    MakeExternalSheet();
    Show(kPage);
    Button(CExternalParmsPage::kSourceValue)->click();
    EXPECT_TRUE(Edit(1374)->isEnabled());
    Type(Edit(1368), "0");
    EXPECT_TRUE(Button(CExternalParmsPage::kSourceFollows)->isChecked());
    EXPECT_FALSE(Button(CExternalParmsPage::kSourceFollows)->isEnabled());
    EXPECT_FALSE(Button(CExternalParmsPage::kSourceValue)->isEnabled());
    EXPECT_FALSE(Edit(1374)->isEnabled());
    Type(Edit(1368), "100");
    EXPECT_TRUE(Button(CExternalParmsPage::kSourceFollows)->isEnabled());
    EXPECT_TRUE(Button(CExternalParmsPage::kSourceFollows)->isChecked());
}

TEST_F(ExternalPageTest, APulseNotShorterThanItsPeriodKeepsTheTypeAndThePage)
{
    MakeExternalSheet();
    Show(kPage);
    Page()->OnVoltageTypeSelected(1);
    auto* type = Control<QComboBox>(kPage, CExternalParmsPage::kVoltageType);
    const auto& rows = CExternalParmsPage::kRows;
    EXPECT_EQ(Control<QLabel>(kPage, rows[3].unit)->text(), "s");
    Type(Control<CParmEdit>(kPage, rows[1].edit), "1");
    Type(Control<CParmEdit>(kPage, rows[3].edit), "1e-3");
    Type(Control<CParmEdit>(kPage, rows[2].edit), "2e-3");
    ScriptedMessageBoxes boxes;
    type->setCurrentIndex(2);
    Page()->OnVoltageTypeSelected(2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "s31 must be less than s32.");
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_EQ(records->IntegerAt(0, VoltageType), 1);
    EXPECT_FALSE(sheet->SetActivePage(CParmSheet::LayerPage));

    Type(Control<CParmEdit>(kPage, rows[2].edit), "5e-4");
    Page()->OnVoltageTypeSelected(2);
    EXPECT_EQ(records->IntegerAt(0, VoltageType), 2);
    EXPECT_TRUE(Control<QLabel>(kPage, rows[3].label)->isHidden());
    EXPECT_EQ(Control<QLabel>(kPage, rows[1].unit)->text(), "V/s");
}

// The source buttons name the source and the varied electrode's potential
// also while one electrode leaves them unused.
TEST_F(ExternalPageTest, TheSourceButtonsNameTheVariedElectrodeWithOneElectrodeToo)
{
    MakeExternalSheet();
    records->SetInteger(0, Electrodes, 0);
    Show(kPage);
    EXPECT_EQ(Button(CExternalParmsPage::kSourceFollows)->text(), "s24 = s20");
    EXPECT_EQ(Button(CExternalParmsPage::kSourceValue)->text(), "s24 =");
    EXPECT_FALSE(Button(CExternalParmsPage::kSourceFollows)->isEnabled());
}

// A source that starts at the electrode's potential leaves U2 unused, also
// when the parameters arrived with U2 in use.
TEST_F(ExternalPageTest, AFollowingSourceSendsU2Inactive)
{
    MakeExternalSheet();
    records->SetInteger(0, SourceFollows, 1);
    records->m_marks[0].parmModified[SourceFollows] = 0;
    ASSERT_TRUE(records->m_records[0].params[U2].IsActive());
    Show(kPage);
    EXPECT_TRUE(Button(CExternalParmsPage::kSourceFollows)->isChecked());
    EXPECT_FALSE(Edit(1374)->isEnabled());
    EXPECT_FALSE(records->m_records[0].params[U2].IsActive());
    const ChangeBlock block = Apply();
    EXPECT_EQ(block.code, change::Values);
    ASSERT_EQ(block.keyed.size(), 1u);
    ASSERT_EQ(block.keyed[0].entries.size(), 1u);
    EXPECT_EQ(block.keyed[0].entries[0].key, -(U2 + 2));
}

// A value typed into a field and left by a click on a button that shows the
// stored values again is taken, not replaced by the old value.
TEST_F(ExternalPageTest, AValueLeftByAClickOnAButtonIsKept)
{
    MakeExternalSheet();
    records->SetNumber(0, Capacitance, 1e-9);
    records->SetInteger(0, SourceFollows, 0);
    sheet->show();
    Show(kPage);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    CParmEdit* capacitance = Edit(1370);
    capacitance->setFocus();
    capacitance->setText("2e-9");
    capacitance->setModified(true);
    QRadioButton* follows = Button(CExternalParmsPage::kSourceFollows);
    ASSERT_TRUE(capacitance->hasFocus());
    QTest::mouseClick(follows, Qt::LeftButton, {}, follows->rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(follows->isChecked());
    EXPECT_EQ(records->NumberAt(0, Capacitance), 2e-9);
    EXPECT_EQ(capacitance->text().toDouble(), 2e-9);
}
