#pragma once
#include "core/LanguageList.h"
#include "core/SettingsFiles.h"
#include "platform/LanguageTable.h"

#include <functional>
#include <optional>
#include <string>

// The user interface language of the program: chosen at start from the
// language file (on the first start by asking), fixed while the program runs,
// and written back to the language file on exit when the user chose another
// one for the next start.
struct LanguageState {
    std::string languageCode = "EN"; // the language in force
    std::string languageName = "English";
    std::string languageMenuText = "Language"; // text of the main frame's language switch
    std::string nextLanguage = "EN";           // the language chosen for the next start
    bool rewriteLanguageFile = false;          // write the language file on exit in any case
    std::string langFilePath;
    LanguageList languages = LanguageList::EnglishOnly();
    platform::LanguageResources resources; // the table in force, null for English
};

// The first-start dialog: shows the languages found and returns the chosen
// code, or nothing when cancelled (English is used then).
using FirstStartLanguageDialog = std::function<std::optional<std::string>(const LanguageList&)>;

// Chooses the language at start-up from the language file in `settingsFolder`.
// A missing or empty file runs the first-start dialog (only when more than
// English is available) and writes the file at once when languages other than
// English exist. A language other than English loads its table, which from
// then on supplies every text (platform::setLanguageStrings). Every failure
// is reported and falls back to English; start-up goes on.
LanguageState ChooseLanguageAtStart(const platform::ProgramLocation& program, const std::string& settingsFolder,
                                    const FirstStartLanguageDialog& firstStartDialog);

// The text of the language switch: "Language" for English, else
// "<name> -> English".
std::string LanguageMenuText(const LanguageState& state);

// True when the language file must be written on exit: another language was
// chosen for the next start (compared without case), or the file is to be
// rewritten (a new scan of the languages, a language that failed to load, a
// first start whose file could not be written).
bool LanguageFileNeedsWriting(const LanguageState& state);

// Writes the language file on exit when it needs writing; a file that cannot
// be written is reported and the program ends normally.
void WriteLanguageFileOnExit(const LanguageState& state);
