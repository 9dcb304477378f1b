/*
 * Drives the precision dialog and the list-box width helper with real Qt widgets. The fixture
 * hands the dialog four titles, a flag vector and the coupled pair 0 and 2; mouse input must then
 * change that same vector, where 1 shows as "8 B". The other tests cover texts taken from the
 * process-wide string table and widths computed from font metrics. Each test calls
 * testApplication() before its first widget, since Qt widgets need an application object.
 */
#include "frame/ui/ListBoxExtent.h"
#include "frame/ui/PrecisionDialog.h"

#include "frame/TimeLimitsStrings.h"
#include "frame/testing/TestApplication.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace frame;

namespace {

// The point is in viewport coordinates, so events using it must go to list.viewport(), not to the
// list itself.
QPoint RowCentre(const QListWidget& list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

std::vector<std::string> Lines(const QListWidget& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i)
        lines.push_back(list.item(i)->text().toStdString());
    return lines;
}

class PrecisionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        dialog =
            std::make_unique<CPrecisionDialog>(std::vector<std::string>{"Coordinate values of layer No. 0", "Field",
                                                                        "Coordinate values of layer No. 1", "Density"},
                                               flags, PrecisionChoice::CoupledEntries{0, 2});
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Declared before the dialog, which writes its toggles here: members are destroyed in reverse
    // order, so the vector outlives the dialog.
    std::vector<int32_t> flags = {0, 1, 0, 0};
    std::unique_ptr<CPrecisionDialog> dialog;
};

TEST_F(PrecisionDialogTest, ClickOffersTheButtonWhichTogglesAndAsksForANewSelection)
{
    CPrecList& list = dialog->list();
    // The size starts after 35 characters: "Field:  " has 8 and takes 27 blanks, "Density:  " has
    // 10 and takes 25.
    EXPECT_EQ(Lines(list)[1], "Field:  " + std::string(27, ' ') + "8 B");
    // Blanks line the sizes up only in a fixed-pitch font, whatever fonts
    // the machine has.
    EXPECT_TRUE(list.font().fixedPitch());
    EXPECT_FALSE(dialog->changeButton().isEnabled());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, 3));
    EXPECT_TRUE(dialog->changeButton().isEnabled());
    QTest::mouseClick(&dialog->changeButton(), Qt::LeftButton);
    EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(Lines(list)[3], "Density:  " + std::string(25, ' ') + "8 B");
    // A toggle drops the selection, so a second press cannot flip the entry back without a new
    // choice.
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_FALSE(dialog->changeButton().isEnabled());
}

TEST_F(PrecisionDialogTest, DoubleClickAndPopupToggleTheCoupledCoordinates)
{
    CPrecList& list = dialog->list();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
    // Row 0 is coupled with row 2, so one double click sets both flags; the popup on row 2 later
    // clears both.
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 1, 1, 0}));
    EXPECT_TRUE(Lines(list)[2].ends_with("8 B"));
    EXPECT_FALSE(dialog->changeButton().isEnabled());

    // The right button offers "Change precision".
    QTimer::singleShot(0, [] {
        // Runs inside the popup's event loop, so the timer has to be queued before the click that
        // opens the menu.
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->actions().size(), 1);
        EXPECT_EQ(popup->actions().front()->text(), "Change precision");
        popup->actions().front()->trigger();
        // trigger() runs the action but leaves the menu open; closing it lets the click below
        // return.
        popup->close();
    });
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, RowCentre(list, 2));
    EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0, 0}));
}

TEST(PrecisionDialog, TakesItsCaptionAndButtonTextsFromTheLanguageInForce)
{
    testApplication();
    auto german = std::make_shared<platform::StringTable>();
    german->set(timeLimitsString::PrecisionCaption, "Genauigkeit der f(x,t)-Werte");
    german->set(timeLimitsString::PrecisionChangeButton, "Genauigkeit der gewählten Funktion ändern");
    platform::setLanguageStrings(german);
    std::vector<int32_t> flags = {0};
    CPrecisionDialog dialog({"Field"}, flags, std::nullopt);
    // Removed before the checks, so the German texts must have been taken during construction, and
    // the next dialog finds no table.
    platform::setLanguageStrings(nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Genauigkeit der f(x,t)-Werte");
    EXPECT_EQ(dialog.changeButton().text().toStdString(), "Genauigkeit der gewählten Funktion ändern");

    // English when the language has no such texts.
    CPrecisionDialog english({"Field"}, flags, std::nullopt);
    EXPECT_EQ(english.windowTitle().toStdString(), "Precision of f(x,t) functions values");
    EXPECT_EQ(english.changeButton().text().toStdString(), "Change the precision of the selected function");
}

TEST(ListBoxExtent, WidestTextWithOneCharacterToSpareOrTheMinimum)
{
    testApplication();
    QListWidget list;
    list.addItems({QStringLiteral("short"), QStringLiteral("a considerably longer line of text")});
    const QFontMetrics metrics(list.font());
    const int longest =
        metrics.horizontalAdvance(QStringLiteral("a considerably longer line of text")) + metrics.averageCharWidth();
    EXPECT_EQ(SetListBoxHorizontalExtent(list, 0, 10), longest);
    EXPECT_EQ(list.item(0)->sizeHint().width(), longest);
    EXPECT_EQ(SetListBoxHorizontalExtent(list, 0, longest + 50), longest + 50);
    // Measuring starts at the given row. Row 1 holds the longest text, so skipping row 0 changes
    // nothing.
    EXPECT_EQ(SetListBoxHorizontalExtent(list, 1, 10), longest);
    EXPECT_EQ(SetListBoxHorizontalExtent(list, 2, 77), 77); // beyond the last line
}

} // namespace
