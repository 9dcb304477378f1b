/*
 * Picks the interface language at start, loads its string table and keeps the choice in a settings
 * file. A missing or empty file leads through a scan and an optional dialog, an existing one
 * through parsing; both paths fill the same LanguageState, from which the table is then loaded. A
 * failed read, parse or load falls back to English. The language for the following start is held
 * apart from the one in force, and the exit step writes the file when the two differ or a rewrite
 * is pending.
 */
#include "core/LanguageChoice.h"

#include "core/LanguageFile.h"
#include "core/LanguageScan.h"
#include "platform/FileFacts.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <limits>

namespace {

// These messages appear before any language table is loaded, so they are
// always English.
void ShowEnglishWarning(const char* format, const std::string& path, const char* caption, unsigned icon)
{
    platform::MessageBoxRequest request;
    request.text = platform::formatText(format, {path});
    request.caption = caption;
    request.type = platform::mb::Ok | icon;
    platform::showMessageBox(std::move(request));
}

const platform::LanguageLoadMessages& StartUpLoadMessages()
{
    // Static, so the address passed to the loader stays valid after this function returns.
    static const platform::LanguageLoadMessages messages = {{
        {"Incorrect resource file",
         "Resource file %s has incorrect format. English user interface language will be used."},
        {"Incorrect resource file",
         "Resource file %s has incorrect format or corresponds to a different language. "
         "English user interface language will be used."},
        {"Resource file loading error",
         "Resource file %s could not be loaded. English user interface language will be used."},
        {"Resource file not found", "Resource file %s not found. English user interface language will be used."},
    }};
    return messages;
}

// The first start: the languages found next to the program, the user's
// choice among them, and the language file written at once.
void ChooseOnFirstStart(const platform::ProgramLocation& program, const FirstStartLanguageDialog& dialog,
                        LanguageState& state)
{
    state.languages = ScanAvailableLanguages(program);
    state.languageCode = "EN";
    // With at most one language there is nothing to choose: no dialog appears and no file is
    // written, so the next start comes through here again.
    if (state.languages.count() <= 1)
        return;
    if (dialog) {
        std::optional<std::string> chosen = dialog(state.languages);
        int index = chosen ? state.languages.find(*chosen) : -1;
        // Takes the code as the list spells it, because ListLanguageInForce later searches for an
        // exact match. A dismissed dialog or an unlisted answer leaves English, and the file is
        // still written.
        if (index >= 0)
            state.languageCode = state.languages.entries[static_cast<size_t>(index)].code;
    }
    // A failed write is not reported here; the flag makes WriteLanguageFileOnExit try again.
    state.rewriteLanguageFile =
        !ReplaceFileContents(state.langFilePath, FormatLanguageFile(state.languageCode, state.languages));
}

// Reads the language file; returns the position mark of the language in force.
int ReadExistingLanguageFile(const platform::ProgramLocation& program, LanguageState& state)
{
    std::string text;
    if (platform::ReadTextFile(state.langFilePath, std::numeric_limits<size_t>::max(), text) !=
        platform::TextFileRead::Ok) {
        ShowEnglishWarning("File %s could not be opened for reading. English user interface language will be used.",
                           state.langFilePath, "Failure to open .LANG file", platform::mb::IconExclamation);
        state.languageCode = "EN";
        // The mark 0 goes unused: English loads no table, and without a table ListLanguageInForce
        // is not called. The rewrite flag is not set either, so the unreadable file stays as it is
        // unless another language is picked for the next start.
        return 0;
    }
    // Gives the parser a way to get a language's name from its resource library. It passes null in
    // place of the start-up messages and keeps only the name.
    auto lookUpName = [&program](const std::string& code) {
        std::string name;
        int32_t result = 0;
        platform::LoadLanguageResourceLibrary(code, std::string(), program.path, program.applicationName.c_str(), name,
                                              result, nullptr);
        return name;
    };
    LanguageFileReading reading = ParseLanguageFile(text, std::move(state.languages), lookUpName);
    // The list was moved into the parser, so it has to be taken back before the status is checked,
    // or the failure path would go on without it.
    state.languages = std::move(reading.languages);
    if (reading.status != LanguageFileReading::Status::Read) {
        ShowEnglishWarning("File %s has incorrect format. English user interface language will be used.",
                           state.langFilePath, "Incorrect format of .LANG file", platform::mb::IconExclamation);
        state.languageCode = "EN";
        return 0;
    }
    state.languageCode = reading.languageCode;
    return reading.positionMark;
}

// Loads the table of the language in force; returns its name (empty for English
// or when the table did not load).
std::string LoadLanguageInForce(const platform::ProgramLocation& program, LanguageState& state)
{
    state.resources = nullptr;
    // English has no table to load, so a null `resources` here is normal and, unlike a failed
    // load, does not request a rewrite.
    if (platform::EqualNoCase(state.languageCode, "EN"))
        return {};
    std::string name;
    int32_t result = 0;
    state.resources =
        platform::LoadLanguageResourceLibrary(state.languageCode, std::string(), program.path,
                                              program.applicationName.c_str(), name, result, &StartUpLoadMessages());
    // The caller then falls back to "EN", and the rewrite on exit replaces the code that could not
    // be loaded.
    if (!state.resources)
        state.rewriteLanguageFile = true;
    return name;
}

// Lists the language in force when the file did not, at its "Language" line's place.
void ListLanguageInForce(const std::string& name, int positionMark, LanguageState& state)
{
    if (state.languages.findExact(state.languageCode) >= 0)
        return;
    std::vector<LanguageEntry>& entries = state.languages.entries;
    const int newCount = static_cast<int>(entries.size()) + 1;
    LanguageEntry entry{state.languageCode, name};
    // The mark counts from 1. With three entries newCount is 4: mark 2 inserts at index 1, making
    // the language second of four, while marks 0 and 4 append it.
    if (positionMark < 1 || positionMark >= newCount)
        entries.push_back(std::move(entry));
    else
        entries.insert(entries.begin() + (positionMark - 1), std::move(entry));
}

} // namespace

