// The spectral component dialogs: choosing the stimulating components, and
// changing quantum yields by the button, the context menu and a double click.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/SpectralComponents.h"
#include "editor/ui/PageControls.h"
#include "editor/ui/SpectralDialogs.h"
#include "platform/StringTable.h"

namespace {

// Drives the dialogs with synthetic mouse events and checks both the list's text and the vectors
// handed to the dialogs. A test shows a dialog and clicks the middle of a row's rectangle; a value
// dialog opened by this is answered at once by the handler that the fixture installs. That handler
// enters the text held in typed and presses OK, so typed has to be set before the click. The two
// font tests open no dialog and check how the list's font is chosen.
QPoint Center(QListWidget* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

class SpectralDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call returns the handler it replaces, and TearDown puts that one back. The lambda
        // holds a pointer to this fixture, so it must not stay installed after the test.
        previous = SetModalHandler([this](QDialog& dialog) {
            ++valueDialogs;
            // A cast to a reference throws for another dialog type, so an unexpected dialog fails
            // the test.
            auto& value = dynamic_cast<CNewValDialog&>(dialog);
            if (!typed.isEmpty()) {
                // In a Qt line edit setText clears the modified flag, so the flag is raised after
                // the text, as typing would leave it. With typed empty the dialog is accepted with
                // its value untouched.
                value.edit()->setText(typed);
                value.edit()->setModified(true);
            }
            value.OnOK();
            return value.result();
        });
    }
    void TearDown() override { SetModalHandler(std::move(previous)); }

    ModalHandler previous;
    QString typed;
    int valueDialogs = 0;
};

} // namespace

TEST_F(SpectralDialogTest, AClickTogglesAComponentAndOkTakesTheChoice)
{
    std::vector<uint8_t> stimulates{1, 0, 1};
    CActiveSpectDialog dialog(stimulates, {"UV", "Green", "Red"});
    dialog.show();
    QListWidget* list = dialog.list();
    EXPECT_EQ(list->item(0)->text(), " 1: UV");
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    EXPECT_TRUE(list->item(2)->isSelected());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Center(list, 1));
    EXPECT_EQ(stimulates, (std::vector<uint8_t>{1, 0, 1})); // a copy until OK
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stimulates, (std::vector<uint8_t>{1, 1, 1}));
}

TEST_F(SpectralDialogTest, ASelectedYieldIsChangedAndItsLineKeepsTheColumn)
{
    std::vector<double> yields{0.5, 1.0};
    CSpectPGDialog dialog(yields, {"UV", "Visible light"});
    dialog.show();
    CSpectList* list = dialog.list();
    // The value starts after 21 characters whatever the name's length, and blanks follow it. When
    // 0.5 becomes 0.25 below, the value is one character longer and one trailing blank goes.
    EXPECT_EQ(list->item(0)->text().toStdString(), "  1: UV:             0.5                   ");
    EXPECT_FALSE(dialog.changeButton()->isEnabled());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Center(list, 0));
    ASSERT_TRUE(dialog.changeButton()->isEnabled());
    typed = "0.25";
    dialog.changeButton()->click();
    EXPECT_EQ(yields[0], 0.25);
    EXPECT_EQ(list->item(0)->text().toStdString(), "  1: UV:             0.25                  ");
    // A change clears the selection, and with it the button's reason to be enabled; the next
    // change needs a new click on a row.
    EXPECT_FALSE(dialog.changeButton()->isEnabled());
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // A double click changes at once; the same value leaves the line.
    typed = "1";
    const QString before = list->item(1)->text();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, Center(list, 1));
    // One dialog from the button and one from the double click: the dialog did open, and accepting
    // 1 for 1.0 left the text as it was.
    EXPECT_EQ(valueDialogs, 2);
    EXPECT_EQ(list->item(1)->text(), before);
    EXPECT_EQ(yields[1], 1.0);
}

