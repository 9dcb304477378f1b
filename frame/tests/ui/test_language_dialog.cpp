/*
 * Covers two language choices: the command that picks the language for the next start, and the
 * question asked at the first start. The command's dialog works on a LanguageState, which it
 * leaves unchanged until OK; a refresh replaces the shown list by a new scan. Tests either build
 * the dialog and call its methods directly, or run the whole command and answer its modal dialog
 * from a timer. Message boxes are scripted, and the string table set for the command test is
 * shared by the process and reset at its end.
 */
#include "frame/ui/LanguageDialog.h"

#include "frame/testing/TestApplication.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace frame;

namespace {

// The list alone is set. Tests rely on the defaults of the other fields: English is in effect and
// also chosen for the next start.
LanguageState StateWithThreeLanguages()
{
    LanguageState state;
    state.languages = LanguageList{{{"EN", "English"}, {"DE", "Deutsch"}, {"LT", "Lietuviu"}}};
    return state;
}

// Gives the row texts as shown, including the asterisk that marks the language chosen for the next
// start.
QStringList Names(const QListWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Runs `action` on the dialog that the next exec() shows.
void OnNextModalDialog(std::function<void(QDialog*)> action)
{
    // The timer fires once exec() runs its event loop, so this has to be called before the dialog
    // is shown. The action is copied, as it outlives this call, and it must close the dialog or
    // exec() would not return.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

} // namespace

TEST(LanguageDialog, MarksTheLanguageChosenForTheNextStart)
{
    testApplication();
    LanguageState state = StateWithThreeLanguages();
    // The choice for the next start differs from the language in effect, so "LT" gets the
    // asterisk, the selection and the footnote.
    state.nextLanguage = "LT";
    CLanguageDlg dialog(state, {});
    EXPECT_EQ(Names(dialog.languageList()), (QStringList{"English", "Deutsch", "Lietuviu*"}));
    EXPECT_EQ(dialog.languageList()->currentRow(), 2);
    EXPECT_FALSE(dialog.footnote()->isHidden());
    EXPECT_EQ(dialog.languageInEffect()->text(), "English");

    // Selecting another row already drops the mark and the footnote, before OK.
    dialog.languageList()->setCurrentRow(1);
    EXPECT_EQ(Names(dialog.languageList()), (QStringList{"English", "Deutsch", "Lietuviu"}));
    EXPECT_TRUE(dialog.footnote()->isHidden());

    // The assignment resets the state first, and the same object then goes to the new dialog.
    CLanguageDlg unmarked(state = StateWithThreeLanguages(), {});
    EXPECT_EQ(Names(unmarked.languageList()), (QStringList{"English", "Deutsch", "Lietuviu"}));
    EXPECT_EQ(unmarked.languageList()->currentRow(), 0);
    EXPECT_TRUE(unmarked.footnote()->isHidden());
}

TEST(LanguageDialog, OkRecordsTheChoiceForTheNextStart)
{
    testApplication();
    struct Case {
        const char* next; // chosen before the dialog opens
        int row;          // selected in the dialog, -1 to leave the selection
        int result;
        const char* nextAfter;
    };
    // The result tells whether a change has to be announced. Going from "DE" back to English
    // answers kSameLanguage, as English is in effect, yet still records "EN". Leaving the marked
    // "DE" alone announces nothing new.
    const Case cases[] = {
        {"EN", 1, CLanguageDlg::kLanguageAtNextStart, "DE"},
        {"DE", 0, CLanguageDlg::kSameLanguage, "EN"},
        {"DE", -1, CLanguageDlg::kSameLanguage, "DE"}, // the marked entry stays selected
    };
    for (const Case& c : cases) {
        LanguageState state = StateWithThreeLanguages();
        state.nextLanguage = c.next;
        CLanguageDlg dialog(state, {});
        if (c.row >= 0)
            dialog.languageList()->setCurrentRow(c.row);
        // Accepting needs no exec(): it records the choice and sets the result in one call.
        dialog.accept();
        EXPECT_EQ(dialog.result(), c.result) << c.next << " " << c.row;
        EXPECT_EQ(state.nextLanguage, c.nextAfter);
        EXPECT_FALSE(state.rewriteLanguageFile);
        EXPECT_EQ(state.languageCode, "EN");
    }
}

TEST(LanguageDialog, RefreshListTakesTheScannedLanguages)
{
    testApplication();
    LanguageState state = StateWithThreeLanguages();
    // The language in effect is missing from the scan below, and so is the "LT" chosen for the
    // next start. German is kept at the end of the list, while the choice of "LT" is dropped with
    // its mark.
    state.languageCode = "DE";
    state.languageName = "Deutsch";
    state.nextLanguage = "LT";
    int scans = 0;
    CLanguageDlg dialog(state, [&scans] {
        ++scans;
        return LanguageList{{{"EN", "English"}, {"PL", "Polski"}}};
    });
    dialog.refreshButton()->click();
    EXPECT_EQ(scans, 1);
    // The language in effect was not found by the scan, so it is kept and selected.
    EXPECT_EQ(Names(dialog.languageList()), (QStringList{"English", "Polski", "Deutsch"}));
    EXPECT_EQ(dialog.languageList()->currentRow(), 2);
    EXPECT_TRUE(dialog.footnote()->isHidden());
    EXPECT_EQ(state.languages.count(), 3u) << "nothing changes before OK";

    // Row 2, the kept German entry, is still selected, so OK replaces "LT" by "DE" and stores the
    // scanned list with it.
    dialog.accept();
    EXPECT_EQ(dialog.result(), CLanguageDlg::kSameLanguage);
    EXPECT_EQ(state.languages.entries,
              (std::vector<LanguageEntry>{{"EN", "English"}, {"PL", "Polski"}, {"DE", "Deutsch"}}));
    EXPECT_EQ(state.nextLanguage, "DE");
    EXPECT_TRUE(state.rewriteLanguageFile) << "a new scan is written to the language file on exit";
}

TEST(LanguageDialog, CommandShowsEnglishAndTellsWhenTheLanguageChangesAtTheNextStart)
{
    testApplication();
    // With a German title in the string table, an English caption proves that the command sets the
    // language strings aside while it builds the dialog.
    auto german = std::make_shared<platform::StringTable>();
    german->set(platform::DialogTextId(CLanguageDlg::kDialogId), "Sprache der Benutzeroberfläche");
    platform::setLanguageStrings(german);

    for (int row : {0, 1}) {
        LanguageState state = StateWithThreeLanguages();
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        QString caption;
        OnNextModalDialog([&caption, row](QDialog* dialog) {
            // The caption is read here because the dialog is gone once the command returns.
            caption = dialog->windowTitle();
            dialog->findChild<QListWidget*>()->setCurrentRow(row);
            dialog->accept();
        });
        int result = RunUserInterfaceLanguageCommand(state, {}, nullptr);
        EXPECT_EQ(caption, "User interface language");
        EXPECT_EQ(platform::loadString(platform::DialogTextId(CLanguageDlg::kDialogId)),
                  "Sprache der Benutzeroberfläche")
            << "the language in effect returns after the dialog is built";
        // Row 0 is the language in effect, so no message follows; row 1 is a change and is
        // announced in one box.
        if (row == 0) {
            EXPECT_EQ(result, CLanguageDlg::kSameLanguage);
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            EXPECT_EQ(result, CLanguageDlg::kLanguageAtNextStart);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "Language will be changed at the next restart of Curvidor.");
            EXPECT_EQ(boxes.shown[0].type, platform::mb::Ok | platform::mb::IconInformation);
        }
    }

    // Cancel changes nothing and says nothing.
    LanguageState state = StateWithThreeLanguages();
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    // A row other than the current one is selected before rejecting, so a choice recorded in spite
    // of Cancel would show.
    OnNextModalDialog([](QDialog* dialog) {
        dialog->findChild<QListWidget*>()->setCurrentRow(2);
        dialog->reject();
    });
    EXPECT_EQ(RunUserInterfaceLanguageCommand(state, {}, nullptr), QDialog::Rejected);
    EXPECT_EQ(state.nextLanguage, "EN");
    EXPECT_TRUE(boxes.shown.empty());
    // The strings are global, and the German title would otherwise stay in place for later tests.
    platform::setLanguageStrings(nullptr);
}

TEST(FirstStartLanguageDialog, ListsTheLanguagesAndGivesTheChosenCode)
{
    testApplication();
    LanguageList languages{{{"EN", "English"}, {"DE", "Deutsch"}}};
    CInitLangDlg dialog(languages);
    EXPECT_EQ(dialog.windowTitle(), "Select user interface language");
    EXPECT_EQ(Names(dialog.languageList()), (QStringList{"English", "Deutsch"}));
    // The first entry is selected from the start, so OK without a selection gives "EN".
    EXPECT_EQ(dialog.selectedCode(), "EN");

    OnNextModalDialog([](QDialog* shown) {
        shown->findChild<QListWidget*>()->setCurrentRow(1);
        shown->accept();
    });
    EXPECT_EQ(RunFirstStartLanguageDialog(languages), "DE");
    OnNextModalDialog([](QDialog* shown) { shown->reject(); });
    // An empty result sets Cancel apart from choosing a language, even the first one.
    EXPECT_EQ(RunFirstStartLanguageDialog(languages), std::nullopt);
    // With English alone the dialog does not appear at all.
    EXPECT_EQ(RunFirstStartLanguageDialog(LanguageList::EnglishOnly()), std::nullopt);
}