LanguageState ChooseLanguageAtStart(const platform::ProgramLocation& program, const std::string& settingsFolder,
                                    const FirstStartLanguageDialog& firstStartDialog)
{
    LanguageState state;
    state.langFilePath = SettingsFilePath(settingsFolder, program, ".lang");

    int positionMark = 0;
    if (platform::FileSize(state.langFilePath) <= 0) {
        ChooseOnFirstStart(program, firstStartDialog, state);
        // One past the last entry, so a language that the list lacks is appended.
        positionMark = static_cast<int>(state.languages.count()) + 1;
    } else {
        positionMark = ReadExistingLanguageFile(program, state);
    }

    std::string name = LoadLanguageInForce(program, state);
    // Covers both English and a failed load, and also turns another spelling such as "en" into
    // "EN".
    if (!state.resources)
        state.languageCode = "EN";
    else
        ListLanguageInForce(name, positionMark, state);
    platform::setLanguageStrings(state.resources);

    // These steps depend on their order: the name can be looked up only once the language in force
    // is listed, and the menu text is built from that name.
    state.languageName = state.languages.nameOf(state.languageCode);
    state.languageMenuText = LanguageMenuText(state);
    // Starts equal to the language in force, so by itself it causes no write on exit until
    // something changes it.
    state.nextLanguage = state.languageCode;
    return state;
}

std::string LanguageMenuText(const LanguageState& state)
{
    if (platform::EqualNoCase(state.languageCode, "EN"))
        return "Language";
    return state.languageName + " -> English";
}

bool LanguageFileNeedsWriting(const LanguageState& state)
{
    // Codes are compared without regard to case, so "de" against "DE" is no change.
    return state.rewriteLanguageFile || !platform::EqualNoCase(state.nextLanguage, state.languageCode);
}

void WriteLanguageFileOnExit(const LanguageState& state)
{
    if (!LanguageFileNeedsWriting(state))
        return;
    // Writes nextLanguage, not the language in force, since the file decides what the following
    // start loads.
    if (ReplaceFileContents(state.langFilePath, FormatLanguageFile(state.nextLanguage, state.languages)))
        return;
    std::string format = "File %s could not be opened for writing.";
    // The added sentence appears only when a change of language is lost; a failed rewrite for the
    // same language gets the short message.
    if (!platform::EqualNoCase(state.nextLanguage, state.languageCode))
        format += " Curvidor user interface language will not be changed.";
    ShowEnglishWarning(format.c_str(), state.langFilePath, "Error while attempting to update the .LANG file",
                       platform::mb::IconStop);
}