TEST_F(SpectralDialogTest, TheContextMenuChangesALineAndBelowTheLinesNothingHappens)
{
    std::vector<double> yields{0.5, 1.0};
    CSpectPGDialog dialog(yields, {"UV", "Visible light"});
    // Leaves room under the two lines, so that a point 40 pixels below the last one can still lie
    // in the viewport.
    dialog.resize(560, 320);
    dialog.show();
    CSpectList* list = dialog.list();
    int menus = 0;
    auto previousMenu = CSpectList::runMenu;
    // Stands in for the popup, which would wait for a user: it counts the calls and returns the
    // first action as the chosen one.
    CSpectList::runMenu = [&menus](QMenu& menu, const QPoint&) {
        ++menus;
        EXPECT_EQ(menu.actions().value(0)->text(), "Change quantum yield...");
        return menu.actions().value(0);
    };
    const QRect last = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    typed = "2e-3";
    // Nothing is selected at this point, so the right click itself has to determine the row that
    // the action changes.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, Center(list, 1));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(yields[1], 2e-3);
    EXPECT_EQ(list->item(1)->text().toStdString(), "  2: Visible light:  0.002                 ");
    // The hook is static and the lambda refers to the local menus, so it must be replaced before
    // this test returns.
    CSpectList::runMenu = previousMenu;
}

// The dialogs take their captions and the change button's text from the
// active language, by the dialog's and the control's identifiers.
TEST_F(SpectralDialogTest, CaptionsAndTheChangeButtonComeFromTheLanguage)
{
    using platform::DialogTextId;
    auto table = std::make_shared<platform::StringTable>();
    table->set(DialogTextId(138), "Spektro komponentes");
    table->set(DialogTextId(136), "Kvantines iseigos");
    table->set(DialogTextId(136, CSpectPGDialog::kChange), "Keisti");
    table->set(DialogTextId(137), "Kvantine iseiga");
    platform::setLanguageStrings(table);
    std::vector<uint8_t> stimulates{1};
    std::vector<double> yields{1.0};
    double yield = 1.0;
    const CActiveSpectDialog active(stimulates, {"UV"});
    const CSpectPGDialog list(yields, {"UV"});
    const CNewValDialog value(yield);
    // The language is shared by the whole process. Removing it before the checks keeps it from
    // later tests, and shows that the captions were taken while the dialogs were built.
    platform::setLanguageStrings(nullptr);
    EXPECT_EQ(active.windowTitle(), "Spektro komponentes");
    EXPECT_EQ(list.windowTitle(), "Kvantines iseigos");
    EXPECT_EQ(list.changeButton()->text(), "Keisti");
    EXPECT_EQ(value.windowTitle(), "Kvantine iseiga");

    // English without a language.
    const CSpectPGDialog english(yields, {"UV"});
    EXPECT_EQ(english.windowTitle(), "Quantum yields of spectral components");
    EXPECT_EQ(english.changeButton()->text(), "Change the selected quantum yield");
}

TEST_F(SpectralDialogTest, TheListUsesAFixedPitchFontOfNinePoints)
{
    const QFont font = CSpectPGDialog::ListFont();
    EXPECT_EQ(font.pointSize(), 9);
    // Of fixed pitch whenever this machine has any such font.
    bool anyFixed = false;
    // QFontInfo reports the font really matched, which can differ from the family asked for.
    for (const QString& family : QFontDatabase::families())
        anyFixed = anyFixed || QFontInfo(QFont(family, 9)).fixedPitch();
    // Compared both ways: on a machine without a fixed-pitch font the list's font can't be one
    // either.
    EXPECT_EQ(QFontInfo(font).fixedPitch(), anyFixed) << QFontInfo(font).family().toStdString();
}

TEST(SpectralListFont, TheFirstFamilyThatIsOfFixedPitchIsChosen)
{
    const QStringList installed = {"Sans", "Courier New", "Mono", "Lucida Console"};
    // The order under test: Courier New, Lucida Console, the system's family, then another
    // installed family. With Mono and System Mono both fixed, System Mono wins although it isn't
    // in the installed list; with none fixed it is the fallback.
    const struct {
        QStringList fixed;
        const char* chosen;
    } cases[] = {
        {{"Courier New", "Lucida Console", "Mono"}, "Courier New"},
        {{"Lucida Console", "Mono"}, "Lucida Console"}, // "Courier New" drawn by a font of varying pitch
        {{"Mono", "System Mono"}, "System Mono"},
        {{"Mono"}, "Mono"},
        {{}, "System Mono"},
    };
    for (const auto& c : cases) {
        const QString chosen = CSpectPGDialog::FixedPitchFamily(
            installed, "System Mono", [&c](const QString& family) { return c.fixed.contains(family); });
        EXPECT_EQ(chosen.toStdString(), c.chosen);
    }
}
